#include "PlainHttpServer.h"

#include <sys/socket.h>
#include <unistd.h>

#include "ConnectionStream.h"

namespace zeko::server {

// httplib's own loop, with the keep-alive wait left to the blocking receive of the next request
// line: the listen loop gives the socket a receive time-out of the read time-out, which the
// content server sets to the keep-alive time-out, so an idle connection still closes on time.
bool PlainHttpServer::process_and_close_socket(socket_t sock) {
    ConnectionStream stream(sock);
    bool ok = false;
    for (size_t left = keep_alive_max_count_; left > 0 && svr_sock_ != INVALID_SOCKET; --left) {
        bool closed = false;
        ok = process_request(stream, left == 1, closed, nullptr);
        ok = stream.Flush() && ok;
        if (!ok || closed) break;
    }
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return ok;
}

} // namespace zeko::server
