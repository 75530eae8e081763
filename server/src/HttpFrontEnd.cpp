#include "HttpFrontEnd.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace zeko::server {

namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kReceiveChunk = 16 * 1024;
constexpr auto kSweepEvery = std::chrono::milliseconds(50);
// After an answer that closes the connection, what the client still sends is read and dropped
// for a while, so that closing with unread bytes does not reset the connection (and lose the
// answer) before the client has read it.
constexpr auto kLingerFor = std::chrono::milliseconds(2000);

std::string_view Reason(int status) {
    switch (status) {
        case 400: return "Bad Request";
        case 408: return "Request Timeout";
        case 431: return "Request Header Fields Too Large";
        case 503: return "Service Unavailable";
        default: return "Error";
    }
}

std::string RefusalAnswer(int status) {
    const std::string body = std::to_string(status) + " " + std::string(Reason(status)) + "\n";
    return "HTTP/1.1 " + std::to_string(status) + " " + std::string(Reason(status)) +
           "\r\nConnection: close\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
}

void Describe(int fd, bool peer, std::string& ip, int& port) {
    sockaddr_storage storage{};
    socklen_t length = sizeof storage;
    auto* raw = reinterpret_cast<sockaddr*>(&storage);
    if ((peer ? ::getpeername(fd, raw, &length) : ::getsockname(fd, raw, &length)) != 0) return;
    if (storage.ss_family == AF_INET) port = ntohs(reinterpret_cast<sockaddr_in*>(&storage)->sin_port);
    else if (storage.ss_family == AF_INET6) port = ntohs(reinterpret_cast<sockaddr_in6*>(&storage)->sin6_port);
    else return;
    std::array<char, NI_MAXHOST> host{};
    if (::getnameinfo(raw, length, host.data(), host.size(), nullptr, 0, NI_NUMERICHOST) == 0) ip = host.data();
}

// A send that never waits: answers from the poll thread are small and best effort.
void SendNow(Connection& connection, std::string_view bytes) {
    if (connection.ssl) {
        ERR_clear_error();
        (void)SSL_write(connection.ssl, bytes.data(), static_cast<int>(bytes.size()));
        return;
    }
    (void)::send(connection.fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

} // namespace

HttpFrontEnd::~HttpFrontEnd() { Stop(); }

Result<int> HttpFrontEnd::Start(const FrontEndOptions& options) {
    m_options = options;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(options.port);
    if (::getaddrinfo(options.host.c_str(), service.c_str(), &hints, &found) != 0 || !found) {
        return Error{"cannot resolve " + options.host};
    }
    std::string problem = "cannot bind to " + options.host + ":" + service;
    for (addrinfo* a = found; a && m_listen < 0; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        // SO_REUSEADDR only: SO_REUSEPORT would let a second server bind the same port and take
        // half of the connections.
        const int yes = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (::bind(fd, a->ai_addr, a->ai_addrlen) == 0 && ::listen(fd, 1024) == 0) {
            m_listen = fd;
        } else {
            problem += std::string(": ") + std::strerror(errno);
            ::close(fd);
        }
    }
    ::freeaddrinfo(found);
    if (m_listen < 0) return Error{problem};
    std::string ip;
    int port = -1;
    Describe(m_listen, false, ip, port);

    m_epoll = ::epoll_create1(EPOLL_CLOEXEC);
    m_wake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    epoll_event listenEvent{EPOLLIN, {.ptr = nullptr}};
    epoll_event wakeEvent{EPOLLIN, {.ptr = &m_wake}};
    ::epoll_ctl(m_epoll, EPOLL_CTL_ADD, m_listen, &listenEvent);
    ::epoll_ctl(m_epoll, EPOLL_CTL_ADD, m_wake, &wakeEvent);
    // httplib's content providers stop early once this is INVALID_SOCKET (see Stop()).
    svr_sock_ = m_listen;
    m_lastSweep = Clock::now();
    for (int i = 0; i < std::max(1, options.threads); ++i) m_workers.emplace_back([this] { WorkerLoop(); });
    m_poller = std::thread([this] { PollLoop(); });
    return port;
}

void HttpFrontEnd::Stop() {
    if (m_stopping.exchange(true)) return;
    svr_sock_ = INVALID_SOCKET;
    if (m_wake >= 0) {
        const std::uint64_t one = 1;
        (void)::write(m_wake, &one, sizeof one);
    }
    if (m_poller.joinable()) m_poller.join();
    m_readySignal.notify_all();
    for (auto& worker : m_workers) worker.join();
    m_workers.clear();
    for (Connection* connection : m_connections) {
        if (connection->ssl) SSL_free(connection->ssl);
        ::close(connection->fd);
        delete connection;
    }
    m_connections.clear();
    m_ready.clear();
    m_returned.clear();
    for (int* fd : {&m_listen, &m_epoll, &m_wake}) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
    }
}

