#include "HttpFrontEnd.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <pthread.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace zeko::server {

namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kReceiveChunk = 16 * 1024;
constexpr auto kSweepEvery = std::chrono::milliseconds(50);
constexpr size_t kAcceptBatch = 64;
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
    epoll_event listenEvent{EPOLLIN | EPOLLONESHOT, {.ptr = nullptr}};
    // Level-triggered and never read: once written, it wakes every worker for good.
    epoll_event wakeEvent{EPOLLIN, {.ptr = &m_wake}};
    ::epoll_ctl(m_epoll, EPOLL_CTL_ADD, m_listen, &listenEvent);
    ::epoll_ctl(m_epoll, EPOLL_CTL_ADD, m_wake, &wakeEvent);
    // httplib's content providers stop early once this is INVALID_SOCKET (see Stop()).
    svr_sock_ = m_listen;
    const size_t workers = static_cast<size_t>(std::max(1, options.threads));
    m_announced = std::make_unique<std::atomic<std::uint64_t>[]>(workers);
    for (size_t i = 0; i < workers; ++i) m_announced[i] = 0;
    for (size_t i = 0; i < workers; ++i) m_workers.emplace_back([this, i] { WorkerLoop(i); });
    m_timer = std::thread([this] { TimerLoop(); });
    return port;
}

void HttpFrontEnd::Stop() {
    if (m_stopping.exchange(true)) return;
    svr_sock_ = INVALID_SOCKET;
    if (m_wake < 0) return;
    const std::uint64_t one = 1;
    (void)::write(m_wake, &one, sizeof one);
    {
        // Workers that are sending find their socket shut down and give up at once.
        std::lock_guard lock(m_connectionsMutex);
        for (Connection* connection : m_connections) ::shutdown(connection->fd, SHUT_RDWR);
    }
    for (auto& worker : m_workers) worker.join();
    if (m_timer.joinable()) m_timer.join();
    m_workers.clear();
    for (Connection* connection : m_connections) {
        if (connection->ssl) SSL_free(connection->ssl);
        ::close(connection->fd);
        delete connection;
    }
    m_connections.clear();
    for (auto& [connection, epoch] : m_closed) delete connection;
    m_closed.clear();
    for (int* fd : {&m_listen, &m_epoll, &m_wake}) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
    }
}

// OpenSSL writes to its socket with write(), which raises SIGPIPE when the peer has gone; the
// server may run inside another program (tests, the app's demo), so the threads that write
// block the signal rather than the process ignoring it.
static void BlockBrokenPipe() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

void HttpFrontEnd::WorkerLoop(size_t worker) {
    BlockBrokenPipe();
    while (!m_stopping) {
        m_announced[worker].store(m_epoch.load(std::memory_order_acquire), std::memory_order_release);
        // One event at a time, so that no worker sits on ready connections while others wait.
        epoll_event event{};
        const int n = ::epoll_wait(m_epoll, &event, 1, static_cast<int>(kSweepEvery.count()));
        if (n <= 0 || m_stopping) continue;
        if (event.data.ptr == nullptr) Accept();
        else if (event.data.ptr != &m_wake) OnEvent(*static_cast<Connection*>(event.data.ptr));
    }
}

void HttpFrontEnd::TimerLoop() {
    BlockBrokenPipe();
    while (!m_stopping) {
        std::this_thread::sleep_for(kSweepEvery);
        Sweep();
        FreeClosed();
        if (m_acceptPaused.exchange(false)) {
            epoll_event listenEvent{EPOLLIN | EPOLLONESHOT, {.ptr = nullptr}};
            ::epoll_ctl(m_epoll, EPOLL_CTL_MOD, m_listen, &listenEvent);
        }
    }
}

void HttpFrontEnd::Accept() {
    for (size_t i = 0; i < kAcceptBatch && !m_stopping; ++i) {
        const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            // Out of file handles: the listening socket would report the same connection again
            // at once, so the timer thread listens again on its next round.
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                m_acceptPaused = true;
                return;
            }
            break;  // EAGAIN: the backlog is empty
        }
        bool full;
        {
            std::lock_guard lock(m_connectionsMutex);
            full = m_connections.size() >= m_options.maxConnections;
        }
        if (full) {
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
        {
            std::lock_guard lock(m_connectionsMutex);
            m_connections.insert(connection);
        }
        // Edge-triggered and left armed: a connection costs no system call to wait again. Whoever
        // handles an event reads until the socket is empty (or the request cap is reached, see
        // Serve), so every byte that arrives later raises a new event.
        epoll_event event{EPOLLIN | EPOLLOUT | EPOLLET, {.ptr = connection}};
        ::epoll_ctl(m_epoll, EPOLL_CTL_ADD, fd, &event);
    }
    epoll_event listenEvent{EPOLLIN | EPOLLONESHOT, {.ptr = nullptr}};
    ::epoll_ctl(m_epoll, EPOLL_CTL_MOD, m_listen, &listenEvent);
}

