#pragma once
// One plain-HTTP connection as cpp-httplib's Stream, with the system calls of a request cut to a
// receive and a send: cpp-httplib's own socket stream polls the socket before every read and write,
// asks for both addresses on every request and sends head and body of an answer separately.
#include <httplib.h>

#include <sys/types.h>

#include <string>
#include <vector>

namespace zeko::server {

class ConnectionStream final : public httplib::Stream {
public:
    // The socket is blocking, with receive and send time-outs set (SO_RCVTIMEO, SO_SNDTIMEO);
    // it stays open when the stream goes.
    explicit ConnectionStream(int socket);
    ~ConnectionStream() override;
    ConnectionStream(const ConnectionStream&) = delete;
    ConnectionStream& operator=(const ConnectionStream&) = delete;

    bool is_readable() const override;
    bool is_writable() const override { return !m_failed; }
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    int socket() const override { return m_socket; }

    // Sends what small writes have gathered. Called after every answer, and before any read
    // waits for the peer (the peer may be waiting for "100 Continue").
    bool Flush();

    // The connection this worker thread serves, or null on threads that serve none (TLS).
    // httplib hands its handlers no way to the connection, and a file's bytes need not pass
    // through the process: see SendFileOnNextWrite.
    static ConnectionStream* Current();
    // The next write of exactly length bytes sends them from the file at offset (sendfile)
    // instead of from the pointer it is given. A content provider arms this and then writes the
    // length to its sink, so httplib counts the bytes as it does for any other write.
    void SendFileOnNextWrite(int fd, off_t offset, size_t length);

private:
    struct Address {
        bool known = false;
        std::string ip;
        int port = -1;
    };
    struct FilePiece {
        int fd = -1;
        off_t offset = 0;
        size_t length = 0;
    };
    bool Send(const char* extra, size_t extraSize);
    bool SendFile(const FilePiece& piece);
    static void Describe(Address& address, bool peer, int socket);

    int m_socket;
    bool m_failed = false;
    std::vector<char> m_in;
    size_t m_inBegin = 0;
    size_t m_inEnd = 0;
    std::string m_out;
    FilePiece m_file;
    // Both ends stay the same for the connection, so they are asked for once.
    mutable Address m_remote;
    mutable Address m_local;
};

} // namespace zeko::server