void HttpFrontEnd::PollLoop() {
    std::array<epoll_event, 256> events{};
    while (!m_stopping) {
        const int n = ::epoll_wait(m_epoll, events.data(), static_cast<int>(events.size()), static_cast<int>(kSweepEvery.count()));
        for (int i = 0; i < n && !m_stopping; ++i) {
            void* tag = events[i].data.ptr;
            if (tag == nullptr) {
                Accept();
            } else if (tag == &m_wake) {
                std::uint64_t count;
                (void)::read(m_wake, &count, sizeof count);
                TakeReturned();
            } else {
                OnEvent(*static_cast<Connection*>(tag));
            }
        }
        if (Clock::now() - m_lastSweep >= kSweepEvery) Sweep();
    }
    // Every connection ends now: workers that are sending find their socket shut down.
    for (Connection* connection : m_connections) ::shutdown(connection->fd, SHUT_RDWR);
}

void HttpFrontEnd::Accept() {
    while (true) {
        const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return;  // EAGAIN, or out of file handles: the rest wait in the backlog
        }
        if (m_connections.size() >= m_options.maxConnections) {
            const std::string answer = RefusalAnswer(503);
            (void)::send(fd, answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            ::close(fd);
            if (onRefused) onRefused("-", "-", 503);
            continue;
        }
        const int yes = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        auto* connection = new Connection;
        connection->fd = fd;
        Describe(fd, true, connection->remoteIp, connection->remotePort);
        Describe(fd, false, connection->localIp, connection->localPort);
        connection->idleSince = Clock::now();
        if (m_options.tls) {
            connection->ssl = SSL_new(m_options.tls);
            if (!connection->ssl) {
                ::close(fd);
                delete connection;
                continue;
            }
            SSL_set_fd(connection->ssl, fd);
            SSL_set_accept_state(connection->ssl);
            // The handshake counts against the head's deadline.
            connection->receiving = true;
            connection->receivingSince = connection->idleSince;
        }
        m_connections.insert(connection);
        epoll_event event{EPOLLIN | EPOLLONESHOT, {.ptr = connection}};
        ::epoll_ctl(m_epoll, EPOLL_CTL_ADD, fd, &event);
    }
}

void HttpFrontEnd::Arm(Connection& connection, bool forWriting) {
    epoll_event event{static_cast<std::uint32_t>((forWriting ? EPOLLOUT : EPOLLIN) | EPOLLONESHOT), {.ptr = &connection}};
    ::epoll_ctl(m_epoll, EPOLL_CTL_MOD, connection.fd, &event);
}

void HttpFrontEnd::OnEvent(Connection& connection) {
    if (connection.busy.load(std::memory_order_acquire)) return;
    if (connection.lingering) {
        std::array<char, kReceiveChunk> drop{};
        while (true) {
            const ssize_t n = ::recv(connection.fd, drop.data(), drop.size(), MSG_DONTWAIT);
            if (n > 0) continue;
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return Arm(connection, false);
            return Close(connection);
        }
    }
    if (connection.ssl && !connection.handshakeDone) {
        ERR_clear_error();
        const int result = SSL_do_handshake(connection.ssl);
        if (result != 1) {
            const int error = SSL_get_error(connection.ssl, result);
            if (error == SSL_ERROR_WANT_READ) return Arm(connection, false);
            if (error == SSL_ERROR_WANT_WRITE) return Arm(connection, true);
            return Close(connection);
        }
        connection.handshakeDone = true;
        connection.receiving = false;
        connection.idleSince = Clock::now();
    }
    Receive(connection);
}

void HttpFrontEnd::Receive(Connection& connection) {
    // Enough for a whole request of the largest kind; more is not read until it has been served.
    const size_t cap = m_options.limits.maxHead + 2 * m_options.limits.maxBody + kReceiveChunk;
    std::array<char, kReceiveChunk> chunk{};
    bool wantWrite = false;
    while (connection.input.size() < cap) {
        ssize_t n;
        if (connection.ssl) {
            ERR_clear_error();
            const int got = SSL_read(connection.ssl, chunk.data(), static_cast<int>(chunk.size()));
            if (got <= 0) {
                const int error = SSL_get_error(connection.ssl, got);
                if (error == SSL_ERROR_WANT_READ) break;
                if (error == SSL_ERROR_WANT_WRITE) {
                    wantWrite = true;
                    break;
                }
                return Close(connection);
            }
            n = got;
        } else {
            n = ::recv(connection.fd, chunk.data(), chunk.size(), MSG_DONTWAIT);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
            if (n <= 0) return Close(connection);
        }
        if (connection.input.empty() && !connection.receiving) {
            connection.receiving = true;
            connection.receivingSince = Clock::now();
        }
        connection.input.append(chunk.data(), static_cast<size_t>(n));
    }
    if (wantWrite) return Arm(connection, true);
    Dispatch(connection);
}

