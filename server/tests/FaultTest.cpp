// Each fault injection mode, from the library and from the admin endpoint.
#include <curl/curl.h>

#include "TestSupport.h"

namespace zeko::server::test {

namespace {

// The key goVelmorARKey02 means different things per class: it carries 26 here, the number in the
// groups/26 path, but 122 when the file list is asked for. With the standard content and no fault,
// this form is answered with "0{0{1".
const FormFields kFirstInit = {{"goVelmorARKey02", "26"}};
const std::string kFirstInitClass = "vantoARgoVelmorFirstInitMultiRoomsCOUNT";

} // namespace

// Faults are set by a short name such as "first-init" or by a full class name such as
// "vantoARgoVelmorControl"; both reach the same table. Several can be in force together, and a
// fault on one class leaves the others answering 200.
TEST_F(Server, StatusFaultAnswersTheClassWithThatStatus) {
    WriteStandardContent();
    Start();
    ASSERT_TRUE(m_server->Faults().SetStatus("first-init", 503));
    EXPECT_EQ(Control(kFirstInitClass, kFirstInit).status, 503);
    EXPECT_EQ(Control("vantoARgoVelmorControl", {{"goVelmorARKey01", "376"}, {"goVelmorARKey02", "122"}}).status, 200);
    ASSERT_TRUE(m_server->Faults().SetStatus("vantoARgoVelmorControl", 404));
    EXPECT_EQ(Control("vantoARgoVelmorControl", {{"goVelmorARKey01", "376"}, {"goVelmorARKey02", "122"}}).status, 404);
    ASSERT_TRUE(m_server->Faults().SetStatus("design-picture", 500));
    // The doubled slash belongs to the path of a design picture. The next request, for a target of
    // the same room, stays at 200, so files are told apart by kind and not faulted as one.
    EXPECT_EQ(File("376/122//DeviceImages/home.png").status, 500);
    EXPECT_EQ(File("376/122/targets/T1.jpg").status, 200);
    m_server->Faults().Clear();
    EXPECT_EQ(Control(kFirstInitClass, kFirstInit).body, "0{0{1");
    // A name that matches no class is reported by the return value, which is why the calls above
    // are wrapped in ASSERT_TRUE: with a mistyped name the test would go on with no fault set.
    EXPECT_FALSE(m_server->Faults().SetStatus("no-such-class", 500));
}

TEST_F(Server, CutFaultDropsTheConnectionHalfWayThroughTheAnswer) {
    WriteStandardContent();
    Start();
    ASSERT_TRUE(m_server->Faults().SetCut("file-list"));
    HttpReply reply = Control("vantoARgoVelmorALLFilesStreaming20NoTEXT", {{"goVelmorARKey02", "122"}});
    // curl gives this code when the connection closes before the announced length has arrived, so
    // the answer must still announce its full size when it is cut.
    EXPECT_EQ(reply.curlCode, CURLE_PARTIAL_FILE);
    EXPECT_FALSE(reply.body.empty());
    ASSERT_TRUE(m_server->Faults().SetCut("room-file"));
    reply = File("376/122/targets/T1/audio/guide.mp3");
    EXPECT_EQ(reply.curlCode, CURLE_PARTIAL_FILE);
    // The file is 100000 bytes long, so a cut half way delivers 50000, and they must be the right
    // bytes, not just the right number.
    EXPECT_EQ(reply.body, std::string(50000, 'a'));
    m_server->Faults().Clear();
    EXPECT_EQ(File("376/122/targets/T1/audio/guide.mp3").body.size(), 100000u);
}

TEST_F(Server, DelayFaultHoldsTheAnswerBack) {
    WriteStandardContent();
    Start();
    ASSERT_TRUE(m_server->Faults().SetDelay("first-init", std::chrono::milliseconds(300)));
    const HttpReply reply = Control(kFirstInitClass, kFirstInit);
    EXPECT_EQ(reply.body, "0{0{1");
    // The bound sits 10 ms below the 300 ms delay, so that small timer differences do not fail the
    // test.
    EXPECT_GE(reply.seconds, 0.29);
}

TEST_F(Server, NthFileDownloadFailsOnce) {
    WriteStandardContent();
    Start();
    // Counting starts at this call: T1 is download 1 and passes, T2 is download 2 and fails. The
    // later request for T2 succeeds, because the fault hangs on the count and not on the path, and
    // is spent once it has fired.
    m_server->Faults().FailNthFile(2, 500);
    EXPECT_EQ(File("376/122/targets/T1.jpg").status, 200);
    EXPECT_EQ(File("376/122/targets/T2.jpg").status, 500);
    EXPECT_EQ(File("376/122/thumbs/T1.jpg").status, 200);
    EXPECT_EQ(File("376/122/targets/T2.jpg").status, 200);
    // Status 0 means a cut connection instead of an error status. The count starts afresh, so 1 is
    // the very next download although four have gone before.
    m_server->Faults().FailNthFile(1, 0);
    EXPECT_EQ(File("376/122/targets/T1/audio/guide.mp3").curlCode, CURLE_PARTIAL_FILE);
    EXPECT_EQ(Control(kFirstInitClass, kFirstInit).status, 200) << "control requests do not count as file downloads";
}

TEST_F(Server, AdminEndpointSetsFaultsForLoopbackClients) {
    WriteStandardContent();
    ServerOptions options = Options();
    options.adminEndpoint = true;
    Start(options);
    EXPECT_EQ(m_http.PostForm(Base() + "/_zeko/faults", {{"mode", "status"}, {"class", "first-init"}, {"status", "502"}}).status, 200);
    EXPECT_EQ(Control(kFirstInitClass, kFirstInit).status, 502);
    EXPECT_EQ(m_http.PostForm(Base() + "/_zeko/faults", {{"mode", "clear"}}).status, 200);
    EXPECT_EQ(Control(kFirstInitClass, kFirstInit).status, 200);
    EXPECT_EQ(m_http.PostForm(Base() + "/_zeko/faults", {{"mode", "nth-file"}, {"n", "1"}, {"status", "503"}}).status, 200);
    EXPECT_EQ(File("376/122/targets/T1.jpg").status, 503);
    EXPECT_EQ(m_http.PostForm(Base() + "/_zeko/faults", {{"mode", "status"}, {"class", "nonsense"}}).status, 400);
    // The clock value set here is the one sent below as TimeStampNEWUPDATE. The file has to be
    // written after it and before the rescan, so that the update query finds the new T2.jpg and
    // lists it with a closing brace.
    m_now = 1'700'000'500;
    Write("groups/26/rooms/122/files/thumbs/T2.jpg", "thumb T2");
    EXPECT_EQ(m_http.PostForm(Base() + "/_zeko/rescan", {}).status, 200);
    EXPECT_EQ(Control("vantoARgoVelmorFilesUPDATEStreaming20", {{"TimeStampNEWUPDATE", "1700000500"}, {"roomID", "122"}}).body, "thumbs/T2.jpg}");
}

TEST_F(Server, AdminEndpointIsOffUnlessAskedFor) {
    WriteStandardContent();
    Start();
    EXPECT_EQ(m_http.PostForm(Base() + "/_zeko/faults", {{"mode", "status"}, {"class", "first-init"}, {"status", "502"}}).status, 404);
    // The refused request must also have had no effect: a 404 that still set the fault would show
    // here as 502.
    EXPECT_EQ(Control(kFirstInitClass, kFirstInit).status, 200);
}

} // namespace zeko::server::test
