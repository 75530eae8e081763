/*
 * Runs the app's sync over TLS against a server on the loopback address, with certificates that
 * the openssl command line makes in the test's temporary folder. The server has to be up before
 * Options() is called, because the host name carries its port. One run is given the test's CA and
 * must fill the room's store; the other is not, and must end at the no-internet panel with no room
 * folder made.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "sync_test_support.h"

namespace zeko::synctest {
namespace {

// A throw-away certificate authority and a server certificate for 127.0.0.1 signed by it.
bool MakeCertificates(const std::string& dir) {
    // Opens a single quote that the script closes right after the folder, so the path may hold
    // spaces but no single quote.
    const std::string q = "'" + dir + "/";
    const std::string script =
        "set -e; cd " + q + "'; "
        "openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 -subj /CN=zeko-sync-test-ca; "
        "openssl req -newkey rsa:2048 -nodes -keyout key.pem -out server.csr -subj /CN=127.0.0.1; "
        "printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\\n' > ext.cnf; "
        "openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out cert.pem -days 2 -extfile ext.cnf";
    // The parentheses send the output of the whole script to /dev/null, and set -e lets the first
    // failing command decide the result.
    return std::system(("(" + script + ") >/dev/null 2>&1").c_str()) == 0;
}

class SyncHttps : public SyncTest {
protected:
    void StartTlsServer() {
        ASSERT_TRUE(MakeCertificates(m_folder.path())) << "the openssl command line makes the test certificates";
        server::ServerOptions options;
        options.tlsCertFile = m_folder.path() + "/cert.pem";
        options.tlsKeyFile = m_folder.path() + "/key.pem";
        StartServer(options);
    }
    StartOptions Options() const {
        StartOptions options;
        options.scheme = "https://";
        options.host = "127.0.0.1:" + std::to_string(m_server->Port());
        return options;
    }
};

TEST_F(SyncHttps, SynchronisesAServerVerifiedWithTheConfiguredCa) {
    m_content.WriteSingleRoom();
    StartTlsServer();
    StartOptions options = Options();
    options.caFile = m_folder.path() + "/ca.pem";
    auto app = Launch(options);
    ASSERT_TRUE(app->RunUntilReady());
    const std::string root = RoomRoot(options.host);
    EXPECT_EQ(app->sync().urlGetfromServerFTP, "https://" + options.host + "/Qm7TzLw40pHbVc1nRs8eYd/376/122/");
    // A copy that is not const, as operator[] gives empty bytes for a missing file, which is then
    // reported under its path.
    auto store = Tree(root);
    for (const auto& [path, bytes] : ExpectedRoomFiles()) EXPECT_EQ(store[path], bytes) << path;
}

TEST_F(SyncHttps, AServerTheCaDoesNotVouchForCountsAsOffline) {
    m_content.WriteSingleRoom();
    StartTlsServer();
    auto app = Launch(Options());  // the system's authorities know nothing of the test CA
    ASSERT_TRUE(app->RunUntil([&] { return app->sync().NoInternetPanel->activeSelf(); }));
    EXPECT_GE(ErrorsContaining("first init failed"), 1);
    EXPECT_FALSE(std::filesystem::exists(RoomRoot(Options().host)));
}

} // namespace
} // namespace zeko::synctest
