#include "engine/frame_pacer.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine_test.h"
#include "recorder.h"

namespace zeko {
namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;
using test::Recorder;

// Transfers that finish a set time after they start, as on a fast network: Pump finishes the ones
// that are due, and WaitForActivity sleeps until the next one is (as curl sleeps on its sockets).
class TimedHttp final : public HttpClient {
public:
    explicit TimedHttp(SteadyClock::duration each) : m_each(each) {}

    HttpTransferPtr Post(const std::string& url, const FormFields&) override { return Add(url); }
    HttpTransferPtr Get(const std::string& url) override { return Add(url); }
    HttpTransferPtr Download(const std::string& url, const std::string&) override { return Add(url); }
    void CancelAll() override {
        for (auto& p : m_pending) p.transfer->Cancel();
        m_pending.clear();
    }
    void Pump() override {
        ++pumps;
        const auto now = SteadyClock::now();
        std::erase_if(m_pending, [now](const Pending& p) {
            if (p.due > now) return false;
            p.transfer->Finish({});
            return true;
        });
    }
    void WaitForActivity(std::chrono::milliseconds limit) override {
        if (m_pending.empty()) return;
        auto until = SteadyClock::now() + limit;
        for (const auto& p : m_pending) until = std::min(until, p.due);
        std::this_thread::sleep_until(until);
    }
    int InFlight() const override { return int(m_pending.size()); }

    int pumps = 0;

private:
    struct Pending {
        HttpTransferPtr transfer;
        SteadyClock::time_point due;
    };
    HttpTransferPtr Add(const std::string& url) {
        auto transfer = std::make_shared<HttpTransfer>(url);
        m_pending.push_back({transfer, SteadyClock::now() + m_each});
        return transfer;
    }

    SteadyClock::duration m_each;
    std::vector<Pending> m_pending;
};

class EngineFramePacer : public test::EngineTest {
protected:
    EngineFramePacer() : owner(*Add("Owner").AddComponent<Recorder>(journal, "owner")) {
        // Long frames, so that the checks below do not depend on the machine's speed.
        scene->application().targetFrameRate = 10;
    }

    void Frame(FramePacer& pacer, HttpClient& http) {
        http.Pump();
        scene->Frame(pacer.BeginFrame(scene->application().targetFrameRate));
        pacer.EndFrame(scene->application().targetFrameRate);
    }

    std::vector<std::string> journal;
    Recorder& owner;
};

TEST_F(EngineFramePacer, SequentialTransfersGoOnWithinARealClockFrameInTheFrameOrder) {
    RealClock clock;
    TimedHttp http(2ms);
    FramePacer pacer(clock, scene->tasks(), &http);
    int finished = 0;
    auto chain = [&]() -> Task<> {
        for (int i = 0; i < 5; ++i) {
            (void)co_await http.Get("file " + std::to_string(i));
            owner.Note("resumed");
            ++finished;
        }
    };
    owner.StartTask(chain());
    Frame(pacer, http);
    Frame(pacer, http);
    EXPECT_EQ(finished, 5);  // one frame per file would take five
    // Every resumption has its place in its frame: after the updates, before the late updates.
    bool inTaskPhase = false;
    for (const auto& entry : journal) {
        if (entry == "owner.Update") inTaskPhase = true;
        if (entry == "owner.LateUpdate") inTaskPhase = false;
        if (entry == "owner.resumed") {
            EXPECT_TRUE(inTaskPhase);
        }
    }
}

TEST_F(EngineFramePacer, TheRestOfARealClockFrameMovesTransfersAlong) {
    RealClock clock;
    TimedHttp http(30ms);
    FramePacer pacer(clock, scene->tasks(), &http);
    // Nothing waits for it, so no resume pass pumps it: only the frame's remaining time does.
    auto transfer = http.Get("picture");
    const auto start = SteadyClock::now();
    Frame(pacer, http);
    EXPECT_TRUE(transfer->done());
    EXPECT_GE(SteadyClock::now() - start, 90ms);  // the frame still lasts its period
}

TEST_F(EngineFramePacer, SimulatedFramesDoNotPumpAfterTheirWork) {
    SimulatedClock clock;
    TimedHttp http(1h);
    FramePacer pacer(clock, scene->tasks(), &http);
    auto transfer = http.Get("picture");
    EXPECT_EQ(pacer.BeginFrame(10), SimulatedClock::kStep);
    pacer.EndFrame(10);
    EXPECT_EQ(http.pumps, 0);
    EXPECT_FALSE(transfer->done());
}

} // namespace
} // namespace zeko
