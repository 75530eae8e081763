// Clients that try to hurt the server, over plain HTTP and TLS: ranges past the end of a file,
// heads that never end or never stop growing, slow clients that would hold every worker, a form
// of thousands of fields, and the admin endpoint reached by a web page on the same machine.
#include <chrono>
#include <thread>

#include "ByteRange.h"
#include "LogText.h"
#include "RequestFramer.h"
#include "TestSupport.h"

namespace zeko::server::test {

namespace {

using namespace std::chrono_literals;

// The two sizes take the two ways a file is sent, so the range test runs over both. They must stay
// on their own sides of the server's limit for keeping a file in memory.
constexpr size_t kSmall = 9137;    // kept in memory by the scan
constexpr size_t kLarge = 300000;  // sent from the file

// Each TEST_P below runs twice, once over plain HTTP and once over TLS, with the bool parameter
// choosing which. Tests call HostileOptions, adjust the result and only then pass it to Start,
// since SetUp writes content but starts nothing.
class HostileClients : public Server, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        // This comes first because the next line replaces the standard T1.jpg with a pattern of
        // known size; in the other order the standard file could win.
        WriteStandardContent();
        Write("groups/26/rooms/122/files/thumbs/T1.jpg", Pattern(kSmall));
        Write("groups/26/rooms/122/files/targets/T1/pictures/p1.jpg", Pattern(kLarge));
    }
    bool Tls() const { return GetParam(); }
    ServerOptions HostileOptions() {
        ServerOptions options = Options();
        if (Tls()) {
            // The certificate has to exist before Start reads the options. EXPECT is used because
            // gtest's ASSERT macros return void and cannot stand in a function that returns a
            // value.
            EXPECT_TRUE(MakeTestCertificate(m_folder.Path()));
            options.tlsCertFile = m_folder.Path() / "cert.pem";
            options.tlsKeyFile = m_folder.Path() / "key.pem";
        }
        return options;
    }
    int Port() const { return m_server->Port(); }
};

// Each header passed in must end with its own CRLF, because the final CRLF here is the blank line
// that ends the head. Tests that want an unfinished head cut the result short.
std::string Get(const std::string& path, const std::string& headers = {}) {
    return "GET /" + std::string(kToken) + "/376/122/" + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers + "\r\n";
}

// Content-Length is worked out from the body and added last, so callers must not pass one of their
// own.
std::string Post(const std::string& target, const std::string& body, const std::string& headers) {
    return "POST " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

std::string HeaderValue(const std::string& head, const std::string& name) {
    const size_t at = head.find(name + ": ");
    if (at == std::string::npos) return {};
    return head.substr(at + name.size() + 2, head.find("\r\n", at) - at - name.size() - 2);
}

} // namespace

TEST_P(HostileClients, RangesAreAnsweredWithinTheFile) {
    Start(HostileOptions());
    // For a 206, first and last are the inclusive byte positions expected in Content-Range. Cases
    // whose first byte depends on the file's size leave first at 0 and have it set in the loop.
    struct Case {
        std::string range;  // {n} stands for the file's size, {m} for size - 137
        int status;
        size_t first = 0;
        size_t last = 0;  // SIZE_MAX: the file's last byte
    };
    constexpr size_t kEnd = SIZE_MAX;
    // There are three outcomes. A range that overlaps the file is clamped to its end and answered
    // 206; one that starts past the end, or asks for the last 0 bytes, gets 416; one that is
    // reversed, multiple, in another unit or unreadable is ignored, and the whole file comes with
    // 200.
    const std::vector<Case> cases = {
        {"bytes=10-19", 206, 10, 19},
        {"bytes={m}-99999999", 206, 0, kEnd},  // first is size - 137, below
        {"bytes=0-2000000000", 206, 0, kEnd},
        {"bytes=99999999-", 416},
        {"bytes={n}-", 416},
        {"bytes=99999999999999999999999-", 416},
        {"bytes=-100", 206, 0, kEnd},  // the last 100, below
        {"bytes=-99999999", 206, 0, kEnd},
        {"bytes=-0", 416},
        {"bytes=5-2", 200},
        {"bytes=0-1,5-6", 200},
        {"items=0-1", 200},
        {"bytes=abc", 200},
    };
    for (const size_t size : {kSmall, kLarge}) {
        const std::string path = size == kSmall ? "thumbs/T1.jpg" : "targets/T1/pictures/p1.jpg";
        const std::string bytes = Pattern(size);
        // One connection for every case: an answer longer or shorter than announced would
        // garble the ones after it.
        RawConnection client(Port(), Tls());
        ASSERT_TRUE(client.Connected());
        for (const Case& c : cases) {
            std::string range = c.range;
            // Both placeholders are three characters long, hence the 3. For the file of 9137
            // bytes, {n} becomes 9137, the first position past the end, and {m} becomes 9000,
            // which leaves 137 bytes to send.
            if (const size_t at = range.find("{n}"); at != std::string::npos) range.replace(at, 3, std::to_string(size));
            if (const size_t at = range.find("{m}"); at != std::string::npos) range.replace(at, 3, std::to_string(size - 137));
            SCOPED_TRACE(path + " Range: " + range);
            ASSERT_TRUE(client.Send(Get(path, "Range: " + range + "\r\n")));
            const Answer answer = client.Read();
            ASSERT_EQ(answer.status, c.status) << answer.head;
            if (c.status == 416) {
                EXPECT_EQ(HeaderValue(answer.head, "Content-Range"), "bytes */" + std::to_string(size));
                continue;
            }
            if (c.status == 200) {
                EXPECT_EQ(answer.body, bytes);
                continue;
            }
            // For 9137 bytes, "bytes=-100" gives first 9037 and last 9136. Both ends are included,
            // so the body compared below is last - first + 1, or 100 bytes.
            size_t first = c.first;
            size_t last = c.last == kEnd ? size - 1 : c.last;
            if (c.range.find("{m}") != std::string::npos) first = size - 137;
            if (c.range == "bytes=-100") first = size - 100;
            EXPECT_EQ(HeaderValue(answer.head, "Content-Range"),
                      "bytes " + std::to_string(first) + "-" + std::to_string(last) + "/" + std::to_string(size));
            EXPECT_EQ(answer.body, bytes.substr(first, last - first + 1));
        }
    }
}

