#pragma once
// cpp-httplib's server for plain HTTP, with each connection served through a ConnectionStream
// (a receive and a send a request instead of eleven system calls). TLS keeps httplib's SSLServer.
#include <httplib.h>

namespace zeko::server {

class PlainHttpServer final : public httplib::Server {
private:
    // Called by the listen loop on a worker thread for every accepted connection.
    bool process_and_close_socket(socket_t sock) override;
};

} // namespace zeko::server
