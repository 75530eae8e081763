/*
 * Captures the log for a test's lifetime, runs the content server in-process and points app starts
 * at it. The server's clock reads m_now, so time moves only when a test moves it. StartServer has
 * to come before Rescan and before any Launch meant to reach the server.
 */
#include "sync_test_support.h"

#include "engine/log.h"

namespace zeko::synctest {

namespace fs = std::filesystem;

SyncTest::SyncTest() : m_content(fs::path(m_folder.path()) / "content") {
    m_sink = AddLogSink([this](LogLevel level, std::string_view line) {
        m_lines.emplace_back(line);
        if (level == LogLevel::Error) m_errors.emplace_back(line);
    });
    SetConsoleLog(false);
}

SyncTest::~SyncTest() {
    // Stopped while the log sink and the clock's m_now still exist.
    if (m_server) m_server->Stop();
    RemoveLogSink(m_sink);
    SetConsoleLog(true);
}

void SyncTest::StartServer(server::ServerOptions options) {
    options.logRequests = false;
    options.clock = [this] { return m_now.load(); };
    auto started = server::StartOnLoopback(m_content.root(), std::move(options));
    ASSERT_TRUE(started) << started.error();
    m_server = std::move(*started);
}

std::unique_ptr<AppStart> SyncTest::Launch(StartOptions options) {
    if (options.dataDir.empty()) options.dataDir = DataDir();
    if (options.http.connectTo.empty() && m_server && options.host == "zeko-test.invalid")
        options.http.connectTo = {"zeko-test.invalid:80:127.0.0.1:" + std::to_string(m_server->Port())};
    return std::make_unique<AppStart>(std::move(options));
}

void SyncTest::Rescan() {
    // Moved before the scan, so the first rescan already sees 1'800'000'100.
    m_now += 100;
    auto report = m_server->Rescan();
    ASSERT_TRUE(report) << report.error();
}

int SyncTest::ErrorsContaining(const std::string& part) const {
    int count = 0;
    // A line counts once, however often it contains the part.
    for (const auto& line : m_errors) count += line.find(part) != std::string::npos;
    return count;
}

} // namespace zeko::synctest
