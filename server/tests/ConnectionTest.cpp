// The HTTP connection as a client sees it on the wire: keep-alive, pipelining, requests in pieces,
// 100-continue, HTTP/1.0, idle time-outs and a client that goes away, over a raw loopback socket.
#include <chrono>
#include <thread>

#include "TestSupport.h"

namespace zeko::server::test {

namespace {

// Builds a GET for a path below the token folder. The last "\r\n" is the blank line that ends the
// head, so extraHeaders has to bring its own line end after each header, as in "Connection:
// close\r\n".
std::string Get(const std::string& path, const std::string& extraHeaders = {}) {
    return "GET /" + std::string(kToken) + "/" + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extraHeaders + "\r\n";
}

// Starts the server over the standard content plus one large picture. Both are written before
// Start, so the first scan finds them.
class ServerConnection : public Server {
protected:
    void SetUp() override {
        WriteStandardContent();
        // Larger than what the scan keeps in memory, so it is sent from the file.
        Write("groups/26/rooms/122/files/targets/T1/pictures/p1.jpg", m_large);
        Start();
    }
    int Port() const { return m_server->Port(); }

    // The tests compare answers with these very bytes. A change of the length has to be repeated
    // in the Content-Length check and must keep the tested range inside the file.
    const std::string m_large = Pattern(300000);
};

} // namespace

// Sends the whole table over a single connection. An answer with too many or too few bytes would
// shift the ones after it, so the last row also shows that the connection came through the HEAD,
// the 404 and the 400 intact.
TEST_F(ServerConnection, OneConnectionCarriesAnswersOfEveryKind) {
    RawConnection client(Port());
    ASSERT_TRUE(client.Connected());
    const std::string form = "goVelmorARKey02=26";
    struct Case {
        std::string request;
        int status;
        std::string body;
        bool head = false;
    };
    // Both ends of a byte range are included: 123456-123999 is 123999 - 123456 + 1 = 544 bytes,
    // the length given to substr.
    const Case cases[] = {
        {Get("376/122/targets/T1.jpg"), 200, "marker T1"},
        {Get("376/122/targets/T1/pictures/p1.jpg"), 200, m_large},
        {Get("376/122/targets/T1/pictures/p1.jpg", "Range: bytes=123456-123999\r\n"), 206, m_large.substr(123456, 544)},
        {"HEAD /" + std::string(kToken) + "/376/122/targets/T1/pictures/p1.jpg HTTP/1.1\r\nHost: x\r\n\r\n", 200, "", true},
        {Get("376/122/targets/T1/audio/guide.txt"), 200, "\xEF\xBB\xBF" "Hören & Sehen"},
        {Get("376/122/targets/T9.jpg"), 404, "not found\n"},
        {Get("376/122/../122/targets/T1.jpg"), 400, ""},
        {"POST /?module=users&class=vantoARgoVelmorFirstInitMultiRoomsCOUNT HTTP/1.1\r\nHost: x\r\n"
         "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " + std::to_string(form.size()) + "\r\n\r\n" + form,
         200, "0{0{1"},
        {Get("376/122/targets/T2.jpg"), 200, "marker T2"},
    };
    for (const Case& c : cases) {
        client.Send(c.request);
        // The reader has to be told about HEAD: its answer announces a Content-Length but no body
        // follows, and waiting for one would stall.
        const Answer answer = client.Read(c.head);
        EXPECT_EQ(answer.status, c.status) << c.request;
        if (c.status == 400) continue;  // the reason is free text
        EXPECT_EQ(answer.body, c.body) << c.request;
        if (c.head) {
            // HEAD has to announce the length a GET would send, here the 300,000 bytes of the
            // picture.
            EXPECT_NE(answer.head.find("Content-Length: 300000"), std::string::npos) << answer.head;
        }
    }
}

TEST_F(ServerConnection, PipelinedRequestsAreAnsweredInOrder) {
    RawConnection client(Port());
    // The three requests leave in one Send. The large answer stands between two small ones, so a
    // server that let a quick answer overtake a slow one would fail the comparisons.
    client.Send(Get("376/122/targets/T2.jpg") + Get("376/122/targets/T1/pictures/p1.jpg") + Get("376/122/targets/T1.jpg"));
    EXPECT_EQ(client.Read().body, "marker T2");
    EXPECT_EQ(client.Read().body, m_large);
    EXPECT_EQ(client.Read().body, "marker T1");
}

TEST_F(ServerConnection, RequestArrivingInPiecesIsAnswered) {
    RawConnection client(Port());
    const std::string request = Get("376/122/targets/T1.jpg");
    // Steps of 17 bytes cut through the request line and the headers at arbitrary places; substr
    // shortens the last piece. The pause makes it likely that the pieces reach the server
    // separately.
    for (size_t at = 0; at < request.size(); at += 17) {
        client.Send(request.substr(at, 17));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(client.Read().body, "marker T1");
}

TEST_F(ServerConnection, BodyIsSentAfterOneHundredContinue) {
    RawConnection client(Port());
    const std::string form = "goVelmorARKey02=26";
    client.Send("POST /?module=users&class=vantoARgoVelmorFirstInitMultiRoomsCOUNT HTTP/1.1\r\nHost: x\r\n"
                "Content-Type: application/x-www-form-urlencoded\r\nExpect: 100-continue\r\nContent-Length: " +
                std::to_string(form.size()) + "\r\n\r\n");
    // An interim answer is a head without a body, so it is read the same way as the answer to
    // HEAD.
    const Answer interim = client.Read(true);
    // ASSERT, because without the 100 the reads below would be matched with the wrong answers.
    ASSERT_EQ(interim.status, 100) << "the server must send 100 Continue before it waits for the body";
    client.Send(form);
    const Answer answer = client.Read();
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, "0{0{1");
}

TEST_F(ServerConnection, ConnectionEndsWhenTheClientAsksOrIsIdle) {
    {
        RawConnection client(Port());
        // HTTP/1.0 closes after the answer unless the client asks otherwise, the reverse of
        // HTTP/1.1.
        client.Send("GET /" + std::string(kToken) + "/376/122/targets/T1.jpg HTTP/1.0\r\n\r\n");
        EXPECT_EQ(client.Read().body, "marker T1");
        EXPECT_TRUE(client.ClosedByServer()) << "HTTP/1.0 without keep-alive";
    }
    {
        RawConnection client(Port());
        client.Send(Get("376/122/targets/T1.jpg", "Connection: close\r\n"));
        EXPECT_EQ(client.Read().body, "marker T1");
        EXPECT_TRUE(client.ClosedByServer()) << "Connection: close";
    }
    {
        RawConnection client(Port());
        client.Send(Get("376/122/targets/T1.jpg"));
        EXPECT_EQ(client.Read().body, "marker T1");
        // The clock starts once the answer has been read, so it measures idle time alone.
        const auto started = std::chrono::steady_clock::now();
        EXPECT_TRUE(client.ClosedByServer());
        const double idle = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        // The lower bound shows that the connection was kept open at first; closing straight after
        // the answer would pass the upper bound alone. Both bounds are wide, so that a busy
        // machine does not fail the test.
        EXPECT_GT(idle, 0.5);
        EXPECT_LT(idle, 3.0) << "the keep-alive time-out is 1 s";
    }
}

TEST_F(ServerConnection, ClientGoingAwayMidAnswerLeavesTheServerServing) {
    for (int i = 0; i < 3; ++i) {
        // Each client goes out of scope without having read its 300,000-byte answer.
        RawConnection client(Port());
        client.Send(Get("376/122/targets/T1/pictures/p1.jpg"));
    }
    // A complete answer on a new connection shows that the abandoned ones neither stopped the
    // server nor kept it busy.
    RawConnection client(Port());
    client.Send(Get("376/122/targets/T1/pictures/p1.jpg"));
    EXPECT_EQ(client.Read().body, m_large);
}

} // namespace zeko::server::test
