#include "ConnectionStream.h"

#include <netdb.h>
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
constexpr size_t kReadBuffer = 16 * 1024;

thread_local ConnectionStream* t_current = nullptr;

} // namespace

ConnectionStream::ConnectionStream(int socket) : m_socket(socket), m_in(kReadBuffer) {
    m_out.reserve(kGatherBelow);
    t_current = this;
}

ConnectionStream::~ConnectionStream() {
    if (t_current == this) t_current = nullptr;
}

ConnectionStream* ConnectionStream::Current() { return t_current; }

void ConnectionStream::SendFileOnNextWrite(int fd, off_t offset, size_t length) { m_file = FilePiece{fd, offset, length}; }

// Reads and writes wait themselves, up to the socket's time-outs, so there is nothing to poll for.
bool ConnectionStream::is_readable() const { return !m_failed; }

ssize_t ConnectionStream::read(char* ptr, size_t size) {
    if (m_inBegin == m_inEnd) {
        if (!Flush()) return -1;
        // Large reads (request bodies) go straight to the caller; short ones fill the buffer,
        // since the request line and headers are read a byte at a time.
        char* target = size >= m_in.size() ? ptr : m_in.data();
        const size_t capacity = size >= m_in.size() ? size : m_in.size();
        ssize_t n;
        do {
            n = ::recv(m_socket, target, capacity, 0);
        } while (n < 0 && errno == EINTR);
        // A time-out or a reset ends the request as the peer closing it does; httplib may still
        // answer it (400), so writing stays allowed.
        if (n <= 0) return n < 0 ? -1 : 0;
        if (target == ptr) return n;
        m_inBegin = 0;
        m_inEnd = static_cast<size_t>(n);
    }
    const size_t n = std::min(size, m_inEnd - m_inBegin);
    std::memcpy(ptr, m_in.data() + m_inBegin, n);
    m_inBegin += n;
    return static_cast<ssize_t>(n);
}

ssize_t ConnectionStream::write(const char* ptr, size_t size) {
    const FilePiece piece = std::exchange(m_file, FilePiece{});
    if (m_failed) return -1;
    if (piece.fd >= 0 && piece.length == size) return SendFile(piece) ? static_cast<ssize_t>(size) : -1;
    if (!ptr) return -1;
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

// Sends the gathered bytes and then extra, in one call where the socket takes it all.
bool ConnectionStream::Send(const char* extra, size_t extraSize) {
    if (m_failed) return false;
    std::array<iovec, 2> parts{iovec{m_out.data(), m_out.size()}, iovec{const_cast<char*>(extra), extraSize}};
    size_t first = m_out.empty() ? 1 : 0;
    const size_t count = extraSize > 0 ? 2 : 1;
    while (first < count) {
        msghdr message{};
        message.msg_iov = parts.data() + first;
        message.msg_iovlen = count - first;
        // MSG_NOSIGNAL: a peer that went away is an error here, not SIGPIPE for the whole process.
        const ssize_t n = ::sendmsg(m_socket, &message, MSG_NOSIGNAL);
        if (n <= 0) {
            if (n < 0 && errno == EINTR) continue;
            m_failed = true;
            m_out.clear();
            return false;
        }
        auto sent = static_cast<size_t>(n);
        while (first < count && sent >= parts[first].iov_len) sent -= parts[first++].iov_len;
        if (first < count) {
            parts[first].iov_base = static_cast<char*>(parts[first].iov_base) + sent;
            parts[first].iov_len -= sent;
        }
    }
    m_out.clear();
    return true;
}

bool ConnectionStream::SendFile(const FilePiece& piece) {
    // MSG_MORE holds the head back so that it leaves with the first bytes of the file.
    if (!m_out.empty()) {
        size_t done = 0;
        while (done < m_out.size()) {
            const ssize_t n = ::send(m_socket, m_out.data() + done, m_out.size() - done, MSG_NOSIGNAL | MSG_MORE);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                m_failed = true;
                return false;
            }
            done += static_cast<size_t>(n);
        }
        m_out.clear();
    }
    off_t offset = piece.offset;
    size_t left = piece.length;
    while (left > 0) {
        const ssize_t n = ::sendfile(m_socket, piece.fd, &offset, left);
        if (n < 0 && errno == EINTR) continue;
        // 0: the file got shorter since it was measured; the answer cannot be completed.
        if (n <= 0) {
            m_failed = true;
            return false;
        }
        left -= static_cast<size_t>(n);
    }
    return true;
}

void ConnectionStream::Describe(Address& address, bool peer, int socket) {
    address.known = true;
    sockaddr_storage storage{};
    socklen_t length = sizeof storage;
    auto* raw = reinterpret_cast<sockaddr*>(&storage);
    if ((peer ? ::getpeername(socket, raw, &length) : ::getsockname(socket, raw, &length)) != 0) return;
    if (storage.ss_family == AF_INET) address.port = ntohs(reinterpret_cast<sockaddr_in*>(&storage)->sin_port);
    else if (storage.ss_family == AF_INET6) address.port = ntohs(reinterpret_cast<sockaddr_in6*>(&storage)->sin6_port);
    else return;
    std::array<char, NI_MAXHOST> host{};
    if (::getnameinfo(raw, length, host.data(), host.size(), nullptr, 0, NI_NUMERICHOST) == 0) address.ip = host.data();
}

void ConnectionStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    if (!m_remote.known) Describe(m_remote, true, m_socket);
    ip = m_remote.ip;
    port = m_remote.port;
}

void ConnectionStream::get_local_ip_and_port(std::string& ip, int& port) const {
    if (!m_local.known) Describe(m_local, false, m_socket);
    ip = m_local.ip;
    port = m_local.port;
}

} // namespace zeko::server
