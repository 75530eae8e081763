#pragma once
// The server's connections: one thread polls every connection (epoll) and receives each request
// whole, with its TLS handshake; worker threads serve complete requests only, through cpp-httplib's
// request processing. A slow or hostile client therefore holds a buffer, never a worker: heads
// have a deadline and a size limit, idle connections a time-out, the number of connections a cap,
// and Stop() ends every connection at once, whatever its client does.
#include <httplib.h>
#include <openssl/ssl.h>

#include <chrono>
#include <condition_variable>
#include <deque>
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
    std::chrono::milliseconds headTimeout{10'000};  // from the first byte of a request to its last
    std::chrono::milliseconds idleTimeout{5'000};   // between requests of a kept-alive connection
    std::chrono::milliseconds writeTimeout{10'000}; // a peer that takes no bytes for this long is dropped
    size_t maxConnections = 4096;
    FrameLimits limits;
};

class HttpFrontEnd final : public httplib::Server {
public:
    // What the server wants to know of each request: before httplib processes it (the Range header
    // is taken out of the request and handed over here), and of requests refused before that.
    std::function<void(const Frame&)> onRequest;
    std::function<void(std::string_view method, std::string_view target, int status)> onRefused;

    HttpFrontEnd() = default;
    ~HttpFrontEnd() override;

    // Binds and starts serving; the port is the one bound (a free one for port 0).
    Result<int> Start(const FrontEndOptions& options);
    void Stop();

private:
    void PollLoop();
    void WorkerLoop();
    void Accept();
    void OnEvent(Connection& connection);
    void Receive(Connection& connection);
    void Dispatch(Connection& connection);
    void Serve(Connection& connection);
    void Refuse(Connection& connection, int status);
    void Linger(Connection& connection);
    void Close(Connection& connection);
    void Arm(Connection& connection, bool forWriting);
    void Sweep();
    void TakeReturned();
    void Return(Connection& connection, bool close);

    FrontEndOptions m_options;
    int m_listen = -1;
    int m_epoll = -1;
    int m_wake = -1;
    std::atomic<bool> m_stopping{false};
    std::thread m_poller;
    std::vector<std::thread> m_workers;

    // Owned by the poll thread (and by Stop() once that thread has ended).
    std::unordered_set<Connection*> m_connections;
    std::chrono::steady_clock::time_point m_lastSweep;

    std::mutex m_readyMutex;
    std::condition_variable m_readySignal;
    std::deque<Connection*> m_ready;

    std::mutex m_returnedMutex;
    std::vector<std::pair<Connection*, bool>> m_returned;  // (connection, close it)
};

} // namespace zeko::server
