#pragma once
// The server's TLS settings in one place: certificate chain and key, TLS 1.2 and security level 2
// at the least (set here rather than left to the system's OpenSSL policy), no renegotiation.
#include <openssl/ssl.h>

#include <filesystem>
#include <memory>

#include "engine/result.h"

namespace zeko::server {

struct TlsContextFree {
    void operator()(SSL_CTX* context) const { SSL_CTX_free(context); }
};
using TlsContext = std::unique_ptr<SSL_CTX, TlsContextFree>;

Result<TlsContext> MakeServerTlsContext(const std::filesystem::path& certificateChain, const std::filesystem::path& privateKey);

} // namespace zeko::server
