#pragma once
// How the libcurl client connects. Certificate verification is always on; these only add trust
// or redirect connections, never switch checks off.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace zeko {

struct CurlHttpSettings {
    // Extra CA certificates (PEM) to trust instead of the system's; empty uses the system's.
    std::string caFile;
    // CURLOPT_CONNECT_TO entries "HOST:PORT:CONNECT-TO-HOST:CONNECT-TO-PORT", e.g.
    // "zeko-demo.invalid:80:127.0.0.1:43117": the address keeps its host name (and so the store
    // its folder name) while the connection goes to the given port.
    std::vector<std::string> connectTo;
    // A connection not made within this time fails like a lost one (real time).
    std::chrono::milliseconds connectTimeout{15000};
    // A transfer that sends or receives no byte for this long fails like a lost connection
    // (real time).
    std::chrono::milliseconds stallTimeout{30000};
    // Bodies held in memory (GET, POST, error answers of downloads) may not grow beyond this; a
    // larger one fails the transfer instead of exhausting memory.
    std::uint64_t maxBodyBytes = 64u << 20;
    std::string userAgent = "ZekoGuide";
};

} // namespace zeko
