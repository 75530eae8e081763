/*
 * Checks what a client with one-second limits reports when the other side falls silent before the
 * connection is made, before any answer, or in the middle of a download. FullListener causes the
 * first case; for the others a Gate blocks the server's handler while the test thread pumps the
 * client. The tests open the gate once the transfer is over, so that the fixture's server can shut
 * down without waiting for the gate's own limit.
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <filesystem>

#include "platform/http/curl_http_client.h"
#include "platform/http/tests/http_fixture.h"
#include "platform/http/tests/poll.h"

namespace zeko {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
using testing::PumpUntilDone;

// Holds a server handler until the test opens it (or a few seconds pass), so a stalled answer
// does not keep the server's shutdown waiting.
class Gate {
public:
    void Wait() {
        std::unique_lock lock(m_mutex);
        // The condition is tested before sleeping and after each wake-up, so an Open that came
        // earlier is not missed. After 5 seconds the wait ends without telling the caller that the
        // gate is still shut.
        m_changed.wait_for(lock, 5s, [&] { return m_open; });
    }
    void Open() {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    // Guarded by m_mutex. It never returns to false, so one Open also lets later waiters through.
    bool m_open = false;
};

// A loopback listener whose accept queue is full, so a new connection is never answered.
class FullListener {
public:
    FullListener() {
        m_listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        // With a backlog of 0 Linux still queues one connection, so the three fillers below are
        // more than it takes.
        listen(m_listener, 0);
        socklen_t length = sizeof address;
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        for (int i = 0; i < 3; ++i) {
            const int fd = socket(AF_INET, SOCK_STREAM, 0);
            // A blocking connect that gets no answer would hold up this constructor.
            fcntl(fd, F_SETFL, O_NONBLOCK);
            connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
            // The fillers stay open until the destructor, since they are what keeps the queue
            // full.
            m_fillers.push_back(fd);
        }
        // Gives the kernel time to place the fillers in the queue before the client under test
        // connects.
        std::this_thread::sleep_for(100ms);
    }
    ~FullListener() {
        for (int fd : m_fillers) close(fd);
        close(m_listener);
    }
    int port() const { return m_port; }

private:
    int m_listener = -1;
    int m_port = 0;
    std::vector<int> m_fillers;
};

// Both limits are far below the gate's 5 seconds and the tests' 10-second pump limit, so the
// client's own timeout is what ends the transfer.
CurlHttpSettings QuickTimeouts() {
    CurlHttpSettings settings;
    settings.connectTimeout = 1000ms;
    settings.stallTimeout = 1000ms;
    return settings;
}

TEST_F(Http, ConnectionNotMadeInTimeFailsLikeALostOne) {
    FullListener listener;
    CurlHttpClient client(QuickTimeouts());
    const auto start = Clock::now();
    auto transfer = client.Post("http://127.0.0.1:" + std::to_string(listener.port()) + "/", {{"a", "1"}});
    ASSERT_TRUE(PumpUntilDone(client, *transfer, 10s));
    EXPECT_TRUE(transfer->error());
    EXPECT_EQ(transfer->status(), 0);
    // The bound sits 100 ms below the configured 1000 ms to allow for timer rounding. A connection
    // refused at once would fail here.
    EXPECT_GE(Clock::now() - start, 900ms);
    // curl words it "Timeout was reached", "timed out" or "Connection timeout", by the path it gave up on.
    std::string text = transfer->errorText();
    // The unsigned char parameter matters: tolower is undefined for negative char values.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    EXPECT_TRUE(text.find("timeout") != std::string::npos || text.find("timed out") != std::string::npos)
        << transfer->errorText();
}

TEST_F(Http, AnswerThatNeverComesFailsAfterTheStallTime) {
    // Shared with the handler, because the server belongs to the fixture and outlives this
    // function's local variables.
    auto gate = std::make_shared<Gate>();
    server.server().Post("/", [gate](const httplib::Request&, httplib::Response& response) {
        gate->Wait();
        response.set_content("too late", "text/plain");
    });
    server.Start();
    CurlHttpClient client(QuickTimeouts());
    const auto start = Clock::now();
    auto transfer = client.Post(server.Base() + "/", {{"a", "1"}});
    ASSERT_TRUE(PumpUntilDone(client, *transfer, 10s));
    // Measured before the gate opens, so it covers just the client's wait.
    const auto waited = Clock::now() - start;
    gate->Open();
    EXPECT_TRUE(transfer->error());
    EXPECT_EQ(transfer->text(), "");
    EXPECT_GE(waited, 900ms);
    EXPECT_LT(waited, 4s);  // well before the held answer would have come
    EXPECT_EQ(transfer->errorText(), "Operation timed out: no data for 1000 ms") << transfer->errorText();
}

TEST_F(Http, DownloadThatStallsMidwayFailsAndLeavesNoFile) {
    auto gate = std::make_shared<Gate>();
    server.server().Get("/stall", [gate](const httplib::Request&, httplib::Response& response) {
        // The provider is called again with a growing offset: at 0 it sends 1000 bytes of the
        // declared 1048576, and at 1000 it blocks. Returning false then ends the answer early.
        response.set_content_provider(1 << 20, "application/octet-stream",
                                      [gate](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                          if (offset > 0) {
                                              gate->Wait();
                                              return false;
                                          }
                                          const std::string piece(1000, 'x');
                                          sink.write(piece.data(), piece.size());
                                          return true;
                                      });
    });
    server.Start();
    CurlHttpClient client(QuickTimeouts());
    auto transfer = client.Download(server.Base() + "/stall", folder / "targets/T1.jpg");
    ASSERT_TRUE(PumpUntilDone(client, *transfer, 10s));
    gate->Open();
    EXPECT_TRUE(transfer->error());
    // The headers arrived before the stall, so the status stays 200 although the transfer failed.
    EXPECT_EQ(transfer->status(), 200);
    EXPECT_EQ(transfer->errorText(), "Operation timed out: no data for 1000 ms");
    EXPECT_EQ(transfer->progress().received, 1000u);
    // is_empty throws for a missing path, so this also requires that the target folder was
    // created.
    EXPECT_TRUE(std::filesystem::is_empty(folder / "targets"));
}

}  // namespace
}  // namespace zeko
