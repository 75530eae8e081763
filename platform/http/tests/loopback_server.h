#pragma once
// A cpp-httplib server on a free loopback port, running on its own thread for one test.
#include <httplib.h>

#include <memory>
#include <string>
#include <thread>

namespace zeko::testing {

class LoopbackServer {
public:
    // Plain HTTP.
    LoopbackServer();
    // HTTPS with the given certificate chain and key (PEM files).
    LoopbackServer(const std::string& certFile, const std::string& keyFile);
    ~LoopbackServer();

    // Register handlers before Start().
    httplib::Server& server() { return *m_server; }
    void Start();
    int port() const { return m_port; }
    // "http://127.0.0.1:<port>" (or https).
    std::string Base() const;

private:
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    std::string m_scheme;
    int m_port = 0;
};

// A loopback port that nothing listens on (bound once, then released).
int ClosedPort();

} // namespace zeko::testing
