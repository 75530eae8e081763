/*
 * Starts one TLS server with a freshly made certificate and requests the same page through clients
 * that differ in CA file, address and connection override. A request succeeds when the chain leads
 * to the configured CA and the certificate covers the host in the address. Otherwise the transfer
 * must end in an error with no status and no text.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/http/curl_http_client.h"
#include "platform/http/tests/http_fixture.h"
#include "platform/http/tests/poll.h"
#include "platform/http/tests/test_certificates.h"

namespace zeko {
namespace {

using testing::PumpUntilDone;

TEST_F(Http, HttpsVerifiesAgainstTheConfiguredCaAndFailsWithoutIt) {
    const auto certificates = testing::MakeTestCertificates(folder.path());
    // Both certificate sets use the same file names, so the second needs its own folder or it
    // would overwrite the first.
    std::filesystem::create_directory(folder / "other");
    const auto otherCa = testing::MakeTestCertificates(folder / "other").caFile;
    testing::LoopbackServer tls(certificates.certFile, certificates.keyFile);
    tls.server().Get("/x", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("secret", "text/plain");
    });
    tls.Start();
    const auto port = std::to_string(tls.port());

    const struct {
        std::string name, caFile, url;
        // Entries have the form host:port:address:port. The invalid name thus reaches the loopback
        // server without DNS, and the failure comes from the name check, not from a lookup.
        std::vector<std::string> connectTo;
        bool ok;
    } cases[] = {
        {"our CA, by address", certificates.caFile, "https://127.0.0.1:" + port + "/x", {}, true},
        {"our CA, by name", certificates.caFile, "https://localhost:" + port + "/x", {}, true},
        {"system CAs only", "", "https://127.0.0.1:" + port + "/x", {}, false},
        {"another CA", otherCa, "https://127.0.0.1:" + port + "/x", {}, false},
        {"name not in the certificate", certificates.caFile, "https://zeko-demo.invalid:" + port + "/x",
         {"zeko-demo.invalid:" + port + ":127.0.0.1:" + port}, false},
        {"missing CA file", folder / "none.pem", "https://127.0.0.1:" + port + "/x", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CurlHttpSettings settings;
        settings.caFile = c.caFile;
        settings.connectTo = c.connectTo;
        CurlHttpClient client(settings);
        auto transfer = client.Get(c.url);
        ASSERT_TRUE(PumpUntilDone(client, *transfer));
        EXPECT_EQ(transfer->error(), !c.ok) << transfer->errorText();
        EXPECT_EQ(transfer->text(), c.ok ? "secret" : "");
        if (!c.ok) {
            // Status 0 means that no HTTP answer was read.
            EXPECT_EQ(transfer->status(), 0);
        }
    }
}

}  // namespace
}  // namespace zeko
