// The camera scan's budgets, on two cores (the process pins itself to two CPUs before it starts):
// recognising a 640 x 480 frame against 200 markers (at most 40 ms) and learning 200 markers (at
// most 2 s, on the recogniser's thread). Each reports its figure against its budget as a ratio.
// The frame loop's share of a running camera is measured on the whole app (bench/camera).
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <sched.h>

#include <cstdlib>
#include <filesystem>

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include "platform/images/sdl_image_codec.h"
#include "platform/recognition/frame_recogniser.h"
#include "platform/recognition/marker_index.h"
#include "platform/recognition/tests/synthetic_frames.h"

namespace {

namespace fs = std::filesystem;
using namespace zeko;
using namespace zeko::recognition;

// Total of demo and clutter markers. Files() asks for as many clutter pictures as the demo set
// leaves open, so 24 demo markers give 200 - 24 = 176.
constexpr int kMarkers = 200;

// 200 marker files: the demo's 24 and cluttered pictures as the rest, as JPEG like the store's.
const std::vector<MarkerFile>& Files() {
    // Built on the first call and kept for the process, so the benchmarks here all work on the
    // same list.
    static std::vector<MarkerFile> files = [] {
        // Static so that the exit handler below can use it without a capture. It is constructed
        // before the handler is registered, so the handler runs before it is destroyed. The
        // process id keeps the folders of parallel runs apart.
        static const fs::path dir = fs::temp_directory_path() / ("zeko-bench-markers-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        std::atexit([] { std::error_code ec; fs::remove_all(dir, ec); });
        std::vector<MarkerFile> out;
        for (const auto& m : test::DemoMarkers()) out.push_back({m.id, test::DemoTargetsFolder() + "/" + m.id + ".jpg"});
        const auto clutter = test::ClutterBackgrounds(kMarkers - int(out.size()), 99);
        for (std::size_t i = 0; i < clutter.size(); ++i) {
            cv::Mat rgba;
            cv::resize(clutter[i], rgba, cv::Size(640, 480));
            // The clutter has one grey channel; four bytes per pixel are needed to match the
            // 32-bit surface made from this buffer.
            cv::cvtColor(rgba, rgba, cv::COLOR_GRAY2RGBA);
            const std::string path = (dir / ("X" + std::to_string(i) + ".jpg")).string();
            // The surface borrows the pixels of rgba and does not copy them, so rgba has to live
            // until the surface is freed. The pitch is in bytes: 640 x 4 = 2560 for a continuous
            // row.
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

// A ratio up to 1 is within the budget: 0.030 s against 0.040 s gives 0.75.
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
    // The mean over the iterations is what counts: three runs taking 4.5 s together give 1.5 s
    // each and a ratio of 0.75.
    Budget(state, total / double(state.iterations()), 2.0);
}
BENCHMARK(BM_LearnMarkers)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_RelearnUnchanged(benchmark::State& state) {
    RecogniserOptions options;
    // Built before the loop and so not timed; each iteration is handed this same index as the
    // earlier one, where BM_LearnMarkers passes null.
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
        // Adds 0 or 1. A frame without a result counts as wrong, just like one with another
        // marker's id.
        right += d && d->id == f.markerId;
    }
    state.counters["right_share"] = double(right) / double(n);
    state.counters["slowest_ms"] = slowest * 1e3;
    // The budget is held against the mean; the slowest frame is reported beside it, as a single
    // outlier hardly moves the mean.
    Budget(state, total / double(n), 0.040);
}
BENCHMARK(BM_RecogniseFrame)->Unit(benchmark::kMillisecond)->Iterations(100)->UseRealTime();

} // namespace

// The affinity is set before anything here starts worker threads, because a new thread inherits
// the mask of the thread that creates it.
int main(int argc, char** argv) {
    // Two cores, as the budgets say.
    cpu_set_t set;
    CPU_ZERO(&set);
    int taken = 0;
    cpu_set_t all;
    sched_getaffinity(0, sizeof all, &all);
    // Picks from the CPUs the process may already use: if it is confined to 4 to 7, it gets 4 and
    // 5, where a fixed choice of 0 and 1 would be refused.
    for (int c = 0; c < CPU_SETSIZE && taken < 2; ++c)
        if (CPU_ISSET(c, &all)) CPU_SET(c, &set), ++taken;
    sched_setaffinity(0, sizeof set, &set);
    cv::setNumThreads(2);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
