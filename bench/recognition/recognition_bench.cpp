// The camera scan's budgets, on two cores (the process pins itself to two CPUs before it starts):
// recognising a 640 x 480 frame against 200 markers (at most 40 ms), learning 200 markers (at most
// 2 s, on the recogniser's thread), and the frame loop's own share of a running camera (at most
// 4 ms of main-thread CPU a frame). Each reports its figure against its budget as a ratio.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <sched.h>
#include <time.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include "engine/element.h"
#include "engine/scene.h"
#include "engine/ui_graphics.h"
#include "platform/camera/camera_source.h"
#include "platform/platform_app.h"
#include "platform/images/sdl_image_codec.h"
#include "platform/recognition/frame_recogniser.h"
#include "platform/recognition/marker_index.h"
#include "platform/recognition/recognition_worker.h"
#include "platform/recognition/tests/synthetic_frames.h"

namespace {

namespace fs = std::filesystem;
using namespace zeko;
using namespace zeko::recognition;

constexpr int kMarkers = 200;

// 200 marker files: the demo's 24 and cluttered pictures as the rest, as JPEG like the store's.
const std::vector<MarkerFile>& Files() {
    static std::vector<MarkerFile> files = [] {
        static const fs::path dir = fs::temp_directory_path() / ("zeko-bench-markers-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        std::atexit([] { std::error_code ec; fs::remove_all(dir, ec); });
        std::vector<MarkerFile> out;
        for (const auto& m : test::DemoMarkers()) out.push_back({m.id, test::DemoTargetsFolder() + "/" + m.id + ".jpg"});
        const auto clutter = test::ClutterBackgrounds(kMarkers - int(out.size()), 99);
        for (std::size_t i = 0; i < clutter.size(); ++i) {
            cv::Mat rgba;
            cv::resize(clutter[i], rgba, cv::Size(640, 480));
            cv::cvtColor(rgba, rgba, cv::COLOR_GRAY2RGBA);
            const std::string path = (dir / ("X" + std::to_string(i) + ".jpg")).string();
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data, rgba.cols, rgba.rows, 32, int(rgba.step), SDL_PIXELFORMAT_RGBA32);
            IMG_SaveJPG(s, path.c_str(), 90);
            SDL_FreeSurface(s);
            out.push_back({"X" + std::to_string(i), path});
        }
        return out;
    }();
    return files;
}

platform::SdlImageCodec& Codec() {
    static platform::SdlImageCodec codec;
    return codec;
}

void Budget(benchmark::State& state, double seconds, double budgetSeconds) {
    state.counters["budget_ratio"] = seconds / budgetSeconds;
}

void BM_LearnMarkers(benchmark::State& state) {
    RecogniserOptions options;
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto index = BuildMarkerIndex(Files(), nullptr, Codec(), options);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(index);
    }
    Budget(state, total / double(state.iterations()), 2.0);
}
BENCHMARK(BM_LearnMarkers)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_RelearnUnchanged(benchmark::State& state) {
    RecogniserOptions options;
    auto first = BuildMarkerIndex(Files(), nullptr, Codec(), options);
    for (auto _ : state) benchmark::DoNotOptimize(BuildMarkerIndex(Files(), first.get(), Codec(), options));
}
BENCHMARK(BM_RelearnUnchanged)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RecogniseFrame(benchmark::State& state) {
    RecogniserOptions options;
    static auto index = BuildMarkerIndex(Files(), nullptr, Codec(), options);
    static auto frames = test::FramesWithMarkers(test::DemoMarkers(), test::ClutterBackgrounds(12, 17), 50, 7);
    std::size_t n = 0, right = 0;
    double slowest = 0, total = 0;
    for (auto _ : state) {
        const auto& f = frames[n++ % frames.size()];
        const auto start = std::chrono::steady_clock::now();
        auto d = RecogniseFrame(*index, f.grey, options);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        total += s;
        slowest = std::max(slowest, s);
        right += d && d->id == f.markerId;
    }
    state.counters["right_share"] = double(right) / double(n);
    state.counters["slowest_ms"] = slowest * 1e3;
    Budget(state, total / double(n), 0.040);
}
BENCHMARK(BM_RecogniseFrame)->Unit(benchmark::kMillisecond)->Iterations(100)->UseRealTime();

double ThreadSeconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// What the frame loop does for a running camera (the walk played as a camera, recognised on the
// worker): read the bus, copy the newest picture into the displayed texture, collect the results.
void BM_CameraFrameOnTheMainThread(benchmark::State& state) {
    RecognitionWorker worker(Codec());
    std::vector<MarkerFile> demo(Files().begin(), Files().begin() + 24);
    worker.LearnMarkers(demo);
    worker.WaitForIndex(1, std::chrono::seconds(60));
    camera::CameraSource source(*camera::ParseCameraSetting(std::string("pictures:") + ZEKO_DEMO_WALK_DIR));
    source.onFrame = [&](std::shared_ptr<const Texture> f) { worker.Submit(std::move(f)); };
    if (!source.Start()) {
        state.SkipWithError("the demo walk is missing; build zeko_demo_walk");
        return;
    }
    auto shown = Texture::Create(640, 480);
    std::uint64_t last = 0;
    double slowest = 0;
    int sightings = 0;
    for (auto _ : state) {
        const double start = ThreadSeconds();
        source.Poll();
        if (auto newest = source.Newest(); newest && newest->version != last) {
            last = newest->version;
            shown->rgba = newest->rgba;
            ++shown->version;
        }
        for (const auto& r : worker.TakeResults()) sightings += r.detection.has_value();
        const double cpu = ThreadSeconds() - start;
        slowest = std::max(slowest, cpu);
        state.SetIterationTime(cpu);
        std::this_thread::sleep_for(std::chrono::microseconds(16667));  // the rest of a 60 Hz frame
    }
    state.counters["slowest_ms"] = slowest * 1e3;
    state.counters["frames_shown"] = double(last);
    state.counters["recognised"] = sightings;
    Budget(state, slowest, 0.004);
}
BENCHMARK(BM_CameraFrameOnTheMainThread)->Unit(benchmark::kMicrosecond)->Iterations(300)->UseManualTime();

// Drawing a new camera picture every frame over a 1080 x 1920 headless screen with the software
// renderer (the texture is uploaded again each time, scaled to fill the screen): the renderer's
// share of a frame while the camera runs. A window's hardware renderer does this on the GPU.
void BM_CameraPictureDrawnBySoftware(benchmark::State& state) {
    platform::PlatformOptions options;
    options.assetsFolder = ZEKO_BENCH_ASSETS_DIR;
    auto app = platform::PlatformApp::Create(options);
    if (!app) {
        state.SkipWithError(app.error().c_str());
        return;
    }
    Scene scene(app.value()->services());
    app.value()->ApplyScreen(scene.screen());
    Element* e = scene.root().AppendChild(std::make_unique<Element>("ScanCameraPicture"));
    // A 4:3 picture filling a 9:16 screen: the middle of the picture, as the scan view crops it.
    e->rt.sizeDelta = {1440, 2560};
    auto* raw = e->AddComponent<RawImage>();
    const float share = (1440.0f / 2560.0f) / (640.0f / 480.0f);
    raw->uvRect = {(1 - share) / 2, 0, share, 1};
    auto texture = Texture::Create(640, 480);
    texture->rgba.assign(640 * 480 * 4, 128);
    // As the scan view hands its pictures to the renderer: opaque, in the renderer's byte order.
    texture->order = Texture::Order::Bgra;
    texture->opaque = true;
    raw->texture = texture;
    double slowest = 0;
    for (auto _ : state) {
        texture->rgba[std::size_t(texture->version % 1000) * 4] ^= 0xFF;
        ++texture->version;
        const double start = ThreadSeconds();
        scene.Frame(1.0f / 60);
        app.value()->Render(scene);
        const double cpu = ThreadSeconds() - start;
        slowest = std::max(slowest, cpu);
        state.SetIterationTime(cpu);
    }
    state.counters["slowest_ms"] = slowest * 1e3;
    Budget(state, slowest, 0.004);
}
BENCHMARK(BM_CameraPictureDrawnBySoftware)->Unit(benchmark::kMillisecond)->Iterations(120)->UseManualTime();

} // namespace

int main(int argc, char** argv) {
    // Two cores, as the budgets say.
    cpu_set_t set;
    CPU_ZERO(&set);
    int taken = 0;
    cpu_set_t all;
    sched_getaffinity(0, sizeof all, &all);
    for (int c = 0; c < CPU_SETSIZE && taken < 2; ++c)
        if (CPU_ISSET(c, &all)) CPU_SET(c, &set), ++taken;
    sched_setaffinity(0, sizeof set, &set);
    cv::setNumThreads(2);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
