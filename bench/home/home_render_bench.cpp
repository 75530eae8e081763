// Drawing the demo's home screen offscreen at 1080x1920 with the software renderer, after a real
// synchronisation from the reference server, against the start screen drawn the same way.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/draw_list.h"
#include "platform/platform_app.h"
#include "sync/tests/app_start.h"
#include "zeko/server/ContentServer.h"

namespace {

using namespace zeko;

struct HomeScreen {
    std::unique_ptr<server::ContentServer> server;
    std::unique_ptr<synctest::AppStart> app;
    std::unique_ptr<platform::PlatformApp> platform;
};

// One synchronised app for all runs; the sync itself is not what is measured.
HomeScreen& Home() {
    static HomeScreen home = [] {
        HomeScreen h;
        auto started = server::StartOnLoopback(ZEKO_DEMO_CONTENT_DIR);
        if (!started) std::abort();
        h.server = std::move(started.value());
        synctest::StartOptions options;
        options.dataDir = (std::filesystem::temp_directory_path() / "zeko-home-render-bench").string();
        std::filesystem::remove_all(options.dataDir);
        options.http.connectTo = {"zeko-test.invalid:80:127.0.0.1:" + std::to_string(h.server->Port())};
        h.app = std::make_unique<synctest::AppStart>(options);
        if (!h.app->RunUntilReady() || !h.app->RunUntilIdle()) std::abort();
        platform::PlatformOptions platformOptions;
        platformOptions.assetsFolder = ZEKO_BENCH_SOURCE_DIR "/assets";
        auto platform = platform::PlatformApp::Create(platformOptions);
        if (!platform) std::abort();
        h.platform = std::move(platform.value());
        return h;
    }();
    return home;
}

void BM_HomeScreenOffscreenFrame(benchmark::State& state) {
    HomeScreen& home = Home();
    Scene& scene = home.app->scene();
    for (auto _ : state) {
        home.platform->Render(BuildDrawList(scene), scene.screen());
    }
}
BENCHMARK(BM_HomeScreenOffscreenFrame)->Unit(benchmark::kMillisecond);

} // namespace
