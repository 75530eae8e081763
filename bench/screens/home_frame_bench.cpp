// A frame of the idle home screen on the app's own scene files, headless: every behaviour's
// Update (the main screen's seven checks, the pager, the drag watchers), tasks, layout and the
// draw list, with nothing to do (target ≤ 1 ms CPU). Baseline in the same run: the same scene and
// store without the screen's controllers.
#include <benchmark/benchmark.h>

#include "engine/clock.h"
#include "engine/draw_list.h"
#include "screen_bench_support.h"
#include "screens/check_for_drag.h"

namespace zeko::bench {
namespace {

constexpr StoreShape kDemoSizedRoom{40, 800, 8, 6, 3, 5};

void BM_IdleHomeFrame(benchmark::State& state) {
    std::string error;
    auto b = ScreenBench::Make(SceneSource::AppScene, error);
    if (!b) {
        state.SkipWithError(("the app's scene does not bind: " + error).c_str());
        return;
    }
    b->WriteStore(kDemoSizedRoom);
    b->BuildScreen();
    b->modal->OpenHomePanel();
    for (int i = 0; i < 120; ++i) b->scene->Frame(SimulatedClock::kStep);  // menus and pager settled
    std::size_t commands = 0;
    for (auto _ : state) {
        b->scene->Frame(SimulatedClock::kStep);
        commands += BuildDrawList(*b->scene).size();
    }
    benchmark::DoNotOptimize(commands);
    state.counters["behaviours"] = double(b->scene->behaviours().size());
    state.counters["drawCommands"] = double(BuildDrawList(*b->scene).size());
}
BENCHMARK(BM_IdleHomeFrame)->Unit(benchmark::kMicrosecond);

void BM_IdleSceneFrameWithoutControllersBaseline(benchmark::State& state) {
    std::string error;
    auto b = ScreenBench::Make(SceneSource::AppScene, error);
    if (!b) {
        state.SkipWithError(("the app's scene does not bind: " + error).c_str());
        return;
    }
    b->WriteStore(kDemoSizedRoom);
    b->BuildScreen();
    b->modal->OpenHomePanel();
    for (int i = 0; i < 120; ++i) b->scene->Frame(SimulatedClock::kStep);
    for (Behaviour* behaviour : b->scene->behaviours())
        if (behaviour == b->modal || behaviour == b->pager || dynamic_cast<CheckForDrag*>(behaviour) ||
            behaviour == b->persons)
            behaviour->enabled = false;
    std::size_t commands = 0;
    for (auto _ : state) {
        b->scene->Frame(SimulatedClock::kStep);
        commands += BuildDrawList(*b->scene).size();
    }
    benchmark::DoNotOptimize(commands);
}
BENCHMARK(BM_IdleSceneFrameWithoutControllersBaseline)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace zeko::bench
