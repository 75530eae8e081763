#include <gtest/gtest.h>

#include "engine/frame_pacer.h"
#include "engine/task_scheduler.h"
#include "platform/http/curl_http_client.h"
#include "platform/http/tests/http_fixture.h"

namespace zeko {
namespace {

using namespace std::chrono_literals;
using testing::FileBytes;

// The frame loop of the app, reduced to what transfers need: pump once, then resume the tasks
// (with extra passes for finished transfers, pumped the way the app's frame pacer wires them).
class Frames {
public:
    explicit Frames(CurlHttpClient& client) : m_client(client), m_pacer(m_clock, m_scheduler, &client) {}
    TaskScheduler& scheduler() { return m_scheduler; }
    std::uint64_t frame() const { return m_frame; }
    void Run() {
        ++m_frame;
        m_scheduler.BeginFrame(m_frame, double(m_frame) / 60.0);
        m_client.Pump();
        m_scheduler.ResumeFrame();
    }
    // Runs frames until `done` holds or `limit` frames passed; true when it held.
    bool RunUntil(const std::function<bool()>& done, int limit = 2000) {
        for (int i = 0; i < limit && !done(); ++i) Run();
        return done();
    }

private:
    CurlHttpClient& m_client;
    TaskScheduler m_scheduler;
    SimulatedClock m_clock;
    FramePacer m_pacer;
    std::uint64_t m_frame = 0;
};

struct Seen {
    std::string text;
    bool error = false;
    std::uint64_t frame = 0;
    bool finished = false;
};

Task<> PostAndRead(HttpClient& http, const Frames& frames, std::string url, Seen& seen) {
    // A named form: g++ 12 cannot take a braced list inside a co_await expression.
    const FormFields form = {{"goVelmorARKey02", "26"}};
    auto answer = co_await http.Post(url, form);
    seen.text = answer->text();
    seen.error = answer->error();
    seen.frame = frames.frame();
    seen.finished = true;
}

Task<> DownloadAll(HttpClient& http, std::string base, std::string folder, int count, int& saved) {
    for (int i = 0; i < count; ++i) {
        auto file = co_await http.Download(base + "/f/" + std::to_string(i), folder + "/" + std::to_string(i) + ".jpg");
        if (!file->error()) ++saved;
    }
}

TEST_F(Http, AwaitedPostResumesTheTaskInALaterFrameWithTheAnswer) {
    server.server().Post("/", [](const httplib::Request& request, httplib::Response& response) {
        response.set_content("0{0{" + request.get_param_value("goVelmorARKey02"), "text/plain");
    });
    server.Start();
    CurlHttpClient client;
    Frames frames(client);
    Seen seen;
    frames.scheduler().Start(PostAndRead(client, frames, server.Base() + "/", seen), nullptr);
    EXPECT_FALSE(seen.finished);  // the body ran up to its co_await only
    ASSERT_TRUE(frames.RunUntil([&] { return seen.finished; }));
    EXPECT_FALSE(seen.error);
    EXPECT_EQ(seen.text, "0{0{26");
    EXPECT_GE(seen.frame, 1u);
}

TEST_F(Http, SequentialDownloadsDoNotWaitAFrameEach) {
    server.server().Get(R"(/f/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
        response.set_content("file " + request.matches[1].str(), "image/jpeg");
    });
    server.Start();
    CurlHttpClient client;
    Frames frames(client);
    // A generous budget, so the check below does not depend on the machine's speed.
    frames.scheduler().SetTransferBudget(5.0);
    int saved = 0;
    constexpr int kFiles = 40;
    frames.scheduler().Start(DownloadAll(client, server.Base(), folder.path(), kFiles, saved), nullptr);
    ASSERT_TRUE(frames.RunUntil([&] { return frames.scheduler().Count() == 0; }));
    EXPECT_EQ(saved, kFiles);
    EXPECT_LT(frames.frame(), 5u);  // one frame per file would take 40
    EXPECT_EQ(FileBytes(folder / "39.jpg"), "file 39");
    EXPECT_EQ(client.ConnectionsOpened(), 1u);
}

TEST_F(Http, TaskWaitingOnACancelledTransferIsNotResumed) {
    server.server().Post("/", [](const httplib::Request&, httplib::Response& response) {
        std::this_thread::sleep_for(200ms);
        response.set_content("late", "text/plain");
    });
    server.Start();
    CurlHttpClient client;
    Frames frames(client);
    Seen seen;
    frames.scheduler().Start(PostAndRead(client, frames, server.Base() + "/", seen), nullptr);
    frames.Run();
    client.CancelAll();
    frames.scheduler().SetTransferBudget(0.001);
    const auto end = std::chrono::steady_clock::now() + 400ms;
    while (std::chrono::steady_clock::now() < end) frames.Run();
    EXPECT_FALSE(seen.finished);
    EXPECT_EQ(frames.scheduler().Count(), 1);
    frames.scheduler().StopAll();  // the owner's part: stopping the chain it cancelled
    EXPECT_EQ(frames.scheduler().Count(), 0);
}

}  // namespace
}  // namespace zeko