TEST_P(HostileClients, RangeOnAControlRequestIsIgnored) {
    Start(HostileOptions());
    RawConnection client(Port(), Tls());
    ASSERT_TRUE(client.Connected());
    // The range starts at 99999, far past the end of this seven-byte answer. If it were applied to
    // control requests, the status would be 416 and not 200.
    ASSERT_TRUE(client.Send(Post("/?module=users&class=vantoARgoVelmorFirstInitMultiRoomsCOUNT", "goVelmorARKey02=26",
                                 "Range: bytes=99999-\r\nContent-Type: application/x-www-form-urlencoded\r\n")));
    const Answer answer = client.Read();
    EXPECT_EQ(answer.status, 200) << answer.head;
    EXPECT_EQ(answer.body, "0{0{1");
}

TEST_P(HostileClients, HeadOver64KiBIsRefusedWith431AndClosed) {
    Start(HostileOptions());
    // Builds whole header lines, each with a different name. A line holds the name, the filler and
    // a CRLF, so 1000 characters of filler make a line of about 1015 bytes.
    const auto headers = [](size_t lines, size_t length) {
        std::string text;
        for (size_t i = 0; i < lines; ++i) text += "X-Filler-" + std::to_string(i) + ": " + std::string(length, 'a') + "\r\n";
        return text;
    };
    struct Case {
        std::string what;
        std::string headers;
        int status;
    };
    // Two limits are at work. Sixty long lines come to about 61000 bytes and fit within 65536,
    // while seventy come to about 71000 and do not. The 200 short lines are only some 3500 bytes
    // together, so they are refused for their number and not their size.
    const std::vector<Case> cases = {
        {"60 KiB of headers", headers(60, 1000), 200},
        {"70 KiB of headers", headers(70, 1000), 431},
        {"one header of 200 KiB", headers(1, 200 * 1024), 431},
        {"200 short header lines", headers(200, 2), 431},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RawConnection client(Port(), Tls());
        ASSERT_TRUE(client.Connected());
        // The result of Send is not checked, because the server may refuse and close before it has
        // taken the whole head, which makes a late write fail.
        client.Send(Get("thumbs/T1.jpg", c.headers));
        const Answer answer = client.Read();
        EXPECT_EQ(answer.status, c.status) << answer.head;
        if (c.status == 431) EXPECT_TRUE(client.ClosedByServer());
    }
}

