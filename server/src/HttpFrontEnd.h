#pragma once
// The server's connections. Worker threads wait on one epoll set for whichever connection has
// something to read, receive each request whole (with its TLS handshake) and serve it through
// cpp-httplib's request processing in the same thread; a connection waits for its next request in
// the epoll set, not in a thread. A slow or hostile client therefore holds a buffer, never a
// worker: heads have a deadline and a size limit, idle connections a time-out, the number of
// connections a cap, and Stop() ends every connection at once, whatever its client does.
#include <httplib.h>
#include <openssl/ssl.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "ConnectionStream.h"
#include "RequestFramer.h"
#include "engine/result.h"

namespace zeko::server {

struct FrontEndOptions {
    std::string host = "127.0.0.1";
    int port = 0;
    SSL_CTX* tls = nullptr;  // not owned; null serves plain HTTP
    int threads = 8;
    std::chrono::milliseconds headTimeout{10'000};   // from the first byte of a request to its last
    std::chrono::milliseconds idleTimeout{5'000};    // between requests of a kept-alive connection
    std::chrono::milliseconds writeTimeout{10'000};  // a peer that takes no bytes for this long is dropped
    size_t maxConnections = 4096;
    FrameLimits limits;
};

class HttpFrontEnd final : public httplib::Server {
public:
    // What the server wants to know of each request before httplib processes it (the Range header
    // is taken out of the request and handed over here), and of requests refused before that.
    std::function<void(const Frame&)> onRequest;
    std::function<void(std::string_view method, std::string_view target, int status)> onRefused;

    HttpFrontEnd() = default;
    ~HttpFrontEnd() override;

    // Binds and starts serving; the port is the one bound (a free one for port 0).
    Result<int> Start(const FrontEndOptions& options);
    void Stop();

private:
    void WorkerLoop(size_t worker);
    void TimerLoop();
    void Accept();
    void OnEvent(Connection& connection);
    bool Handle(Connection& connection);
    bool Receive(Connection& connection);
    bool Dispatch(Connection& connection);
    bool Serve(Connection& connection);
    bool Refuse(Connection& connection, int status);
    bool Linger(Connection& connection);
    bool Close(Connection& connection);
    void Sweep();
    void FreeClosed();

    FrontEndOptions m_options;
    int m_listen = -1;
    int m_epoll = -1;
    int m_wake = -1;
    std::atomic<bool> m_stopping{false};
    std::atomic<bool> m_acceptPaused{false};
    std::vector<std::thread> m_workers;
    std::thread m_timer;

    std::mutex m_connectionsMutex;
    std::unordered_set<Connection*> m_connections;

    // A closed connection is freed only once no worker can still hold it from an epoll event: each
    // worker announces the epoch before it waits, and a connection closed in epoch E is freed when
    // every announcement has reached E.
    std::atomic<std::uint64_t> m_epoch{1};
    std::unique_ptr<std::atomic<std::uint64_t>[]> m_announced;
    std::mutex m_closedMutex;
    std::vector<std::pair<Connection*, std::uint64_t>> m_closed;
};

} // namespace zeko::server
