// The group screen's top-news pager with ten news, each showing a 960 x 540 JPEG of the demo
// content: the frame that builds the ten pages (every picture decoded from its file, as the pager
// reads them, on the main thread) and a frame of a drag, each beside the baseline of the same
// scene's frame with the pager at rest.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>

#include "bench/multiroom/group_scene.h"
#include "engine/screen.h"
#include "multiroom/page_swiper_multi_app.h"

namespace zeko::bench {
namespace {

constexpr int kNews = PageSwiperMultiApp::kPageSlots;

struct NewsScene : GroupScene {
    NewsScene() : GroupScene(Folder()) {
        StringTable rows;
        for (int n = 1; n <= kNews; ++n) {
            const std::string picture = "News/news-" + std::to_string(n) + ".jpg";
            std::filesystem::create_directories(Folder() / "g/News");
            std::filesystem::copy_file(ZEKO_BENCH_NEWS_PICTURE, Folder() / "g" / picture, std::filesystem::copy_options::overwrite_existing);
            StringRow row(11);
            row[0] = "T" + std::to_string(n);
            row[1] = "271";
            row[3] = picture;
            row[6] = "TOPNEWS";
            row[7] = "Neue Ausstellung: Greta Sommer – Fotografien 1925–1975";
            row[9] = "480";
            rows.push_back(row);
        }
        rows.emplace_back();
        news = scene->Find("TopNewsHolderMultiApp")->AddComponent<PageSwiperMultiApp>();
        if (auto bound = news->Bind(scene->root()); !bound) throw std::runtime_error(bound.error());
        news->ObjPMA = panel;
        news->objPTF = sync;
        sync->ContentControlMultiAll = std::make_shared<const StringTable>(std::move(rows));
        sync->ReadyTargetsMultiApp = true;
        Frame();
        if (news->totalPages != kNews) throw std::runtime_error("the pages were not built");
    }
    static std::filesystem::path Folder() { return std::filesystem::temp_directory_path() / "zeko_bench_top_news"; }
    // The frame in which the group table is ready: the ten pages are built.
    void Build() {
        news->startReady = false;
        Frame();
    }

    PageSwiperMultiApp* news = nullptr;
};

NewsScene& Shared() {
    static NewsScene s;
    return s;
}

void BM_Baseline_FrameWithPagerAtRest(benchmark::State& state) {
    NewsScene& g = Shared();
    for (auto _ : state) g.Frame();
}
BENCHMARK(BM_Baseline_FrameWithPagerAtRest)->Unit(benchmark::kMicrosecond);

// Once per run, when the group screen comes up. Target: within 50 ms, three frames at 60 Hz.
void BM_TenTopNewsPagesBuilt(benchmark::State& state) {
    NewsScene& g = Shared();
    for (auto _ : state) {
        g.Build();
        if (!g.news->startReady || g.news->totalPages != kNews) state.SkipWithError("not built");
    }
}
BENCHMARK(BM_TenTopNewsPagesBuilt)->Unit(benchmark::kMillisecond);

// The strip following the finger. Target: within 1 ms of CPU.
void BM_DragFrame(benchmark::State& state) {
    NewsScene& g = Shared();
    Vec2 at = g.news->element().Find("ImageButtonTopForm1")->ScreenRect().Center();
    g.scene->input().pointerQueue.push_back({PointerAction::Down, 0, at, true});
    g.Frame();
    float step = 4;
    for (auto _ : state) {
        at.x += step;
        step = -step;
        g.scene->input().pointerQueue.push_back({PointerAction::Move, 0, at, false});
        g.Frame();
    }
    g.scene->input().pointerQueue.push_back({PointerAction::Up, 0, at, false});
    g.Frame();
}
BENCHMARK(BM_DragFrame)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace zeko::bench
