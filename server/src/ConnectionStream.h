#pragma once
// One request of a connection as cpp-httplib's Stream. The front end has received the whole
// request before a worker serves it, so reads come from memory and never wait for the peer;
// writes are gathered so that head and body of an answer leave together (one send a request),
// and large files go by sendfile on plain connections.
#include <httplib.h>
#include <openssl/ssl.h>

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <string>

namespace zeko::server {

// A client connection, owned by the front end. Only the thread that owns it (busy, taken with a
// compare-and-swap) touches it; an event that finds it owned leaves pending set for the owner.
struct Connection {
    int fd = -1;
    SSL* ssl = nullptr;  // null on plain connections
    bool handshakeDone = false;
    std::string input;   // received and not yet served
    // Set while a request (or the TLS handshake) is being received: its deadline counts from here.
    bool receiving = false;
    std::chrono::steady_clock::time_point receivingSince;
    std::chrono::steady_clock::time_point idleSince;
    bool continueSent = false;
    // How far the request being received has been looked at, so that a client sending its head
    // or body a byte at a time costs linear time, not quadratic: where the search for the end of
    // the head goes on, and the length the whole request takes once its head is known (0: not yet).
    size_t headSearchFrom = 0;
    size_t awaiting = 0;
    bool undrained = false;  // the last receive stopped at the request cap, not at an empty socket
    bool lingering = false;  // answered and closing: what still arrives is read and dropped
    std::chrono::steady_clock::time_point lingerUntil;
    std::atomic<bool> busy{false};
    std::atomic<bool> pending{false};
    std::string remoteIp;
    int remotePort = -1;
    std::string localIp;
    int localPort = -1;
};

class ConnectionStream final : public httplib::Stream {
public:
    // Serves the request in the first requestLength bytes of connection.input. A wait for the peer
    // to take bytes ends after writeTimeout, or soon after stopping is set.
    ConnectionStream(Connection& connection, size_t requestLength, std::chrono::milliseconds writeTimeout, const std::atomic<bool>& stopping);
    ~ConnectionStream() override;
    ConnectionStream(const ConnectionStream&) = delete;
    ConnectionStream& operator=(const ConnectionStream&) = delete;

    bool is_readable() const override { return m_read < m_limit; }
    bool is_writable() const override { return !m_failed; }
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    int socket() const override { return m_connection.fd; }

    // Sends what small writes have gathered. Called after every answer.
    bool Flush();
    bool Failed() const { return m_failed; }

    // The connection this worker thread serves, or null on threads that serve none.
    // httplib hands its handlers no way to the connection, and a file's bytes need not pass
    // through the process: see SendFileOnNextWrite.
    static ConnectionStream* Current();
    bool CanSendFile() const { return m_connection.ssl == nullptr; }
    // The next write of exactly length bytes sends them from the file at offset (sendfile)
    // instead of from the pointer it is given. A content provider arms this and then writes the
    // length to its sink, so httplib counts the bytes as it does for any other write.
    void SendFileOnNextWrite(int fd, off_t offset, size_t length);

private:
    struct FilePiece {
        int fd = -1;
        off_t offset = 0;
        size_t length = 0;
    };
    bool Send(const char* extra, size_t extraSize);
    bool SendPlain(const char* extra, size_t extraSize);
    bool SendTls(const char* data, size_t size);
    bool SendFile(const FilePiece& piece);
    bool WaitWritable();

    Connection& m_connection;
    size_t m_read = 0;
    size_t m_limit;
    std::chrono::milliseconds m_writeTimeout;
    const std::atomic<bool>& m_stopping;
    bool m_failed = false;
    bool m_continueSwallowed = false;
    std::string m_out;
    FilePiece m_file;
};

} // namespace zeko::server
