// The month page and the colour fades of the date pickers, each beside the engine work it
// cannot do without.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "calendar/calendar_assembly.h"
#include "engine/element.h"
#include "engine/headless_services.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scenefile/scene_loader.h"
#include "engine/ui_graphics.h"
#include "platform/dates/icu_date_culture.h"

namespace zeko::bench {
namespace {

using namespace std::chrono;

// Builds a complete single-date picker without a window. The benchmarks create it before their
// timed loop, so loading the scene and attaching the picker are not measured.
struct PickerScene {
    PickerScene() {
        SetConsoleLog(false);
        Services services;
        services.text = &text;
        services.sprites = &sprites;
        scene = std::make_unique<Scene>(services);
        scene->screen().width = 1080;
        scene->screen().height = 1920;
        if (auto loaded = LoadSceneFile(*scene, std::filesystem::path(ZEKO_CALENDAR_ASSETS_DIR) / "scene/multi/date_pickers.yaml"); !loaded)
            throw std::runtime_error(loaded.error());
        // Today is fixed to 10 March 2026, so results do not change with the day on which the
        // benchmark runs.
        dates = std::move(platform::IcuDateCulture::Create({.namesLocale = "de-DE", .shortDateLocale = "de-DE", .today = [] {
                                                                return 2026y / March / 10d;
                                                            }}).value());
        panel = scene->root().AppendChild(std::make_unique<Element>("Picker"));
        scene->Instantiate(*scene->Template("CalendarBlock"), panel)->SetName("Calendar");
        DayButtonLook look;
        LoadRangeSprites(look, &sprites);
        parts = AttachRangePicker(*scene, *panel, PickerKind::Single, dates.get(), look).value();
    }
    // The scene receives plain pointers to these two services. Members are destroyed in reverse
    // order, so declaring them first keeps them alive longer than the scene.
    HeadlessTextMeasurer text;
    HeadlessSpriteLibrary sprites;
    std::unique_ptr<Scene> scene;
    std::unique_ptr<platform::IcuDateCulture> dates;
    Element* panel = nullptr;
    PickerParts parts;
};

void BM_BuildAndShowMonthPage(benchmark::State& state) {
    PickerScene s;
    for (auto _ : state) s.parts.spawner->Spawn();
    // Read after the loop, so it shows how many buttons the page holds after the last Spawn.
    state.counters["buttons"] = double(s.parts.calenders[0]->CalenderButtons.size());
}
BENCHMARK(BM_BuildAndShowMonthPage)->Unit(benchmark::kMicrosecond);

void BM_Copy42DayTemplates(benchmark::State& state) {
    PickerScene s;
    const Element& prefab = *s.scene->Template("CalenderDayButton");
    Element* row = s.scene->root().AppendChild(std::make_unique<Element>("Row"));
    for (auto _ : state) {
        // Runs from the last child to the first, so a removal does not shift the children still to
        // come. In the first round the row is empty, the index starts at -1 and nothing is
        // destroyed.
        for (int i = row->ChildCount() - 1; i >= 0; --i) s.scene->DestroyImmediate(row->GetChild(i));
        for (int i = 0; i < 42; ++i) s.scene->Instantiate(prefab, row);
    }
}
BENCHMARK(BM_Copy42DayTemplates)->Unit(benchmark::kMicrosecond);

void BM_ShowMonth(benchmark::State& state) {
    PickerScene s;
    // Nothing steps back, so each round moves on from the last and the time is an average over
    // many months.
    for (auto _ : state) s.parts.picker->OnClick_NextCalenderMonth();
}
BENCHMARK(BM_ShowMonth)->Unit(benchmark::kMicrosecond);

// Holds 500 images and 500 texts, 1000 targets in all. Each is allocated on its own, so its
// address stays the same while the vectors grow.
struct Faded {
    std::vector<std::unique_ptr<Image>> images;
    std::vector<std::unique_ptr<Text>> texts;
    Faded() {
        for (int i = 0; i < 500; ++i) {
            images.push_back(std::make_unique<Image>());
            texts.push_back(std::make_unique<Text>());
        }
    }
};

void BM_StepThousandColourTweens(benchmark::State& state) {
    SetConsoleLog(false);
    Faded f;
    UITweenManager manager;
    // Long enough to run through every iteration of the benchmark.
    for (auto& i : f.images) manager.Tween(*i, Color32{255, 0, 0, 255}, nullptr, 1e9f);
    for (auto& t : f.texts) manager.Tween(*t, Color32{0, 0, 255, 255}, nullptr, 1e9f);
    for (auto _ : state) manager.Step(1 / 60.0f);
    // Anything below 1000 here would mean that some tweens ended early and the steps did less work
    // than the name says.
    state.counters["tweens"] = double(manager.items().size());
}
BENCHMARK(BM_StepThousandColourTweens)->Unit(benchmark::kMicrosecond);

void BM_SetThousandColours(benchmark::State& state) {
    Faded f;
    float v = 0;
    for (auto _ : state) {
        // The value changes each round, climbing by 0.001 and starting again at 0 once it has
        // passed 1.
        v = v > 1 ? 0 : v + 0.001f;
        for (auto& i : f.images) i->color = {v, 0, 0, 1};
        for (auto& t : f.texts) t->color = {0, 0, v, 1};
        // Makes the compiler treat the colours as read, or it could drop writes that the next
        // round replaces.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SetThousandColours)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace zeko::bench