// With 2 workers and 6 slow clients, a server that gave a worker to each connection while its head
// arrives would have none left for the normal client. The head deadline runs from the start and is
// not renewed by each byte: a byte every 50 ms would otherwise never miss 400 ms.
TEST_P(HostileClients, SlowClientsHoldNoWorkerAndMissTheirDeadline) {
    ServerOptions options = HostileOptions();
    options.threads = 2;
    options.headTimeout = 400ms;
    Start(options);
    // Six clients that send a byte every 50 ms, more than there are workers.
    std::atomic<bool> stop{false};
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 6; ++i) {
        slow.push_back(std::make_unique<RawConnection>(Port(), Tls()));
        ASSERT_TRUE(slow.back()->Connected());
    }
    std::thread dribble([&] {
        const std::string head = Get("thumbs/T1.jpg", "X-Slow: " + std::string(100, 'z') + "\r\n");
        // The loop stops two bytes short, leaving out the CRLF that would finish the head. The
        // head is over 160 bytes long, so sending it takes more than 8 seconds, well past the
        // deadline and the normal client's limit.
        for (size_t at = 0; at < head.size() - 2 && !stop; ++at) {
            for (auto& client : slow) client->Send(head.substr(at, 1));
            std::this_thread::sleep_for(50ms);
        }
    });
    // Gives the slow clients time to be taken in before the normal one arrives; otherwise it might
    // be served before they could be in its way.
    std::this_thread::sleep_for(100ms);
    const auto started = std::chrono::steady_clock::now();
    RawConnection normal(Port(), Tls());
    ASSERT_TRUE(normal.Connected());
    normal.Send(Get("thumbs/T1.jpg"));
    const Answer answer = normal.Read();
    const auto waited = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(answer.status, 200);
    // The slow clients still dribble for seconds; a worker held by them would show here.
    EXPECT_LT(waited, 1500ms);
    for (auto& client : slow) {
        const Answer timedOut = client->Read();
        EXPECT_EQ(timedOut.status, 408) << timedOut.head;
    }
    // The flag has to be set before the join, or the test would wait for the rest of the dribble.
    stop = true;
    dribble.join();
}

TEST_P(HostileClients, SilentOrStalledConnectionsAreClosed) {
    ServerOptions options = HostileOptions();
    options.headTimeout = 300ms;
    Start(options);
    // The TLS argument is left out on purpose: even in the TLS run this is a bare TCP connection,
    // so the handshake never begins.
    RawConnection silent(Port());          // never sends a byte (nor, on TLS, a handshake)
    RawConnection stalled(Port());
    stalled.Send(std::string("\x16\x03\x01", 3));  // the first bytes of a TLS record, or of a head
    ASSERT_TRUE(silent.Connected() && stalled.Connected());
    const auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(silent.ClosedByServer()) << "closed with no answer";
    // Over TLS the three bytes belong to a handshake that never finishes, so there is no channel
    // in which a 408 could be read. Over plain HTTP the same bytes count as the start of a head,
    // and the client is told.
    if (Tls()) {
        EXPECT_TRUE(stalled.ClosedByServer()) << "no 408 into a handshake";
    } else {
        EXPECT_EQ(stalled.Read().status, 408);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, 4s) << "closed by the deadlines, not by the client giving up";
}

TEST_P(HostileClients, StopEndsEveryConnectionAtOnce) {
    ServerOptions options = HostileOptions();
    // The idle time allowed is far longer than the 1 second granted to Stop below, so connections
    // that close in time were ended by Stop and not by their own timeout.
    options.keepAliveTimeout = 30s;
    Start(options);
    std::vector<std::unique_ptr<RawConnection>> clients;
    for (int i = 0; i < 4; ++i) {
        clients.push_back(std::make_unique<RawConnection>(Port(), Tls()));
        ASSERT_TRUE(clients.back()->Connected());
    }
    clients[0]->Send("GET /");                  // a head that stalls
    clients[1]->Send(Get("thumbs/T1.jpg"));     // a kept-alive connection after an answer
    ASSERT_EQ(clients[1]->Read().status, 200);
    // Lets the server take in the unfinished head, so that Stop meets connections in different
    // states: one stalled in a head, one kept alive after an answer, and two that have sent no
    // request.
    std::this_thread::sleep_for(50ms);
    const auto started = std::chrono::steady_clock::now();
    m_server->Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1s);
    for (auto& client : clients) EXPECT_TRUE(client->ClosedByServer());
}

