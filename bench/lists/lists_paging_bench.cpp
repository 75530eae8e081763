// One paging step of the favourites, the person list and a route's stops over 10,000 entries, in
// the app's own scene: the frame in which the window moves by one row (the row made, the one leaving
// destroyed at the frame's end, the scene laid out), down to the end of the list and back up to its start.
// The counter live_rows_max is the most row elements the container held after any step.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <iostream>

#include "bench/screens/screen_bench_support.h"
#include "engine/clock.h"
#include "engine/element.h"

namespace {

using namespace zeko;
using namespace zeko::bench;

constexpr int kEntries = 10000;

struct Lists {
    std::unique_ptr<ScreenBench> screen;
};

Lists& Shared() {
    static Lists lists = [] {
        Lists l;
        std::string error;
        l.screen = ScreenBench::Make(SceneSource::AppScene, error);
        if (!l.screen) {
            std::cerr << "lists bench: " << error << "\n";
            std::exit(1);
        }
        if (auto bound = l.screen->persons->Bind(l.screen->scene->root()); !bound) {
            std::cerr << "lists bench: " << bound.error() << "\n";
            std::exit(1);
        }
        l.screen->WriteStore({.targets = kEntries, .records = kEntries, .routes = 1, .favourites = kEntries});
        // One route through every target, in reverse table order: each stop's row looks its target
        // up across the whole table, the slowest case of a route's row.
        StringTable content = *l.screen->sync->ContentControlAll;
        for (int t = kEntries - 1; t >= 0; --t) {
            const StringRow& target = (*l.screen->sync->ContentControlAll)[std::size_t(t)];
            StringRow member(13);
            member[0] = Field(target, 0);
            member[3] = "R0";
            member[6] = "TARGETSROUTELIST";
            content.push_back(std::move(member));
        }
        l.screen->sync->ContentControlAll = std::make_shared<const StringTable>(std::move(content));
        // Every target is a person too.
        auto persons = std::make_shared<RowList>();
        for (const StringRow& row : *l.screen->sync->ContentControlAll)
            if (Field(row, 6) == "TARGET") persons->push_back(SharedRow(l.screen->sync->ContentControlAll, &row));
        l.screen->sync->ContentControlPerson = persons;
        l.screen->BuildScreen();
        return l;
    }();
    return lists;
}

// Moves the window one row per iteration: at the bottom the handle touches its track's end, at
// the top the content is pulled past the row above the window.
void PageOneRow(benchmark::State& state, Scene& scene, WindowedListSlot& slot, int window) {
    bool down = true;
    int most = 0, deepest = 0;
    for (auto _ : state) {
        if (down && slot.intBootomPosition + 1 >= slot.intResultCount) down = false;
        if (!down && slot.intTopPosition < 0) down = true;
        if (down) {
            // Scrolled to the end: the content up by its height, a measured handle (a fifth of its
            // track) at the track's end.
            slot.rectPanelContent->rt.anchoredPosition.y = slot.tmpYListContentListContent;
            slot.HandleScroll->rt.anchorMin.y = 0;
            slot.HandleScroll->rt.anchorMax.y = 0.2f;
        }
        else slot.rectPanelContent->rt.anchoredPosition.y = slot.floatTopPosition - 1;
        scene.Frame(SimulatedClock::kStep);
        most = std::max(most, slot.rectPanelContent->ChildCount());
        deepest = std::max(deepest, slot.intBootomPosition);
    }
    state.counters["live_rows_max"] = most;
    state.counters["window"] = window;
    state.counters["deepest_row"] = deepest;
    if (deepest + 1 < slot.intResultCount) state.SkipWithError("the window never reached the last row");
}

void BM_FavouritesPagingStep(benchmark::State& state) {
    Lists& l = Shared();
    l.screen->modal->OpenMyFavouritesPanel();
    l.screen->scene->Frame(SimulatedClock::kStep);
    PageOneRow(state, *l.screen->scene, l.screen->modal->slots[2], l.screen->modal->FrameDimensionNum);
}
BENCHMARK(BM_FavouritesPagingStep)->Unit(benchmark::kMicrosecond)->Iterations(2 * kEntries);

void BM_PersonsPagingStep(benchmark::State& state) {
    Lists& l = Shared();
    l.screen->modal->OpenPersonTargetPanel("");
    l.screen->scene->Frame(SimulatedClock::kStep);
    PageOneRow(state, *l.screen->scene, l.screen->persons->slots[0], l.screen->persons->FrameDimensionNum);
}
BENCHMARK(BM_PersonsPagingStep)->Unit(benchmark::kMicrosecond)->Iterations(2 * kEntries);

void BM_RouteStopsPagingStep(benchmark::State& state) {
    Lists& l = Shared();
    l.screen->modal->OpenRoutePanel(nullptr, nullptr, "R0", "");
    l.screen->scene->Frame(SimulatedClock::kStep);
    PageOneRow(state, *l.screen->scene, l.screen->modal->slots[1], l.screen->modal->FrameDimensionNum);
}
BENCHMARK(BM_RouteStopsPagingStep)->Unit(benchmark::kMicrosecond)->Iterations(2 * kEntries);

// Opening the route of 10,000 stops: its rows collected from the whole table, the first window made.
void BM_OpenRoutePanel(benchmark::State& state) {
    Lists& l = Shared();
    for (auto _ : state) {
        l.screen->modal->OpenRoutePanel(nullptr, nullptr, "R0", "");
        l.screen->scene->Frame(SimulatedClock::kStep);
    }
}
BENCHMARK(BM_OpenRoutePanel)->Unit(benchmark::kMicrosecond);

// Choosing a letter over 10,000 persons: the rows filtered with the culture's upper case and the
// first window made.
void BM_PersonsFilterLetter(benchmark::State& state) {
    Lists& l = Shared();
    for (auto _ : state) {
        l.screen->persons->GetPersonList("E");
        l.screen->scene->Frame(SimulatedClock::kStep);
    }
}
BENCHMARK(BM_PersonsFilterLetter)->Unit(benchmark::kMicrosecond);

}  // namespace
