/*
 * Exercises the client's requests against a loopback server from the fixture: what goes out, which
 * answers count as errors, connection reuse, the body limit, cancelling and waiting. Tests that
 * need the server register their handlers, start it, begin transfers and then pump the client
 * until those are done. The handlers run on the server's threads, so the request data they record
 * for the test is kept under a mutex.
 */
#include "platform/http/curl_http_client.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "platform/http/tests/http_fixture.h"
#include "platform/http/tests/poll.h"

namespace zeko {
namespace {

using testing::PumpUntilDone;

TEST_F(Http, PostSendsTheFormFieldsInOrderAndEscaped) {
    std::mutex mutex;
    std::string body, contentType, method, target;
    server.server().Post("/", [&](const httplib::Request& request, httplib::Response& response) {
        std::lock_guard lock(mutex);
        body = request.body;
        contentType = request.get_header_value("Content-Type");
        method = request.method;
        target = request.target;
        response.set_content("3{0{1", "text/plain");
    });
    server.Start();
    CurlHttpClient client;
    // The values cover the escaping rules: "ö" is two UTF-8 bytes and becomes %C3%B6, a space
    // becomes %20 rather than "+", and a real "+" becomes %2B so that it cannot be read as a
    // space. An empty value still sends its name, as "empty=".
    const FormFields fields = {
        {"goVelmorARKey02", "122"},
        {"goSearchText", "Römer & Co=1+2 %/?#"},
        {"empty", ""},
        {"ARGrupeID", "26"},
    };
    auto transfer = client.Post(server.Base() + "/?module=users&class=vantoARgoVelmorFirstInitMultiRoomsCOUNT", fields);
    ASSERT_TRUE(PumpUntilDone(client, *transfer));
    EXPECT_FALSE(transfer->error()) << transfer->errorText();
    EXPECT_EQ(transfer->status(), 200);
    EXPECT_EQ(transfer->text(), "3{0{1");
    // The handler filled these strings on a server thread, so reading them takes the same lock.
    std::lock_guard lock(mutex);
    EXPECT_EQ(method, "POST");
    EXPECT_EQ(target, "/?module=users&class=vantoARgoVelmorFirstInitMultiRoomsCOUNT");
    EXPECT_EQ(contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(body, "goVelmorARKey02=122&goSearchText=R%C3%B6mer%20%26%20Co%3D1%2B2%20%25%2F%3F%23&empty=&ARGrupeID=26");
}

TEST_F(Http, GetGivesTheBodyStatusAndProgress) {
    const std::string payload(100000, 'x');
    server.server().Get("/file", [&](const httplib::Request&, httplib::Response& response) {
        response.set_content(payload, "application/octet-stream");
    });
    server.Start();
    CurlHttpClient client;
    auto transfer = client.Get(server.Base() + "/file");
    // Starting a request does not finish it: until the client is pumped, the transfer is not done
    // and counts as in flight.
    EXPECT_FALSE(transfer->done());
    EXPECT_EQ(client.InFlight(), 1);
    ASSERT_TRUE(PumpUntilDone(client, *transfer));
    EXPECT_FALSE(transfer->error()) << transfer->errorText();
    EXPECT_EQ(transfer->status(), 200);
    EXPECT_EQ(transfer->text(), payload);
    EXPECT_EQ(transfer->bytes(), payload.size());
    EXPECT_EQ(transfer->progress().received, payload.size());
    // The server announces the length of this body, so the total is known and must match what was
    // received.
    EXPECT_EQ(transfer->progress().total, payload.size());
    EXPECT_EQ(client.InFlight(), 0);
}

TEST_F(Http, EveryStatusButTwoHundredFailsWithTheStatusLineAndKeepsTheBody) {
    server.server().Get(R"(/status/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
        response.status = std::stoi(request.matches[1]);
        // An answer without a body may not have one, or the connection's next answer is misread.
        if (response.status != 204 && response.status != 304)
            response.set_content("answer " + request.matches[1].str(), "text/plain");
    });
    server.Start();
    CurlHttpClient client;
    // Success means exactly 200. 201 and 204 are errors here although HTTP counts them as
    // successes, and the error text is the status line as it was received.
    const struct {
        int status;
        bool error;
        const char* errorText;
    } cases[] = {
        {404, true, "HTTP/1.1 404 Not Found"},
        {400, true, "HTTP/1.1 400 Bad Request"},
        {500, true, "HTTP/1.1 500 Internal Server Error"},
        {503, true, "HTTP/1.1 503 Service Unavailable"},
        {200, false, ""},
        {204, true, "HTTP/1.1 204 No Content"},
        {201, true, "HTTP/1.1 201 Created"},
        {304, true, "HTTP/1.1 304 Not Modified"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        auto transfer = client.Get(server.Base() + "/status/" + std::to_string(c.status));
        ASSERT_TRUE(PumpUntilDone(client, *transfer));
        EXPECT_EQ(transfer->error(), c.error);
        EXPECT_EQ(transfer->status(), c.status);
        EXPECT_EQ(transfer->errorText(), c.errorText);
        if (c.status != 204 && c.status != 304) {
            EXPECT_EQ(transfer->text(), "answer " + std::to_string(c.status));
        }
    }
}

TEST_F(Http, RedirectsAreNotFollowed) {
    int followed = 0;
    server.server().Get("/old", [](const httplib::Request&, httplib::Response& response) {
        response.set_redirect("/new");
        // The redirect carries a page of its own, so the text shows whether the client kept this
        // answer or fetched the target.
        response.set_content("<html>moved</html>", "text/html");
    });
    server.server().Get("/new", [&](const httplib::Request&, httplib::Response& response) {
        ++followed;
        response.set_content("the new place", "text/plain");
    });
    // 307 asks for the same method and body again, so following it would send a POST to /new. The
    // counter sits in the GET handler and would miss that; the check of the POST's status line
    // catches it.
    server.server().Post("/old", [](const httplib::Request&, httplib::Response& response) {
        response.set_redirect("/new", 307);
    });
    server.Start();
    CurlHttpClient client;
    // Both transfers start before either is pumped, so they run side by side, and pumping for the
    // first may already finish the second.
    auto get = client.Get(server.Base() + "/old");
    auto post = client.Post(server.Base() + "/old", {{"a", "1"}});
    ASSERT_TRUE(PumpUntilDone(client, *get));
    ASSERT_TRUE(PumpUntilDone(client, *post));
    EXPECT_TRUE(get->error());
    EXPECT_EQ(get->status(), 302);
    EXPECT_EQ(get->errorText(), "HTTP/1.1 302 Found");
    EXPECT_EQ(get->text(), "<html>moved</html>");
    EXPECT_TRUE(post->error());
    EXPECT_EQ(post->errorText(), "HTTP/1.1 307 Temporary Redirect");
    EXPECT_EQ(followed, 0);
}

TEST_F(Http, RefusedConnectionIsAnError) {
    CurlHttpClient client;
    auto transfer = client.Post("http://127.0.0.1:" + std::to_string(testing::ClosedPort()) + "/", {{"a", "1"}});
    ASSERT_TRUE(PumpUntilDone(client, *transfer));
    EXPECT_TRUE(transfer->error());
    // Status 0 stands for no HTTP answer at all.
    EXPECT_EQ(transfer->status(), 0);
    // The first letter is left out so that both "Connect" and "connect" match; the rest of
    // libcurl's message may vary.
    EXPECT_NE(transfer->errorText().find("onnect"), std::string::npos) << transfer->errorText();
}

TEST_F(Http, OnlyHttpAndHttpsAddressesAreFetchedOverTheNetwork) {
    CurlHttpClient client;
    for (std::string url : {"ftp://127.0.0.1/x", "file:///etc/hostname", "gopher://x/", "not an address"}) {
        SCOPED_TRACE(url);
        // The file address must fail as a POST just like the foreign schemes. The check asks for
        // some error text, not for a particular wording.
        auto transfer = client.Post(url, {});
        ASSERT_TRUE(PumpUntilDone(client, *transfer));
        EXPECT_TRUE(transfer->error());
        EXPECT_FALSE(transfer->errorText().empty());
    }
}

TEST_F(Http, SequentialRequestsReuseOneConnection) {
    server.server().Get("/f", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("ok", "text/plain");
    });
    server.server().Post("/", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("ok", "text/plain");
    });
    server.Start();
    CurlHttpClient client;
    // Even rounds POST and odd rounds GET, so the two methods have to share the kept-alive
    // connection. Each transfer finishes before the next starts; overlapping ones could need a
    // second connection.
    for (int i = 0; i < 20; ++i) {
        auto transfer = i % 2 ? client.Get(server.Base() + "/f") : client.Post(server.Base() + "/", {{"i", "1"}});
        ASSERT_TRUE(PumpUntilDone(client, *transfer));
        ASSERT_FALSE(transfer->error()) << transfer->errorText();
    }
    EXPECT_EQ(client.ConnectionsOpened(), 1u);
}

TEST_F(Http, ConnectToMapsAHostNameToTheLoopbackPort) {
    std::mutex mutex;
    std::string host;
    server.server().Get("/x", [&](const httplib::Request& request, httplib::Response& response) {
        std::lock_guard lock(mutex);
        host = request.get_header_value("Host");
        response.set_content("mapped", "text/plain");
    });
    server.Start();
    CurlHttpSettings settings;
    // The entry has curl's form host:port:connect-host:connect-port. Port 80 matches because the
    // http address below names no port. The .invalid domain is reserved and does not resolve, so
    // an answer can come only through the mapping.
    settings.connectTo = {"zeko-demo.invalid:80:127.0.0.1:" + std::to_string(server.port())};
    CurlHttpClient client(settings);
    auto transfer = client.Get("http://zeko-demo.invalid/x");
    ASSERT_TRUE(PumpUntilDone(client, *transfer));
    EXPECT_FALSE(transfer->error()) << transfer->errorText();
    EXPECT_EQ(transfer->text(), "mapped");
    std::lock_guard lock(mutex);
    // The mapping changes where the connection goes, not what is asked for: the Host header keeps
    // the name from the address.
    EXPECT_EQ(host, "zeko-demo.invalid");
}

TEST_F(Http, BodiesBeyondTheLimitFailInsteadOfFillingMemory) {
    server.server().Get("/big", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(std::string(5000, 'b'), "text/plain");
    });
    server.Start();
    CurlHttpSettings settings;
    settings.maxBodyBytes = 1000;
    CurlHttpClient client(settings);
    auto transfer = client.Get(server.Base() + "/big");
    ASSERT_TRUE(PumpUntilDone(client, *transfer));
    EXPECT_TRUE(transfer->error());
    // The text names the limit of 1000, not the 5000 bytes that the server offers.
    EXPECT_EQ(transfer->errorText(), "answer larger than 1000 bytes");
}

