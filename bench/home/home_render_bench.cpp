// The app's own home screen drawn offscreen at 1080x1920 by the software renderer: the scene put
// together by scene assembly, synchronised from the in-process demo server with a simulated clock
// until the app is ready and idle, as `zeko-guide --demo --headless --simulated-clock` does.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>

#include "bench/demo_app/demo_app.h"
#include "engine/clock.h"
#include "engine/draw_list.h"
#include "engine/scene.h"

namespace {

using namespace zeko;
using namespace zeko::app;

constexpr int kWidth = 1080, kHeight = 1920;

const std::filesystem::path kWorkDir = ZEKO_BENCH_WORK_DIR;

// The home screen's app; the clock outlives it (made first in main).
using HomeApp = benchapp::DemoApp;

HomeApp* g_home = nullptr;

// A fresh store below the work folder, so every run is a first start that synchronises the demo
// exhibition and ends on the home screen.
Result<void> Start(HomeApp& home, Clock& clock) {
    if (auto r = benchapp::StartDemoApp(home, clock, {.workDir = kWorkDir}); !r) return r;
    Scene& scene = *home.scene;

    // The frame measured has to be the home screen, not the download layer still over it.
    Element* layer = scene.Find("DownloadPanelMultiApp");
    Element* homePanel = scene.Find("HomePanel");
    if (!homePanel || !homePanel->activeInHierarchy()) return Error{"the home panel is not shown"};
    if (layer && layer->activeInHierarchy()) return Error{"the download layer is still over the home screen"};

    // The first frame draws from cold caches; the ones after it are the steady state measured.
    std::filesystem::path first = kWorkDir / "home-first.png", steady = kWorkDir / "home.png";
    if (auto r = home.frontend->SaveScreenshot(scene, first); !r) return r;
    home.platform->Render(scene);
    if (auto r = home.frontend->SaveScreenshot(scene, steady); !r) return r;
    std::cout << "zeko_bench_home: the frame measured is " << steady.string() << ", the first one " << first.string() << " ("
              << BuildDrawList(scene).size() << " draw commands)\n";
    return {};
}

// The steady state the target is about: the idle home screen drawn again with every picture and
// text already on the renderer. Includes building the draw list, as each frame of the app does.
void BM_HomeFrameWarm(benchmark::State& state) {
    HomeApp& home = *g_home;
    home.platform->Render(*home.scene);
    for (auto _ : state) {
        home.platform->Render(*home.scene);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_HomeFrameWarm)->Unit(benchmark::kMillisecond);

// The first frame after the screen opens: a new renderer, so every picture is uploaded (and
// scaled, keyed, rasterised) again and every text drawn again. Text layouts stay cached, as
// layout has measured them before the first frame in the app too.
void BM_HomeFrameCold(benchmark::State& state) {
    HomeApp& home = *g_home;
    std::vector<DrawCommand> commands = BuildDrawList(*home.scene);
    for (auto _ : state) {
        state.PauseTiming();
        auto canvas = platform::OffscreenCanvas::Create(kWidth, kHeight);
        if (!canvas) {
            state.SkipWithError(canvas.error().c_str());
            break;
        }
        auto renderer = std::make_unique<platform::Renderer>((*canvas)->renderer(), home.platform->text(), &home.platform->sprites());
        state.ResumeTiming();
        renderer->Render(commands, Color::Black());
        benchmark::DoNotOptimize((*canvas)->PixelAt(0, 0));
        state.PauseTiming();
        renderer.reset();
        canvas->reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HomeFrameCold)->Unit(benchmark::kMillisecond);

// The share of the warm frame that is the engine's: walking the scene into a draw list.
void BM_HomeDrawListOnly(benchmark::State& state) {
    HomeApp& home = *g_home;
    for (auto _ : state) benchmark::DoNotOptimize(BuildDrawList(*home.scene));
}
BENCHMARK(BM_HomeDrawListOnly)->Unit(benchmark::kMillisecond);

// Baseline: clearing and flushing an empty frame of the same size on the same canvas.
void BM_EmptyFrameBaseline(benchmark::State& state) {
    HomeApp& home = *g_home;
    const std::vector<DrawCommand> nothing;
    for (auto _ : state) {
        home.platform->Render(nothing, home.scene->screen());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_EmptyFrameBaseline)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    SimulatedClock clock;
    HomeApp home;
    if (auto r = Start(home, clock); !r) {
        std::cerr << "zeko_bench_home: " << r.error() << "\n";
        return 1;
    }
    g_home = &home;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