// Hands a complete request to a worker, refuses a bad one, or waits for more.
void HttpFrontEnd::Dispatch(Connection& connection) {
    if (connection.input.empty()) return Arm(connection, false);
    const Frame frame = FrameRequest(connection.input, m_options.limits);
    if (frame.state == Frame::State::Refused) return Refuse(connection, frame.refuseStatus);
    if (frame.state == Frame::State::NeedMore) {
        const size_t cap = m_options.limits.maxHead + 2 * m_options.limits.maxBody + kReceiveChunk;
        if (connection.input.size() >= cap) return Refuse(connection, 400);
        // A client waiting for "100 Continue" before its body would wait for ever otherwise.
        if (frame.expectContinue && frame.headLength > 0 && !connection.continueSent && connection.input.size() == frame.headLength) {
            SendNow(connection, "HTTP/1.1 100 Continue\r\n\r\n");
            connection.continueSent = true;
        }
        return Arm(connection, false);
    }
    connection.busy.store(true, std::memory_order_relaxed);
    {
        std::lock_guard lock(m_readyMutex);
        m_ready.push_back(&connection);
    }
    m_readySignal.notify_one();
}

void HttpFrontEnd::Refuse(Connection& connection, int status) {
    if (onRefused) onRefused(RequestLineMethod(connection.input), RequestLineTarget(connection.input), status);
    SendNow(connection, RefusalAnswer(status));
    Linger(connection);
}

void HttpFrontEnd::Linger(Connection& connection) {
    connection.lingering = true;
    connection.lingerUntil = Clock::now() + kLingerFor;
    connection.input.clear();
    if (connection.ssl) {
        ERR_clear_error();
        (void)SSL_shutdown(connection.ssl);
    }
    ::shutdown(connection.fd, SHUT_WR);
    Arm(connection, false);
}

void HttpFrontEnd::Close(Connection& connection) {
    m_connections.erase(&connection);
    ::epoll_ctl(m_epoll, EPOLL_CTL_DEL, connection.fd, nullptr);
    if (connection.ssl) SSL_free(connection.ssl);
    ::close(connection.fd);
    delete &connection;
}

void HttpFrontEnd::Sweep() {
    const auto now = Clock::now();
    m_lastSweep = now;
    std::vector<std::pair<Connection*, int>> ending;  // (connection, 408 or 0 to close silently)
    for (Connection* connection : m_connections) {
        if (connection->busy.load(std::memory_order_acquire)) continue;
        if (connection->lingering) {
            if (now >= connection->lingerUntil) ending.emplace_back(connection, -1);
        } else if (connection->receiving) {
            if (now - connection->receivingSince >= m_options.headTimeout) {
                ending.emplace_back(connection, connection->handshakeDone || !connection->ssl ? 408 : 0);
            }
        } else if (now - connection->idleSince >= m_options.idleTimeout) {
            ending.emplace_back(connection, 0);
        }
    }
    for (auto [connection, status] : ending) {
        if (status > 0) Refuse(*connection, status);
        else Close(*connection);
    }
}

void HttpFrontEnd::Return(Connection& connection, bool close) {
    {
        std::lock_guard lock(m_returnedMutex);
        m_returned.emplace_back(&connection, close);
    }
    const std::uint64_t one = 1;
    (void)::write(m_wake, &one, sizeof one);
}

void HttpFrontEnd::TakeReturned() {
    std::vector<std::pair<Connection*, bool>> returned;
    {
        std::lock_guard lock(m_returnedMutex);
        returned.swap(m_returned);
    }
    for (auto [connection, close] : returned) {
        connection->busy.store(false, std::memory_order_relaxed);
        if (close) Linger(*connection);
        else Dispatch(*connection);
    }
}

void HttpFrontEnd::WorkerLoop() {
    while (true) {
        Connection* connection = nullptr;
        {
            std::unique_lock lock(m_readyMutex);
            m_readySignal.wait(lock, [&] { return m_stopping || !m_ready.empty(); });
            if (m_stopping) return;
            connection = m_ready.front();
            m_ready.pop_front();
        }
        Serve(*connection);
    }
}

// Serves the complete requests at the front of the connection's input (more than one when the
// client pipelines), then gives the connection back to the poll thread.
void HttpFrontEnd::Serve(Connection& connection) {
    while (!m_stopping) {
        Frame frame = FrameRequest(connection.input, m_options.limits);
        if (frame.state != Frame::State::Complete) break;
        if (frame.hasRange) {
            const size_t lineLength = frame.rangeEnd - frame.rangeBegin;
            connection.input.erase(frame.rangeBegin, lineLength);
            frame.length -= lineLength;
        }
        if (onRequest) onRequest(frame);
        const bool closeAfter = frame.bodyTooLarge;
        bool closed = false;
        bool ok;
        {
            ConnectionStream stream(connection, frame.length, m_options.writeTimeout);
            ok = process_request(stream, closeAfter, closed, nullptr);
            ok = stream.Flush() && ok && !stream.Failed();
        }
        connection.input.erase(0, frame.length);
        connection.continueSent = false;
        if (!ok || closed || closeAfter) return Return(connection, true);
    }
    if (m_stopping) return Return(connection, true);
    const auto now = Clock::now();
    connection.receiving = !connection.input.empty();
    connection.receivingSince = now;
    connection.idleSince = now;
    if (!connection.input.empty()) return Return(connection, false);
    // The usual case: nothing left over, so the connection waits for its next request without a
    // round through the poll thread.
    connection.busy.store(false, std::memory_order_release);
    Arm(connection, false);
}

} // namespace zeko::server