TEST_P(HostileClients, ConnectionsPastTheCapAreAnswered503) {
    ServerOptions options = HostileOptions();
    options.maxConnections = 3;
    Start(options);
    std::vector<std::unique_ptr<RawConnection>> clients;
    for (int i = 0; i < 3; ++i) {
        clients.push_back(std::make_unique<RawConnection>(Port(), Tls()));
        ASSERT_TRUE(clients.back()->Connected());
    }
    // The server must have counted all three connections before the fourth arrives, or the extra
    // one could fall within the cap.
    std::this_thread::sleep_for(100ms);
    // The connection over the cap is plain even in the TLS run. It sends nothing and still reads a
    // 503, so the refusal comes before any handshake or request.
    RawConnection extra(Port(), false);
    ASSERT_TRUE(extra.Connected());
    EXPECT_EQ(extra.Read().status, 503);
    clients[0]->Send(Get("thumbs/T1.jpg"));
    EXPECT_EQ(clients[0]->Read().status, 200) << "the connections within the cap are served";
}

TEST_P(HostileClients, ClientGoingAwayMidAnswerHurtsNothing) {
    // Larger than the socket buffers take, so that the server is still sending when the client goes.
    Write("groups/26/rooms/122/files/targets/T1/pictures/p2.jpg", Pattern(16 << 20));
    // The large file is written before the start, so that the server's scan finds it. 16 << 20 is
    // 16777216 bytes.
    Start(HostileOptions());
    for (int i = 0; i < 3; ++i) {
        // The client lives inside the loop body, so its connection goes away at the end of each
        // round, right after the status has been read.
        RawConnection client(Port(), Tls());
        ASSERT_TRUE(client.Connected());
        client.Send(Get("targets/T1/pictures/p2.jpg"));
        EXPECT_EQ(client.Read(true).status, 200);
    }
    RawConnection after(Port(), Tls());
    after.Send(Get("thumbs/T1.jpg"));
    EXPECT_EQ(after.Read().body, Pattern(kSmall)) << "the server (and this process) still run";
}

