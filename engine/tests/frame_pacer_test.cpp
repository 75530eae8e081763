#include "engine/frame_pacer.h"

#include <gtest/gtest.h>

#include "engine_test.h"
#include "recorder.h"
#include "timed_http.h"

namespace zeko {
namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;
using test::Recorder;
using test::TimedHttp;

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