TEST_F(Http, CancelledTransfersNeverFinish) {
    server.server().Get("/slow", [](const httplib::Request&, httplib::Response& response) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        response.set_content("late", "text/plain");
    });
    server.Start();
    CurlHttpClient client;
    auto first = client.Get(server.Base() + "/slow");
    auto second = client.Post(server.Base() + "/slow", {});
    auto local = client.Get("file:///etc/hostname");
    // A local file request counts as in flight like the two network ones, which gives the 3 below,
    // and it can be cancelled before it completes.
    EXPECT_EQ(client.InFlight(), 3);
    first->Cancel();
    EXPECT_TRUE(first->cancelled());
    // The count drops as soon as one transfer is cancelled, without a pump in between.
    EXPECT_EQ(client.InFlight(), 2);
    client.CancelAll();
    EXPECT_EQ(client.InFlight(), 0);
    // Longer than the handler's 300 ms, so a late answer has time to arrive and would show up as a
    // finished transfer.
    testing::PumpFor(client, std::chrono::milliseconds(500));
    for (const auto& transfer : {first, second, local}) {
        EXPECT_TRUE(transfer->cancelled());
        EXPECT_FALSE(transfer->done());
    }
    // The client still works after a cancel.
    auto again = client.Get(server.Base() + "/slow");
    ASSERT_TRUE(PumpUntilDone(client, *again));
    EXPECT_EQ(again->text(), "late");
}

