/*
 * Checks how command line arguments become run options, and what is printed when they do not. Each
 * test goes through Parse, which adds the program name and catches both output streams as text. A
 * successful parse fills options; a refused flag, --version and --help leave it empty and are told
 * apart by the exit code, 2 for the first and 0 for the other two.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "app/command_line.h"

namespace zeko::app {
namespace {

CommandLine Parse(std::vector<const char*> args, std::string* out = nullptr, std::string* err = nullptr) {
    // Flags are read after the program name, so it has to occupy the first slot as in a real argv.
    args.insert(args.begin(), "zeko-guide");
    std::ostringstream o, e;
    CommandLine cl = ParseCommandLine(int(args.size()), args.data(), o, e);
    // Assigned, not appended, so a string reused for a second call holds that call's output alone.
    if (out) *out = o.str();
    if (err) *err = e.str();
    return cl;
}

TEST(App, CommandLineReadsEveryDriverFlag) {
    auto cl = Parse({"--headless", "--simulated-clock", "--until", "idle", "--max-seconds", "5", "--screen", "720x1280",
                     "--script", "s.txt", "--screenshot", "a.png", "--dump", "a.json", "--host", "127.0.0.1:8080",
                     "--scheme", "http://", "--group", "27", "--user", "1", "--room", "2", "--path-token", "T0k",
                     "--ca-file", "ca.pem", "--data-dir", "/d", "--cache-dir", "/c", "--settings", "s.toml", "--demo",
                     "--demo-screenshots", "out"});
    // An assertion, not an expectation: the lines below dereference options.
    ASSERT_TRUE(cl.options);
    const RunOptions& o = *cl.options;
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.simulatedClock);
    EXPECT_EQ(o.until, UntilCondition::Idle);
    EXPECT_EQ(o.maxSeconds, 5.0);
    ASSERT_TRUE(o.screen);
    EXPECT_EQ(o.screen->width, 720);
    EXPECT_EQ(o.screen->height, 1280);
    EXPECT_EQ(o.script, "s.txt");
    EXPECT_EQ(o.screenshot, "a.png");
    EXPECT_EQ(o.dump, "a.json");
    EXPECT_EQ(o.flags.host, "127.0.0.1:8080");
    EXPECT_EQ(o.flags.scheme, "http://");
    EXPECT_EQ(o.flags.group, "27");
    EXPECT_EQ(o.flags.user, "1");
    EXPECT_EQ(o.flags.room, "2");
    EXPECT_EQ(o.flags.pathToken, "T0k");
    EXPECT_EQ(o.flags.caFile, "ca.pem");
    EXPECT_EQ(o.flags.dataDir, "/d");
    EXPECT_EQ(o.flags.cacheDir, "/c");
    EXPECT_EQ(o.settingsFile, "s.toml");
    EXPECT_TRUE(o.demo);
    EXPECT_EQ(o.demoScreenshots, "out");
}

// An unset flag must stay an empty optional, not a default value. Otherwise the command line, as a
// settings layer, would override what a settings file gave.
TEST(App, CommandLineLeavesUnsetSettingsToTheLayersBelow) {
    auto cl = Parse({});
    ASSERT_TRUE(cl.options);
    EXPECT_FALSE(cl.options->flags.host);
    EXPECT_FALSE(cl.options->flags.dataDir);
    EXPECT_FALSE(cl.options->until);
    EXPECT_FALSE(cl.options->maxSeconds);
}

TEST(App, CommandLineRefusesBadFlagsInOneLine) {
    struct Case {
        std::vector<const char*> args;
        const char* expected;
    };
    // "1080" lacks the WxH form; "10x20" has it and must still be refused with the same message,
    // so the numbers are checked as well as the shape.
    const Case cases[] = {
        {{"--until", "forever"}, "--until"},
        {{"--screen", "1080"}, "--screen: expected WxH"},
        {{"--screen", "10x20"}, "--screen: expected WxH"},
        {{"--max-seconds", "-3"}, "--max-seconds"},
        {{"--colour"}, "--colour"},
    };
    for (const Case& c : cases) {
        std::string err;
        auto cl = Parse(c.args, nullptr, &err);
        EXPECT_FALSE(cl.options) << c.expected;
        EXPECT_EQ(cl.exitCode, 2) << c.expected;
        EXPECT_NE(err.find(c.expected), std::string::npos) << err;
        // The first line break must be the last character, which makes the message exactly one
        // line. The search above has already ruled out an empty text, where both sides here would
        // be npos.
        EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
    }
}

TEST(App, VersionAndHelpExitAtOnce) {
    std::string out;
    auto version = Parse({"--version"}, &out);
    EXPECT_FALSE(version.options);
    EXPECT_EQ(version.exitCode, 0);
    // The whole output is compared, so the version must be printed with nothing around it.
    EXPECT_EQ(out, std::string(ZEKO_APP_VERSION) + "\n");
    auto help = Parse({"--help"}, &out);
    EXPECT_FALSE(help.options);
    EXPECT_EQ(help.exitCode, 0);
    for (const char* flag : {"--headless", "--data-dir", "--cache-dir", "--settings", "--scheme", "--host", "--group",
                             "--user", "--room", "--path-token", "--ca-file", "--screen", "--version", "--simulated-clock",
                             "--until", "--max-seconds", "--script", "--screenshot", "--dump", "--demo", "--demo-screenshots"})
        EXPECT_NE(out.find(flag), std::string::npos) << flag;
}

} // namespace
} // namespace zeko::app
