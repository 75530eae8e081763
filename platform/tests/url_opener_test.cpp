/*
 * Checks which addresses XdgUrlOpener takes and how they reach the handler program. Dry-run mode
 * is judged by the return values, the opened() list and the captured log. Launch mode runs a small
 * script in place of the handler; it writes its arguments to a record file, and the test waits for
 * that file because Open may return before the script is done.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include <unistd.h>

#include "platform/url/xdg_url_opener.h"
#include "test_support.h"

namespace zeko::platform {
namespace {

TEST(UrlOpener, DryRunAcceptsWebAndMailAddressesAndLogsTheRest) {
    test::LogCapture log;
    XdgUrlOpener opener(UrlOpenMode::DryRun);
    EXPECT_TRUE(opener.Open("https://example.org/app"));
    EXPECT_TRUE(opener.Open("mailto:info@example.org"));
    EXPECT_FALSE(opener.Open("file:///etc/passwd"));
    EXPECT_FALSE(opener.Open("intent://scan/#Intent;end"));
    // The scheme is accepted elsewhere in this test, so the line break alone must cause the
    // refusal.
    EXPECT_FALSE(opener.Open("https://example.org/\nforged log line"));
    EXPECT_EQ(opener.opened(), (std::vector<std::string>{"https://example.org/app", "mailto:info@example.org"}));
    EXPECT_EQ(log.ErrorsContaining("file:///etc/passwd"), 1);
    EXPECT_EQ(log.ErrorsContaining("intent://"), 1);
    // The refused address with the line break must not carry that break into an error entry.
    for (const auto& line : log.errors) EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    EXPECT_EQ(log.plain.size(), 2u);
}

// A stand-in for xdg-open that records how many arguments it got and the first one.
std::filesystem::path FakeOpener(const std::filesystem::path& record) {
    auto script = record;
    script += ".sh";
    // The script writes to a ".part" file and then renames it, so the record appears only when it
    // is complete and a waiting reader cannot see half of it. The temporary stream closes at the
    // end of the statement, before the script can be run.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n%s\\n' \"$#\" \"$1\" > '" << record.string() << ".part'\nmv '"
                          << record.string() << ".part' '" << record.string() << "'\n";
    // A file made by ofstream has no execute permission, and without it the launch would fail.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    return script;
}

std::vector<std::string> WaitForLines(const std::filesystem::path& path) {
    // Waits up to 500 * 10 ms = 5 seconds. If the file never appears the list stays empty, and the
    // caller's size check fails instead of the test hanging.
    for (int i = 0; i < 500 && !std::filesystem::exists(path); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(UrlOpener, AddressReachesTheHandlerAsOneArgumentWithoutAShell) {
    // Named per process, so runs of two build trees at once cannot meet.
    std::string tag = std::to_string(getpid());
    auto record = test::OutputDir() / ("fake-xdg-open-" + tag + ".out");
    auto marker = test::OutputDir() / ("shell-ran-" + tag);
    // A leftover record would end the wait at once, and a leftover marker would look as if a shell
    // had run.
    std::filesystem::remove(record);
    std::filesystem::remove(marker);
    XdgUrlOpener opener(UrlOpenMode::Launch, FakeOpener(record).string());
    // A shell would split this at the semicolon and the ampersand and run the touch commands,
    // creating the marker; ${IFS} gives them a blank without one standing in the address.
    std::string address = "https://example.org/a;touch${IFS}" + marker.string() + "$(touch${IFS}" + marker.string() + ")&x='1'";
    ASSERT_TRUE(opener.Open(address));
    auto lines = WaitForLines(record);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "1");
    EXPECT_EQ(lines[1], address);
    // By now the record exists, so the handler has already been started with the address.
    EXPECT_FALSE(std::filesystem::exists(marker));
    std::filesystem::remove(record);
    std::filesystem::remove(record.string() + ".sh");
}

TEST(UrlOpener, MissingHandlerIsReportedNotOpened) {
    test::LogCapture log;
    XdgUrlOpener opener(UrlOpenMode::Launch, "/nonexistent/zeko/xdg-open");
    EXPECT_FALSE(opener.Open("https://example.org"));
    EXPECT_TRUE(opener.opened().empty());
    EXPECT_EQ(log.ErrorsContaining("/nonexistent/zeko/xdg-open"), 1);
}

} // namespace
} // namespace zeko::platform