// Whoever takes the connection handles what is there; an event for a connection that another
// thread holds is left as pending, and that thread takes it up before it lets go.
// Sequentially consistent throughout: the owner stores busy and then loads pending, the other
// thread stores pending and then loads busy, and at least one of them must see the other's store
// (with weaker orders both may read the old values, and the event would be lost).
void HttpFrontEnd::OnEvent(Connection& connection) {
    connection.pending.store(true);
    while (connection.pending.load()) {
        bool expected = false;
        if (!connection.busy.compare_exchange_strong(expected, true)) return;
        connection.pending.store(false);
        if (!Handle(connection)) return;  // closed: it stays taken until it is freed
        connection.busy.store(false);
    }
}

// Returns false when the connection has been closed.
bool HttpFrontEnd::Handle(Connection& connection) {
    if (connection.lingering) {
        thread_local std::array<char, kReceiveChunk> drop;
        while (true) {
            const ssize_t n = ::recv(connection.fd, drop.data(), drop.size(), MSG_DONTWAIT);
            if (n > 0) continue;
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
            return Close(connection);
        }
    }
    if (connection.ssl && !connection.handshakeDone) {
        ERR_clear_error();
        const int result = SSL_do_handshake(connection.ssl);
        if (result != 1) {
            const int error = SSL_get_error(connection.ssl, result);
            if (error == SSL_ERROR_WANT_READ) return true;
            if (error == SSL_ERROR_WANT_WRITE) return true;
            return Close(connection);
        }
        connection.handshakeDone = true;
        connection.receiving = false;
        connection.idleSince = Clock::now();
    }
    return Receive(connection);
}

