// HTTPS with a certificate made by the test (SANs 127.0.0.1 and localhost), verified by libcurl.
#include <curl/curl.h>

#include <cstdlib>

#include "TestSupport.h"

namespace zeko::server::test {

// Checks one HTTPS server three ways: refused without the CA, accepted by address, and accepted by
// name.
TEST_F(Server, TlsServesWithTheConfiguredCertificate) {
    WriteStandardContent();
    ASSERT_TRUE(MakeTestCertificate(m_folder.Path())) << "openssl is needed to make the test certificate";
    ServerOptions options = Options();
    options.tlsCertFile = m_folder.Path() / "cert.pem";
    options.tlsKeyFile = m_folder.Path() / "key.pem";
    Start(options);
    ASSERT_EQ(Base().rfind("https://127.0.0.1:", 0), 0u) << Base();

    // A client of its own, with no CA file set, so the fixture's m_http can be given one for the
    // rest of the test.
    HttpClient unverified;
    EXPECT_EQ(unverified.PostForm(Base() + "/?module=users&class=vantoARgoVelmorFirstInitMultiRoomsCOUNT", {{"goVelmorARKey02", "26"}}).curlCode,
              CURLE_PEER_FAILED_VERIFICATION)
        << "verification stays on: without the CA the certificate is refused";

    // The certificate is self-signed, so it serves as its own CA.
    m_http.SetCaFile((m_folder.Path() / "cert.pem").string());
    const HttpReply reply = Control("vantoARgoVelmorFirstInitMultiRoomsCOUNT", {{"goVelmorARKey02", "26"}});
    EXPECT_EQ(reply.curlCode, CURLE_OK);
    EXPECT_EQ(reply.body, "0{0{1");
    EXPECT_EQ(File("376/122/targets/T1/audio/guide.mp3").body.size(), 100000u);

    // Base() names the address, so the host is swapped for localhost by hand to check the DNS
    // entry of the certificate.
    const std::string byName = "https://localhost:" + std::to_string(m_server->Port());
    const HttpReply named = m_http.Get(byName + "/" + std::string(kToken) + "/376/122/targets/T1.jpg");
    EXPECT_EQ(named.curlCode, CURLE_OK);
    EXPECT_EQ(named.body, "marker T1");
}

TEST_F(Server, TlsWithAMissingKeyDoesNotStart) {
    WriteStandardContent();
    ServerOptions options = Options();
    options.tlsCertFile = m_folder.Path() / "no-cert.pem";
    options.tlsKeyFile = m_folder.Path() / "no-key.pem";
    // The missing files surface in Start and not in Create, so the fixture's Start, which asserts
    // success, is bypassed.
    auto server = ContentServer::Create(options);
    ASSERT_TRUE(server.ok());
    auto started = (*server)->Start();
    ASSERT_FALSE(started.ok());
    EXPECT_NE(started.error().find("certificate"), std::string::npos);
}

} // namespace zeko::server::test
