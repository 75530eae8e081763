// The group screen's result list with a search answer of 10,000 hits: the frame that parses the
// answer and shows its first elements, and a scrolling frame that recycles one element, each
// beside the baseline of the same scene's frame with no list at work.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench/multiroom/group_scene.h"
#include "engine/http.h"

namespace zeko::bench {
namespace {

constexpr int kHits = 10'000;

std::string Answer() {
    std::string body;
    for (int i = 0; i < kHits; ++i) {
        const std::string id = "T" + std::to_string(i);
        body += id + "{" + id + "{Beitrag " + id + " mit einem Titel von üblicher Länge{Kunsthalle Wendelstadt{thumb.jpg{271{480{{{{{" + (i % 2 ? "Search_Target" : "Search_Text") + "{2026-03-05 18:30:00}";
    }
    return body + "|||";
}

// The search list's scene: every hit shows the same demo thumbnail, decoded from its file as each
// element is made.
struct SearchScene : GroupScene {
    SearchScene() : GroupScene(Folder()) {
        std::filesystem::copy_file(ZEKO_BENCH_THUMBNAIL, Folder() / "g/thumb.jpg", std::filesystem::copy_options::overwrite_existing);
        panel->OpenSearchPanel();
        body = Answer();
        Frame();
    }
    static std::filesystem::path Folder() { return std::filesystem::temp_directory_path() / "zeko_bench_multiroom"; }
    // The frame in which the answer arrives: it is parsed and the first elements are made.
    void Fill() {
        auto transfer = std::make_shared<HttpTransfer>("bench");
        transfer->Finish({false, 200, "", body, body.size()});
        Element* content = panel->ResultLists[1].rectPanelContent;
        for (int i = content->ChildCount() - 1; i >= 0; --i) scene->DestroyImmediate(content->GetChild(i));
        content->rt.anchoredPosition = {0, 0};
        panel->ResultLists[1] = WindowedListSlot{content, panel->ResultLists[1].HandleScroll, 0, -1, 0, 0, false, false, true, 0};
        auto handle = panel->StartTask(panel->WaitForRequestSEARCHList(transfer, 1));
        scene->Frame(1.0f / 60);
    }
    Element* Content() const { return panel->ResultLists[1].rectPanelContent; }

    std::string body;
};

SearchScene& Shared() {
    static SearchScene s;
    return s;
}

void BM_Baseline_FrameWithoutList(benchmark::State& state) {
    SearchScene& g = Shared();
    g.panel->CloseSearchPanel();
    for (auto _ : state) g.scene->Frame(1.0f / 60);
    g.panel->OpenSearchPanel();
}
BENCHMARK(BM_Baseline_FrameWithoutList)->Unit(benchmark::kMicrosecond);

// Target: within 30 ms.
void BM_TenThousandHitsParsedAndShown(benchmark::State& state) {
    SearchScene& g = Shared();
    for (auto _ : state) {
        g.Fill();
        if (g.Content()->ChildCount() != 12 || g.panel->ResultLists[1].intResultCount != kHits) state.SkipWithError("not filled");
    }
}
BENCHMARK(BM_TenThousandHitsParsedAndShown)->Unit(benchmark::kMillisecond);

// Target: within 1 ms of CPU; 12 live elements throughout.
void BM_ScrollFrameRecyclesOneElement(benchmark::State& state) {
    SearchScene& g = Shared();
    g.Fill();
    for (auto _ : state) {
        // Held at the end of what is made so far: the scrollbar reports its bottom every frame.
        g.Content()->rt.anchoredPosition.y = g.Content()->rt.sizeDelta.y;
        g.scene->Frame(1.0f / 60);
        if (g.Content()->ChildCount() > 12) state.SkipWithError("more than 12 live elements");
        if (g.panel->ResultLists[1].intBootomPosition + 1 >= kHits) {
            state.PauseTiming();
            g.Fill();
            state.ResumeTiming();
        }
    }
    state.counters["bottom"] = g.panel->ResultLists[1].intBootomPosition;
}
BENCHMARK(BM_ScrollFrameRecyclesOneElement)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace zeko::bench