TEST_F(Http, WaitingForActivityReturnsAtOnceWhenATransferFinishedWhileAnotherStarted) {
    std::atomic<bool> release{false};
    server.server().Get("/quick", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("quick", "text/plain");
    });
    server.server().Get("/slow", [&](const httplib::Request&, httplib::Response& response) {
        // Unless released, this holds the answer for about 500 x 10 ms = 5 s. That is longer than
        // the 4 s wait below, so the slow answer cannot be what ends that wait.
        for (int i = 0; i < 500 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        response.set_content("slow", "text/plain");
    });
    server.Start();
    CurlHttpClient client;
    // A kept-alive connection, so the next request goes out as it starts.
    ASSERT_TRUE(PumpUntilDone(client, *client.Get(server.Base() + "/quick")));
    auto quick = client.Get(server.Base() + "/quick");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // its answer is waiting on the socket
    // Starting another transfer lets curl read that answer and finish the first one; only the
    // slow one is left on the sockets, and it answers once released.
    auto slow = client.Get(server.Base() + "/slow");
    const auto start = std::chrono::steady_clock::now();
    client.WaitForActivity(std::chrono::milliseconds(4000));
    const auto waited = std::chrono::steady_clock::now() - start;
    release = true;
    // Waiting on the sockets alone would last the full 4000 ms, because the slow answer is still
    // held back. A short wait shows that the client noticed the transfer that had already
    // finished.
    EXPECT_LT(waited, std::chrono::milliseconds(1000));
    // The quick transfer is checked after this pump, which hands its result over; the wait alone
    // is not expected to do so.
    client.Pump();
    EXPECT_TRUE(quick->done());
    EXPECT_EQ(quick->text(), "quick");
    ASSERT_TRUE(PumpUntilDone(client, *slow));
}

}  // namespace
}  // namespace zeko
