// The app's own home screen drawn offscreen at 1080x1920 by the software renderer: the scene put
// together by scene assembly, synchronised from the in-process demo server with a simulated clock
// until the app is ready and idle, as `zeko-guide --demo --headless --simulated-clock` does.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/demo_server.h"
#include "app/driver.h"
#include "app/platform_frontend.h"
#include "app/scene_assembly.h"
#include "app/settings.h"
#include "engine/clock.h"
#include "engine/draw_list.h"
#include "engine/scene.h"
#include "platform/http/curl_http_client.h"
#include "platform/platform_app.h"

namespace {

using namespace zeko;
using namespace zeko::app;

constexpr int kWidth = 1080, kHeight = 1920;
constexpr auto kSyncLimit = std::chrono::seconds(120);

const std::filesystem::path kWorkDir = ZEKO_BENCH_WORK_DIR;

// What a headless demo run holds, in the order the app makes it, so that it goes the other way
// round: the scene before the components, the HTTP client and the platform it uses.
struct HomeApp {
    std::unique_ptr<platform::PlatformApp> platform;
    std::unique_ptr<DemoServer> server;
    std::unique_ptr<CurlHttpClient> http;
    std::unique_ptr<SceneAssembly> assembly;
    std::unique_ptr<Scene> scene;
    SimulatedClock clock;
    std::unique_ptr<PlatformFrontend> frontend;
    std::unique_ptr<Driver> driver;

    ~HomeApp() {
        if (scene) scene->Quit();
    }
};

HomeApp* g_home = nullptr;

// A fresh store below the work folder, so every run is a first start that synchronises the demo
// exhibition and ends on the home screen.
Result<void> Start(HomeApp& home) {
    std::error_code ec;
    std::filesystem::remove_all(kWorkDir / "store", ec);
    SettingsLayer folders;
    folders.origin = "the benchmark";
    folders.dataDir = kWorkDir / "store" / "data";
    folders.cacheDir = kWorkDir / "store" / "cache";
    auto settings = ResolveSettings({DemoSettingsLayer(), folders}, ProcessEnvironment());
    if (!settings) return Error{settings.error()};
    for (const auto& dir : {settings->dataDir, settings->cacheDir}) {
        std::filesystem::create_directories(dir, ec);
        if (ec) return Error{"cannot create " + dir.string() + ": " + ec.message()};
    }

    platform::PlatformOptions options;
    options.display = platform::Display::Headless;
    options.width = kWidth;
    options.height = kHeight;
    options.assetsFolder = AssetsDir().string();
    auto platform = platform::PlatformApp::Create(options);
    if (!platform) return Error{"cannot start the platform: " + platform.error()};
    home.platform = std::move(*platform);

    auto server = DemoServer::Start(settings->pathToken);
    if (!server) return Error{server.error()};
    home.server = std::move(*server);
    CurlHttpSettings http;
    http.connectTo.push_back(home.server->ConnectTo());
    home.http = std::make_unique<CurlHttpClient>(http);

    home.scene = std::make_unique<Scene>(home.platform->services());
    Scene& scene = *home.scene;
    home.platform->ApplyScreen(scene.screen());
    scene.application().persistentDataPath = settings->dataDir.string();
    scene.application().temporaryCachePath = settings->cacheDir.string();
    auto assembly = SceneAssembly::Assemble(scene, *settings, AssetsDir(), home.http.get());
    if (!assembly) return Error{assembly.error()};
    home.assembly = std::move(*assembly);
    if (!home.assembly->ready()) return Error{"nothing in this build reports ready"};

    home.frontend = std::make_unique<PlatformFrontend>(*home.platform, false);
    home.driver = std::make_unique<Driver>(scene, *home.frontend, home.clock, DriverHooks{home.assembly->ready(), home.http.get()},
                                           std::chrono::steady_clock::now() + kSyncLimit, "the benchmark's sync limit");
    if (auto r = home.driver->RunUntil(UntilCondition::Ready); !r) return r;
    if (auto r = home.driver->RunUntil(UntilCondition::Idle); !r) return r;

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
    HomeApp home;
    if (auto r = Start(home); !r) {
        std::cerr << "zeko_bench_home: " << r.error() << "\n";
        return 1;
    }
    g_home = &home;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
