// The group screen's result list with a search answer of 10,000 hits: the frame that parses the
// answer and shows its first elements, and a scrolling frame that recycles one element, each
// beside the baseline of the same scene's frame with no list at work.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <stdexcept>

#include "engine/element.h"
#include "engine/headless_services.h"
#include "engine/http.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scenefile/scene_loader.h"
#include "multiroom/panel_multi_app.h"
#include "platform/images/sdl_image_codec.h"
#include "sync/prepare_target_features.h"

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

struct GroupScene {
    GroupScene() {
        SetConsoleLog(false);
        // Every hit shows the same demo thumbnail, decoded from its file as each element is made.
        const std::filesystem::path folder = std::filesystem::temp_directory_path() / "zeko_bench_multiroom";
        std::filesystem::create_directories(folder / "g");
        std::filesystem::copy_file(ZEKO_BENCH_THUMBNAIL, folder / "g/thumb.jpg", std::filesystem::copy_options::overwrite_existing);
        scene = std::make_unique<Scene>(Services{&text, &sprites, &codec, nullptr});
        scene->screen().width = 1080;
        scene->screen().height = 1920;
        if (auto loaded = LoadSceneFile(*scene, std::filesystem::path(ZEKO_MULTIROOM_ASSETS_DIR) / "scene/main.yaml"); !loaded)
            throw std::runtime_error(loaded.error());
        Element* systems = scene->Find("Systems");
        SyncSettings settings;
        settings.dataFolder = folder.string();
        sync = systems->AddComponent<PrepareTargetFeatures>(settings);
        sync->enabled = false;
        if (auto bound = sync->Bind(scene->root()); !bound) throw std::runtime_error(bound.error());
        panel = systems->AddComponent<PanelMultiApp>();
        if (auto bound = panel->Bind(scene->root()); !bound) throw std::runtime_error(bound.error());
        panel->Connect(sync);
        panel->urlsaveAndroidMultiRooms = "/g/";
        scene->Find("CanvasDownloadPanel")->SetActive(false);
        panel->OpenSearchPanel();
        body = Answer();
        scene->Frame(1.0f / 60);
    }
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

    HeadlessTextMeasurer text;
    HeadlessSpriteLibrary sprites;
    platform::SdlImageCodec codec;
    std::unique_ptr<Scene> scene;
    PrepareTargetFeatures* sync = nullptr;
    PanelMultiApp* panel = nullptr;
    std::string body;
};

GroupScene& Shared() {
    static GroupScene s;
    return s;
}

void BM_Baseline_FrameWithoutList(benchmark::State& state) {
    GroupScene& g = Shared();
    g.panel->CloseSearchPanel();
    for (auto _ : state) g.scene->Frame(1.0f / 60);
    g.panel->OpenSearchPanel();
}
BENCHMARK(BM_Baseline_FrameWithoutList)->Unit(benchmark::kMicrosecond);

// Target: within 30 ms.
void BM_TenThousandHitsParsedAndShown(benchmark::State& state) {
    GroupScene& g = Shared();
    for (auto _ : state) {
        g.Fill();
        if (g.Content()->ChildCount() != 12 || g.panel->ResultLists[1].intResultCount != kHits) state.SkipWithError("not filled");
    }
}
BENCHMARK(BM_TenThousandHitsParsedAndShown)->Unit(benchmark::kMillisecond);

// Target: within 1 ms of CPU; 12 live elements throughout.
void BM_ScrollFrameRecyclesOneElement(benchmark::State& state) {
    GroupScene& g = Shared();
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
