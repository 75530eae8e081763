#include "TlsContext.h"

#include <openssl/err.h>

#include <algorithm>
#include <string>

namespace zeko::server {

Result<TlsContext> MakeServerTlsContext(const std::filesystem::path& certificateChain, const std::filesystem::path& privateKey) {
    TlsContext context(SSL_CTX_new(TLS_server_method()));
    if (!context) return Error{"cannot make a TLS context"};
    SSL_CTX_set_min_proto_version(context.get(), TLS1_2_VERSION);
    // Level 2 at the least (112-bit security: no RSA keys under 2048 bits, no export or RC4
    // suites), also where the system's policy would allow less.
    SSL_CTX_set_security_level(context.get(), std::max(2, SSL_CTX_get_security_level(context.get())));
    // Renegotiation asked for by a client costs the server a handshake each time, for nothing.
    SSL_CTX_set_options(context.get(), SSL_OP_NO_RENEGOTIATION | SSL_OP_NO_COMPRESSION | SSL_OP_CIPHER_SERVER_PREFERENCE);
    SSL_CTX_set_mode(context.get(), SSL_MODE_RELEASE_BUFFERS);
    if (SSL_CTX_use_certificate_chain_file(context.get(), certificateChain.c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(context.get(), privateKey.c_str(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_check_private_key(context.get()) != 1) {
        ERR_clear_error();
        return Error{"cannot load the TLS certificate " + certificateChain.string() + " or key " + privateKey.string()};
    }
    return context;
}

} // namespace zeko::server