// The generator names the two variants of each test, so a failure reads as ending in "/Plain" or
// "/Tls" instead of a bare index.
INSTANTIATE_TEST_SUITE_P(PlainAndTls, HostileClients, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Tls" : "Plain"; });

TEST_F(Server, FormOfThousandsOfFieldsIsRefusedUnread) {
    WriteStandardContent();
    Start();
    std::string body;
    // The names repeat after n999, so the fields are many but not all different. The loop makes
    // 79379 bytes, and the resize below cuts them to 65000. That is under the 65536 allowed for a
    // form and still over 13000 fields, so the answer is 400 for their number and not 413 for the
    // size.
    for (int i = 0; i < 16250; ++i) body += (i ? "&" : "") + std::string("n") + std::to_string(i % 1000);
    body.resize(65000, 'x');
    const HttpReply reply = m_http.PostRaw(Base() + "/?module=users&class=vantoARgoVelmorFirstInitMultiRoomsCOUNT", body);
    EXPECT_EQ(reply.status, 400);
    EXPECT_EQ(reply.body, "too many form fields\n");
}

TEST_F(Server, FormBodiesUpTo64KiBAreReadWhateverTheirType) {
    WriteStandardContent();
    Start();
    const std::string search = Base() + "/?module=users&class=vantoARMultiRoomsSearch01";
    const auto body = [](size_t textLength) {
        return "ARGrupeID=27&goVelmorARKeyFlagSearch=SearchText&goSearchText=" + std::string(textLength, 'q');
    };
    // body(0) is the form with an empty search text, so taking its size from 65536 leaves the text
    // length that makes the whole form exactly 64 KiB. One more "q" makes 65537 bytes and tips it
    // into 413.
    const std::string fits = body(64 * 1024 - body(0).size());
    for (const std::string type : {"application/x-www-form-urlencoded", ""}) {
        SCOPED_TRACE("Content-Type: " + type);
        EXPECT_EQ(m_http.PostRaw(search, body(9000), type).status, 200);
        EXPECT_EQ(m_http.PostRaw(search, fits, type).status, 200);
        EXPECT_EQ(m_http.PostRaw(search, fits + "q", type).status, 413);
    }
}

TEST_F(Server, AdminEndpointRefusesWebPages) {
    WriteStandardContent();
    ServerOptions options = Options();
    options.adminEndpoint = true;
    Start(options);
    const std::string port = std::to_string(m_server->Port());
    const std::string body = "mode=status&class=first-init&status=503";
    struct Case {
        std::string what;
        std::string headers;
        int status;
    };
    const std::string form = "Content-Type: application/x-www-form-urlencoded\r\n";
    // An Origin is accepted when it names the same host and port as the Host header, so another
    // port on this machine counts as foreign. A request with no Origin passes, as tools send none,
    // but the form content type is still required.
    const std::vector<Case> cases = {
        {"a cross-site form", "Origin: http://evil.example\r\n" + form, 403},
        {"a page on another local port", "Origin: http://127.0.0.1:1\r\n" + form, 403},
        {"a rebound name", "Host: evil.example:" + port + "\r\n" + form, 403},
        {"a plain-text body", "Content-Type: text/plain\r\n", 415},
        {"no content type", "", 415},
        {"a same-origin page", "Origin: http://127.0.0.1:" + port + "\r\n" + form, 200},
        {"a tool on this machine", form, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RawConnection client(m_server->Port());
        // The usual Host line is 17 bytes long with its CRLF, and is swapped out below. The rfind
        // at position 0 tests whether the case's headers start with Host, so a case that brings
        // its own must put it first; otherwise the request would carry two.
        std::string request = Post("/_zeko/faults", body, c.headers);
        // A browser names the port in Host; the case's own Host replaces the usual one.
        request.replace(request.find("Host: 127.0.0.1\r\n"), 17, c.headers.rfind("Host: ", 0) == 0 ? "" : "Host: 127.0.0.1:" + port + "\r\n");
        client.Send(request);
        EXPECT_EQ(client.Read().status, c.status);
    }
    // A refused request sets nothing, so this 503 proves that a 200 from the endpoint stands for a
    // fault really set.
    EXPECT_EQ(Control("vantoARgoVelmorFirstInitMultiRoomsCOUNT", {{"goVelmorARKey02", "26"}}).status, 503) << "the allowed requests took effect";
}

TEST(ServerText, LogValuesCannotForgeLinesOrDriveTheTerminal) {
    // Control bytes and bytes that are not valid UTF-8 become \x and two hex digits, while
    // printable UTF-8 such as the o-umlaut stays. The backslash is escaped too, as \x5c; otherwise
    // a value holding the four characters \x0a would look the same in the log as a real newline.
    // The split literal "\xc2\x9b" "2J" keeps the 2 from being read as part of the hex escape.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/a b/Römer.jpg", "/a b/Römer.jpg"},
        {"/x\nGET /forged class=room-file status=200", "/x\\x0aGET /forged class=room-file status=200"},
        {"\x1b[31mrot\x1b[0m", "\\x1b[31mrot\\x1b[0m"},
        {"a\\x0ab", "a\\x5cx0ab"},
        {"\r\t\x7f", "\\x0d\\x09\\x7f"},
        {"\xc2\x9b" "2J", "\\xc2\\x9b2J"},  // the 8-bit CSI as UTF-8
        {"\xff\xfe", "\\xff\\xfe"},
    };
    for (const auto& [raw, logged] : cases) EXPECT_EQ(LogSafe(raw), logged);
}

TEST(ServerText, RequestFramingRefusesAmbiguousHeads) {
    // The length counts the raw bytes of the whole request, head and body, and is compared for
    // complete frames alone. The status stays 0 unless the frame is refused.
    struct Case {
        std::string bytes;
        Frame::State state;
        int status = 0;
        size_t length = 0;
    };
    const std::string line = "POST / HTTP/1.1\r\nHost: a\r\n";
    // After the common lines, the first case has 19 bytes of Content-Length, 2 of blank line and 3
    // of body, so 24. The chunked one has 28, 2, 8 for the chunk and 5 for the end, so 43. Two
    // lengths that differ, or a length beside chunked, could put the end of the request in two
    // places, so they are refused instead of one being picked.
    const std::vector<Case> cases = {
        {line + "Content-Length: 3\r\n\r\nabc", Frame::State::Complete, 0, line.size() + 24},
        {line + "Content-Length: 3\r\n\r\nab", Frame::State::NeedMore},
        {line + "Transfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n", Frame::State::Complete, 0, line.size() + 43},
        {line + "Transfer-Encoding: chunked\r\nContent-Length: 3\r\n\r\nabc", Frame::State::Refused, 400},
        {line + "Content-Length: 3\r\nContent-Length: 4\r\n\r\nabcd", Frame::State::Refused, 400},
        {line + "Content-Length: -1\r\n\r\n", Frame::State::Refused, 400},
        {line + "X-A: 1\r\n folded\r\n\r\n", Frame::State::Refused, 400},
        {line + "Transfer-Encoding: gzip\r\n\r\n", Frame::State::Refused, 400},
        {line + "Transfer-Encoding: chunked\r\n\r\nzz\r\n", Frame::State::Refused, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        const Frame frame = FrameRequest(c.bytes);
        EXPECT_EQ(frame.state, c.state);
        EXPECT_EQ(frame.refuseStatus, c.status);
        if (c.state == Frame::State::Complete) EXPECT_EQ(frame.length, c.length);
    }
}

} // namespace zeko::server::test
