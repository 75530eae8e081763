/*
 * Runs an httplib server, plain or TLS, on its own thread for tests to talk to. A constructor
 * creates and tunes the server, Start binds it and returns once it is running, and the destructor
 * stops it and joins the thread. Until Start has bound a port, the port is 0 and Base gives no
 * usable address.
 */
#include "platform/http/tests/loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace zeko::testing {

namespace {
void Configure(httplib::Server& server) {
    // Without no-delay each small answer on a kept-alive connection waits for the peer's delayed
    // acknowledgement (about 40 ms); the default keep-alive count would close after 5 requests.
    server.set_tcp_nodelay(true);
    server.set_keep_alive_max_count(1000000);
}
}  // namespace

LoopbackServer::LoopbackServer() : m_server(std::make_unique<httplib::Server>()), m_scheme("http") {
    Configure(*m_server);
}

LoopbackServer::LoopbackServer(const std::string& certFile, const std::string& keyFile)
    : m_server(std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str())), m_scheme("https") {
    // A certificate or key that does not load shows up here, not as an exception from the httplib
    // constructor.
    if (!m_server->is_valid()) throw std::runtime_error("TLS server could not load its certificate");
    Configure(*m_server);
}

LoopbackServer::~LoopbackServer() {
    // Stopping makes the listening call return, so the join can end. The thread uses m_server and
    // must be gone before that member is destroyed; without Start there is nothing to join.
    m_server->stop();
    if (m_thread.joinable()) m_thread.join();
}

void LoopbackServer::Start() {
    // Binding happens on the caller's thread, so m_port is set before the server thread exists.
    m_port = m_server->bind_to_any_port("127.0.0.1");
    if (m_port <= 0) throw std::runtime_error("no loopback port");
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    while (!m_server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

std::string LoopbackServer::Base() const {
    return m_scheme + "://127.0.0.1:" + std::to_string(m_port);
}

int ClosedPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 in the zeroed address lets the system pick a free port, which getsockname then reads
    // back.
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

} // namespace zeko::testing
