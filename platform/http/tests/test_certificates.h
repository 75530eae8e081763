#pragma once
// A throw-away certificate authority and a server certificate for 127.0.0.1 and localhost, made
// with the openssl command line in a test's temporary folder.
#include <string>

namespace zeko::testing {

struct TestCertificates {
    std::string caFile;
    std::string certFile;
    std::string keyFile;
};

// Throws when openssl fails.
TestCertificates MakeTestCertificates(const std::string& folder);

} // namespace zeko::testing