bool HttpFrontEnd::Receive(Connection& connection) {
    // Enough for a whole request of the largest kind; more is not read until it has been served.
    const size_t cap = m_options.limits.maxHead + 2 * m_options.limits.maxBody + kReceiveChunk;
    thread_local std::array<char, kReceiveChunk> chunk;
    connection.undrained = false;
    while (true) {
        if (connection.input.size() >= cap) {
            connection.undrained = true;
            break;
        }
        ssize_t n;
        if (connection.ssl) {
            ERR_clear_error();
            const int got = SSL_read(connection.ssl, chunk.data(), static_cast<int>(chunk.size()));
            if (got <= 0) {
                const int error = SSL_get_error(connection.ssl, got);
                if (error == SSL_ERROR_WANT_READ) break;
                if (error == SSL_ERROR_WANT_WRITE) return true;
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
        // A short plain read has emptied the socket: asking again would cost a system call to hear
        // EAGAIN. (A TLS read returns one record, however many wait in the socket.)
        if (!connection.ssl && static_cast<size_t>(n) < chunk.size()) break;
    }
    return Dispatch(connection);
}

// Serves a complete request, refuses a bad one, or waits for more.
bool HttpFrontEnd::Dispatch(Connection& connection) {
    if (connection.input.empty()) return true;
    if (connection.awaiting > connection.input.size()) return true;
    if (connection.awaiting == 0) {
        const std::string_view input = connection.input;
        const size_t from = connection.headSearchFrom;
        if (input.find("\r\n\r\n", from > 3 ? from - 3 : 0) == std::string_view::npos) {
            connection.headSearchFrom = input.size();
            if (input.size() > m_options.limits.maxHead) return Refuse(connection, 431);
            return true;
        }
    }
    const Frame frame = FrameRequest(connection.input, m_options.limits);
    if (frame.state == Frame::State::Refused) return Refuse(connection, frame.refuseStatus);
    if (frame.state == Frame::State::NeedMore) {
        const size_t cap = m_options.limits.maxHead + 2 * m_options.limits.maxBody + kReceiveChunk;
        if (connection.input.size() >= cap) return Refuse(connection, 400);
        connection.awaiting = frame.needed;
        // Blank lines before a request looked like the end of a head: look past them next time.
        if (frame.headLength == 0) connection.headSearchFrom = connection.input.size();
        // A client waiting for "100 Continue" before its body would wait for ever otherwise.
        if (frame.expectContinue && frame.headLength > 0 && !connection.continueSent && connection.input.size() == frame.headLength) {
            SendNow(connection, "HTTP/1.1 100 Continue\r\n\r\n");
            connection.continueSent = true;
        }
        return true;
    }
    return Serve(connection);
}

bool HttpFrontEnd::Refuse(Connection& connection, int status) {
    if (onRefused) onRefused(RequestLineMethod(connection.input), RequestLineTarget(connection.input), status);
    SendNow(connection, RefusalAnswer(status));
    return Linger(connection);
}

bool HttpFrontEnd::Linger(Connection& connection) {
    connection.lingering = true;
    connection.lingerUntil = Clock::now() + kLingerFor;
    connection.input.clear();
    if (connection.ssl) {
        ERR_clear_error();
        (void)SSL_shutdown(connection.ssl);
    }
    ::shutdown(connection.fd, SHUT_WR);
    return true;
}

bool HttpFrontEnd::Close(Connection& connection) {
    {
        std::lock_guard lock(m_connectionsMutex);
        m_connections.erase(&connection);
    }
    ::epoll_ctl(m_epoll, EPOLL_CTL_DEL, connection.fd, nullptr);
    if (connection.ssl) SSL_free(connection.ssl);
    connection.ssl = nullptr;
    ::close(connection.fd);
    const std::uint64_t epoch = m_epoch.fetch_add(1, std::memory_order_acq_rel) + 1;
    std::lock_guard lock(m_closedMutex);
    m_closed.emplace_back(&connection, epoch);
    return false;
}

void HttpFrontEnd::FreeClosed() {
    std::uint64_t oldest = UINT64_MAX;
    for (size_t i = 0; i < m_workers.size(); ++i) oldest = std::min(oldest, m_announced[i].load(std::memory_order_acquire));
    std::lock_guard lock(m_closedMutex);
    std::erase_if(m_closed, [&](const std::pair<Connection*, std::uint64_t>& entry) {
        if (entry.second > oldest) return false;
        delete entry.first;
        return true;
    });
}

// Every connection is taken in turn, for as short a time as a check takes. The list may be read
// outside the lock: only this thread frees connections (FreeClosed, after the sweep).
void HttpFrontEnd::Sweep() {
    std::vector<Connection*> connections;
    {
        std::lock_guard lock(m_connectionsMutex);
        connections.assign(m_connections.begin(), m_connections.end());
    }
    const auto now = Clock::now();
    for (Connection* connection : connections) {
        bool expected = false;
        if (!connection->busy.compare_exchange_strong(expected, true)) continue;
        bool open = true;
        if (connection->lingering) {
            if (now >= connection->lingerUntil) open = Close(*connection);
        } else if (connection->receiving) {
            if (now - connection->receivingSince >= m_options.headTimeout) {
                // No 408 into a TLS handshake that never finished.
                open = connection->handshakeDone || !connection->ssl ? Refuse(*connection, 408) : Close(*connection);
            }
        } else if (now - connection->idleSince >= m_options.idleTimeout) {
            open = Close(*connection);
        }
        if (!open) continue;
        connection->busy.store(false);
        // An event that came while the sweep held the connection.
        if (connection->pending.load()) OnEvent(*connection);
    }
}

// Serves the complete requests at the front of the connection's input (more than one when the
// client pipelines), then waits for more.
bool HttpFrontEnd::Serve(Connection& connection) {
    while (!m_stopping) {
        Frame frame = FrameRequest(connection.input, m_options.limits);
        if (frame.state == Frame::State::Refused) return Refuse(connection, frame.refuseStatus);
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
            ConnectionStream stream(connection, frame.length, m_options.writeTimeout, m_stopping);
            ok = process_request(stream, closeAfter, closed, nullptr);
            ok = stream.Flush() && ok && !stream.Failed();
        }
        connection.input.erase(0, frame.length);
        connection.continueSent = false;
        connection.headSearchFrom = 0;
        connection.awaiting = 0;
        if (!ok || closed || closeAfter) return Linger(connection);
    }
    if (m_stopping) return Close(connection);
    // Reading stopped at the cap with bytes left in the socket: no event will say so.
    if (connection.undrained) return Receive(connection);
    const auto now = Clock::now();
    connection.receiving = !connection.input.empty();
    connection.receivingSince = now;
    connection.idleSince = now;
    if (!connection.input.empty()) return Dispatch(connection);
    return true;
}

} // namespace zeko::server
