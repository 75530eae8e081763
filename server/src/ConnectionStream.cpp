#include "ConnectionStream.h"

#include <openssl/err.h>
#include <poll.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <sys/uio.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

namespace zeko::server {

namespace {

// Writes below this size (the head of an answer, short answers) are gathered and go out with the
// next large write or at the end of the answer, so a small answer leaves in one segment.
constexpr size_t kGatherBelow = 4096;
constexpr size_t kGatherLimit = 64 * 1024;
constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";

thread_local ConnectionStream* t_current = nullptr;

} // namespace

ConnectionStream::ConnectionStream(Connection& connection, size_t requestLength, std::chrono::milliseconds writeTimeout,
                                   const std::atomic<bool>& stopping)
    : m_connection(connection), m_limit(std::min(requestLength, connection.input.size())), m_writeTimeout(writeTimeout), m_stopping(stopping) {
    m_out.reserve(kGatherBelow);
    t_current = this;
}

ConnectionStream::~ConnectionStream() {
    if (t_current == this) t_current = nullptr;
}

ConnectionStream* ConnectionStream::Current() { return t_current; }

void ConnectionStream::SendFileOnNextWrite(int fd, off_t offset, size_t length) { m_file = FilePiece{fd, offset, length}; }

// Past the request's own bytes the stream ends: httplib reads exactly one request, and one that
// wants more than its framing announced gets the end of input instead of a wait.
ssize_t ConnectionStream::read(char* ptr, size_t size) {
    const size_t n = std::min(size, m_limit - m_read);
    std::memcpy(ptr, m_connection.input.data() + m_read, n);
    m_read += n;
    return static_cast<ssize_t>(n);
}

ssize_t ConnectionStream::write(const char* ptr, size_t size) {
    const FilePiece piece = std::exchange(m_file, FilePiece{});
    if (m_failed) return -1;
    if (piece.fd >= 0 && piece.length == size) return SendFile(piece) ? static_cast<ssize_t>(size) : -1;
    if (!ptr) return -1;
    // The front end has already told a waiting client to go on; httplib says it once more.
    if (m_connection.continueSent && !m_continueSwallowed && std::string_view(ptr, size) == kContinue) {
        m_continueSwallowed = true;
        return static_cast<ssize_t>(size);
    }
    if (size < kGatherBelow && m_out.size() + size <= kGatherLimit) {
        m_out.append(ptr, size);
        return static_cast<ssize_t>(size);
    }
    return Send(ptr, size) ? static_cast<ssize_t>(size) : -1;
}

bool ConnectionStream::Flush() {
    if (m_out.empty()) return !m_failed;
    return Send(nullptr, 0);
}

// Sockets are non-blocking (the front end polls them); a worker that must wait for the peer to
// take bytes waits here, up to the write time-out, and gives up once the server stops.
bool ConnectionStream::WaitWritable() {
    constexpr int kSliceMs = 100;
    for (auto left = m_writeTimeout.count(); left > 0 && !m_stopping; left -= kSliceMs) {
        pollfd entry{m_connection.fd, POLLOUT, 0};
        const int n = ::poll(&entry, 1, static_cast<int>(std::min<long long>(left, kSliceMs)));
        if (n < 0 && errno != EINTR) return false;
        if (n > 0) return (entry.revents & POLLOUT) && !(entry.revents & (POLLERR | POLLHUP));
    }
    return false;
}

bool ConnectionStream::Send(const char* extra, size_t extraSize) {
    if (m_failed) return false;
    const bool ok = m_connection.ssl ? SendTls(m_out.data(), m_out.size()) && SendTls(extra, extraSize) : SendPlain(extra, extraSize);
    m_out.clear();
    if (!ok) m_failed = true;
    return ok;
}

// Sends the gathered bytes and then extra, in one call where the socket takes it all.
bool ConnectionStream::SendPlain(const char* extra, size_t extraSize) {
    std::array<iovec, 2> parts{iovec{m_out.data(), m_out.size()}, iovec{const_cast<char*>(extra), extraSize}};
    size_t first = m_out.empty() ? 1 : 0;
    const size_t count = extraSize > 0 ? 2 : 1;
    while (first < count) {
        msghdr message{};
        message.msg_iov = parts.data() + first;
        message.msg_iovlen = count - first;
        // MSG_NOSIGNAL: a peer that went away is an error here, not SIGPIPE for the whole process.
        const ssize_t n = ::sendmsg(m_connection.fd, &message, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!WaitWritable()) return false;
            continue;
        }
        if (n <= 0) return false;
        auto sent = static_cast<size_t>(n);
        while (first < count && sent >= parts[first].iov_len) sent -= parts[first++].iov_len;
        if (first < count) {
            parts[first].iov_base = static_cast<char*>(parts[first].iov_base) + sent;
            parts[first].iov_len -= sent;
        }
    }
    return true;
}

bool ConnectionStream::SendTls(const char* data, size_t size) {
    while (size > 0) {
        ERR_clear_error();
        const int n = SSL_write(m_connection.ssl, data, static_cast<int>(std::min<size_t>(size, 1 << 30)));
        if (n > 0) {
            data += n;
            size -= static_cast<size_t>(n);
            continue;
        }
        const int error = SSL_get_error(m_connection.ssl, n);
        if (error != SSL_ERROR_WANT_WRITE && error != SSL_ERROR_WANT_READ) return false;
        if (!WaitWritable()) return false;
    }
    return true;
}

bool ConnectionStream::SendFile(const FilePiece& piece) {
    // MSG_MORE holds the head back so that it leaves with the first bytes of the file.
    size_t done = 0;
    while (done < m_out.size()) {
        const ssize_t n = ::send(m_connection.fd, m_out.data() + done, m_out.size() - done, MSG_NOSIGNAL | MSG_MORE);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && WaitWritable()) continue;
        if (n <= 0) {
            m_failed = true;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    m_out.clear();
    off_t offset = piece.offset;
    size_t left = piece.length;
    while (left > 0) {
        const ssize_t n = ::sendfile(m_connection.fd, piece.fd, &offset, left);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && WaitWritable()) continue;
        // 0: the file got shorter since it was measured; the answer cannot be completed.
        if (n <= 0) {
            m_failed = true;
            return false;
        }
        left -= static_cast<size_t>(n);
    }
    return true;
}

void ConnectionStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    ip = m_connection.remoteIp;
    port = m_connection.remotePort;
}

void ConnectionStream::get_local_ip_and_port(std::string& ip, int& port) const {
    ip = m_connection.localIp;
    port = m_connection.localPort;
}

} // namespace zeko::server
