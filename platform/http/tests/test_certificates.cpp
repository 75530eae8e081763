/*
 * Calls openssl to make a self-signed CA, then a server key with a signing request, then a server
 * certificate signed by that CA, and returns the file paths. The steps must keep this order, as
 * the last one reads files from the earlier ones.
 */
#include "platform/http/tests/test_certificates.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace zeko::testing {

namespace {
void Run(const std::string& command) {
    if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) throw std::runtime_error("failed: " + command);
}
}  // namespace

TestCertificates MakeTestCertificates(const std::string& folder) {
    const std::string f = folder + "/";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // openssl reads it.
    std::ofstream(f + "san.ext") << "subjectAltName=IP:127.0.0.1,DNS:localhost\n";
    Run("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj /CN=ZekoTestCA"
        " -keyout " + f + "ca.key -out " + f + "ca.pem");
    Run("openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj /CN=localhost"
        " -keyout " + f + "server.key -out " + f + "server.csr");
    Run("openssl x509 -req -days 2 -in " + f + "server.csr -CA " + f + "ca.pem -CAkey " + f +
        "ca.key -CAcreateserial -extfile " + f + "san.ext -out " + f + "server.pem");
    return {f + "ca.pem", f + "server.pem", f + "server.key"};
}

} // namespace zeko::testing
