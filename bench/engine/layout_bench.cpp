// Layout is resolved on read. A full pass walks the tree top-down, one step per element; reading
// every element on its own walks to the root each time.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench_scenes.h"
#include "engine/draw_list.h"
#include "engine/event_system.h"
#include "engine/layout.h"

namespace zeko::bench {
namespace {

void Visit(const Element& e, const ElementLayout& layout, float& sink) {
    const Rect r = layout.ScreenBounds();
    sink += r.x + r.height;
    for (const auto& child : e.children()) Visit(*child, ChildLayout(layout, child->rt), sink);
}

void Collect(Element& e, std::vector<Element*>& out) {
    out.push_back(&e);
    for (const auto& child : e.children()) Collect(*child, out);
}

void BM_LayoutPass10k(benchmark::State& state) {
    auto s = MakeListScene(1000);
    Element& root = s->scene->root();
    for (auto _ : state) {
        float sink = 0;
        Visit(root, LayoutOf(root), sink);
        benchmark::DoNotOptimize(sink);
    }
    state.counters["elements"] = s->elements;
}
BENCHMARK(BM_LayoutPass10k)->Unit(benchmark::kMicrosecond);

void BM_ScreenRectOfEveryElement10k(benchmark::State& state) {
    auto s = MakeListScene(1000);
    std::vector<Element*> all;
    Collect(s->scene->root(), all);
    for (auto _ : state) {
        float sink = 0;
        for (Element* e : all) sink += e->ScreenRect().y;
        benchmark::DoNotOptimize(sink);
    }
    state.counters["elements"] = double(all.size());
}
BENCHMARK(BM_ScreenRectOfEveryElement10k)->Unit(benchmark::kMicrosecond);

void BM_DrawListAllShown10k(benchmark::State& state) {
    auto s = MakeListScene(1000);
    // Every panel shown: the worst case for the walk (the viewports still cull off-screen rows).
    for (const auto& panel : s->scene->root().GetChild(0)->children()) panel->SetActive(true);
    size_t commands = 0;
    for (auto _ : state) {
        auto list = BuildDrawList(*s->scene);
        commands = list.size();
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["commands"] = double(commands);
}
BENCHMARK(BM_DrawListAllShown10k)->Unit(benchmark::kMicrosecond);

void BM_HitTestAllShown10k(benchmark::State& state) {
    auto s = MakeListScene(1000);
    for (const auto& panel : s->scene->root().GetChild(0)->children()) panel->SetActive(true);
    for (auto _ : state) benchmark::DoNotOptimize(s->scene->events().HitTest({540, 1200}));
}
BENCHMARK(BM_HitTestAllShown10k)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace zeko::bench
