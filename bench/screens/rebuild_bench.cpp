// The rebuild after sync for a large room: 5,000 targets and 100,000 content records (target
// ≤ 50 ms). Baselines in the same run: listing the feature folders the rebuild must list (the
// file system's share), and the scan of the whole table per target that the grouped pass replaces.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "engine/clock.h"
#include "screen_bench_support.h"
#include "screens/folder_listing.h"

namespace zeko::bench {
namespace {

constexpr StoreShape kLargeRoom{5000, 100000, 10, 6, 3, 8};

// CPU seconds of the whole process (every thread) so far.
double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

ScreenBench* LargeRoom(benchmark::State& state) {
    static std::unique_ptr<ScreenBench> bench = [] {
        std::string error;
        auto b = ScreenBench::Make(SceneSource::ScreenTestScene, error);
        if (b) b->WriteStore(kLargeRoom);
        return b;
    }();
    if (!bench) state.SkipWithError("the test scene does not load");
    return bench.get();
}

void BM_RebuildAfterSync(benchmark::State& state) {
    ScreenBench* b = LargeRoom(state);
    if (!b) return;
    b->sync->ReadyTargets = true;
    double cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        b->ClearListRows();
        b->modal->ReadyFilesModalWindows = false;
        state.ResumeTiming();
        const double before = ProcessCpuSeconds();
        b->scene->Frame(SimulatedClock::kStep);  // check 4 runs the rebuild
        cpu += ProcessCpuSeconds() - before;
    }
    if (!b->modal->ReadyFilesModalWindows || b->modal->WWWVideo.size() != std::size_t(kLargeRoom.targets))
        state.SkipWithError("the rebuild did not run");
    state.counters["targets"] = double(b->sync->TargetsListObj->size());
    state.counters["records"] = double(b->sync->ContentControlAll->size());
    // The work of every thread, which the wall time hides when the machine has idle cores.
    state.counters["cpu_ms_all_threads"] = benchmark::Counter(cpu * 1e3 / double(state.iterations()));
}
BENCHMARK(BM_RebuildAfterSync)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_FeatureFolderListingsBaseline(benchmark::State& state) {
    ScreenBench* b = LargeRoom(state);
    if (!b) return;
    std::size_t names = 0;
    for (auto _ : state) {
        for (const StringRow& row : *b->sync->TargetsListObj) {
            const std::string base = b->RoomRoot() + "targets/" + row[0] + "/";
            names += ListFolderFiles(base + "PreviewImage/").size();
            names += ListFolderFiles(base + "audio/").size();
        }
    }
    benchmark::DoNotOptimize(names);
}
BENCHMARK(BM_FeatureFolderListingsBaseline)->Unit(benchmark::kMillisecond)->MinTime(2);

// What a pass over all records for every target costs on the same table (grouping only).
void BM_ScanPerTargetBaseline(benchmark::State& state) {
    ScreenBench* b = LargeRoom(state);
    if (!b) return;
    std::size_t matched = 0;
    for (auto _ : state) {
        for (const StringRow& target : *b->sync->TargetsListObj)
            for (const StringRow& record : *b->sync->ContentControlAll)
                if (record[0] == target[0] && record[6] != "TARGET") ++matched;
    }
    benchmark::DoNotOptimize(matched);
}
BENCHMARK(BM_ScanPerTargetBaseline)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace zeko::bench
