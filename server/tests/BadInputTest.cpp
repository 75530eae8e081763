// Requests that do not fit the protocol get a clean HTTP error and change nothing; no path leaves
// the content folder.
#include "TestSupport.h"

namespace zeko::server::test {

namespace {

const std::string kControl = "vantoARgoVelmorControl";

} // namespace

// The rows differ from a good request in their query or their body. Names that lead nowhere
// (module, class, room) are expected to give 404, and a request of the wrong shape 400: an extra,
// missing or doubled field, a broken escape, or a value outside its format.
TEST_F(Server, ControlRequestsThatDoNotFitTheTableAreRefused) {
    WriteStandardContent();
    Start();
    struct Case {
        std::string query;
        std::string body;
        long status;
    };
    const std::vector<Case> cases = {
        {"module=users&class=vantoARnoSuchClass", "goVelmorARKey02=122", 404},
        {"module=admin&class=" + kControl, "goVelmorARKey01=376&goVelmorARKey02=122", 404},
        {"module=users&class=" + kControl + "&debug=1", "goVelmorARKey01=376&goVelmorARKey02=122", 400},
        {"", "goVelmorARKey02=122", 404},
        {"module=users&class=" + kControl, "goVelmorARKey02=122", 400},                                    // missing field
        {"module=users&class=" + kControl, "goVelmorARKey01=376&goVelmorARKey02=122&extra=1", 400},         // unknown field
        {"module=users&class=" + kControl, "goVelmorARKey01=376&goVelmorARKey01=376&goVelmorARKey02=122", 400},  // doubled field
        {"module=users&class=" + kControl, "goVelmorARKey01=37%G6&goVelmorARKey02=122", 400},               // broken escape
        {"module=users&class=" + kControl, "goVelmorARKey01=%FF%FE&goVelmorARKey02=122", 400},              // not UTF-8
        {"module=users&class=" + kControl, "goVelmorARKey01=376&goVelmorARKey02=999", 404},                 // no such room
        {"module=users&class=vantoARgoVelmorFilesUPDATEStreaming20", "TimeStampNEWUPDATE=gestern&roomID=122", 400},
        {"module=users&class=vantoARgoVelmorFilesDELETE", "TimeStampNEWUPDATE=-5&roomID=122", 400},
        {"module=users&class=vantoARMultiRoomsSearch01", "ARGrupeID=27&goVelmorARKeyFlagSearch=Everything", 400},
        {"module=users&class=vantoARMultiRoomsSearch01", "ARGrupeID=27&goVelmorARKeyFlagSearch=Notification&goSearchText=x", 400},
        {"module=users&class=vantoARMultiRoomsSearch01", "ARGrupeID=27&goVelmorARKeyFlagSearch=SearchDate&goSearchDateFrom=1.1.2024", 400},
    };
    // The body is given as finished text rather than as a list of fields, because a form encoder
    // would repair the broken escapes and could not be made to send "37%G6". EXPECT lets the loop
    // go on, so one failing row does not hide the others, and the message names the row.
    for (const auto& c : cases) {
        const HttpReply reply = m_http.PostRaw(Base() + "/?" + c.query, c.body);
        EXPECT_EQ(reply.status, c.status) << c.query << " " << c.body << " → " << reply.body;
    }
    // Here the two bytes stand in the body themselves, whereas the table sends them as %FF%FE. The
    // \xFE escape ends at the '&', which is not a hex digit.
    EXPECT_EQ(m_http.PostRaw(Base() + "/?module=users&class=" + kControl, std::string("goVelmorARKey01=3\xFF\xFE&goVelmorARKey02=122")).status, 400)
        << "a raw body that is not UTF-8";
    // The fields are the right sort of data in the wrong format: a JSON body is expected to be
    // refused, not read as a form.
    EXPECT_EQ(m_http.PostRaw(Base() + "/?module=users&class=" + kControl, "{\"goVelmorARKey01\":\"376\"}", "application/json").status, 400);
    // The value alone is 100,000 bytes, and the size has to be reported as such: 413, not the 400
    // of a malformed field.
    EXPECT_EQ(m_http.PostRaw(Base() + "/?module=users&class=" + kControl, "goVelmorARKey01=" + std::string(100000, 'x') + "&goVelmorARKey02=122").status,
              413);
    // Query and body are good here; the path alone is wrong.
    EXPECT_EQ(m_http.PostRaw(Base() + "/somewhere?module=users&class=" + kControl, "goVelmorARKey01=376&goVelmorARKey02=122").status, 404);
    // Nothing was touched: the room still answers as before.
    EXPECT_EQ(Records(Control(kControl, {{"goVelmorARKey01", "376"}, {"goVelmorARKey02", "122"}}).body).size(), 2u);
}

TEST_F(Server, FilePathsThatClimbOutOfTheirFolderAreRefused) {
    WriteStandardContent();
    // Write takes paths relative to the content folder, so this file lies in its top level: inside
    // the content, but outside the rooms and groups that the addresses below start from.
    Write("secret.txt", "outside the rooms");
    Start();
    // The list mixes plain "..", its percent-encoded forms in both cases, an encoded slash, a
    // doubly encoded form that is still "%2e" after one decoding, a single dot, an empty segment,
    // a backslash and a zero byte. Group files and DeviceImages get rows of their own, so that a
    // check made for room files alone would not pass.
    const std::vector<std::string> climbing = {
        "376/122/targets/../targets/T1.jpg",
        "376/122/../../../secret.txt",
        "376/122/%2e%2e/%2e%2e/%2e%2e/secret.txt",
        "376/122/%2E%2E%2F%2E%2E%2Fsecret.txt",
        "376/122/%252e%252e/%252e%252e/secret.txt",
        "376/122/./targets/T1.jpg",
        "376/122//etc/passwd",
        "376/122/targets%5cT1.jpg",
        "376/122/targets/T1.jpg%00.png",
        "Grupe/27/../26/group.yaml",
        "Grupe/27/%2e%2e/26/group.yaml",
        "376/122//DeviceImages/../../room.yaml",
        "376/122//DeviceImages/%2e%2e/home.png",
    };
    for (const auto& path : climbing) {
        const HttpReply reply = File(path, true);
        EXPECT_EQ(reply.status, 400) << path;
        // "outside" is the text of secret.txt, so this catches its content in the answer whatever
        // the status says.
        EXPECT_EQ(reply.body.find("outside"), std::string::npos) << path;
    }
    // These two addresses name neither a room nor a group, and the expected answer is 404 instead
    // of 400.
    EXPECT_EQ(File("../secret.txt", true).status, 404);
    EXPECT_EQ(m_http.Get(Base() + "/secret.txt").status, 404);
}

TEST_F(Server, SymbolicLinksOutOfTheContentFolderAreRefusedAtStart) {
    WriteStandardContent();
    // The ".." puts the file beside the content folder, exactly where the link below points. The
    // target exists, so the refusal is about the link itself and not about a dangling one.
    Write("../outside.jpg", "outside");
    std::filesystem::create_symlink(m_folder.Path() / "outside.jpg", Content() / "groups/26/rooms/122/files/thumbs/T2.jpg");
    // Create already fails, so no server object comes to exist for such a folder.
    auto server = ContentServer::Create(Options());
    ASSERT_FALSE(server.ok());
    // The message has to give the path relative to the content folder, so that the link can be
    // found.
    EXPECT_NE(server.error().find("groups/26/rooms/122/files/thumbs/T2.jpg: symbolic links are not allowed"), std::string::npos) << server.error();
}

TEST_F(Server, PlainHttpIsOnlyForLoopback) {
    WriteStandardContent();
    ServerOptions options = Options();
    options.host = "0.0.0.0";
    auto server = ContentServer::Create(options);
    // Create accepts the host; the refusal comes from Start, before the server serves anything.
    ASSERT_TRUE(server.ok()) << server.error();
    auto started = (*server)->Start();
    ASSERT_FALSE(started.ok());
    EXPECT_NE(started.error().find("loopback"), std::string::npos);
}

} // namespace zeko::server::test
