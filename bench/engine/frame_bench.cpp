// A frame with nothing to do: behaviours update, scroll rects and fitters check their layout,
// tasks wait. This is the floor of every frame the app runs.
#include <benchmark/benchmark.h>

#include "bench_scenes.h"
#include "engine/behaviour.h"
#include "engine/clock.h"

namespace zeko::bench {
namespace {

// A controller-like behaviour: a per-frame check and a long wait.
class Idler : public Behaviour {
public:
    void Start() override {
        StartTask(Blink());
        StartTask(Watch());
    }
    void Update() override {
        if (m_flag) ++m_count;
    }

private:
    Task<> Blink() {
        for (;;) co_await WaitForSeconds(3600);
    }
    Task<> Watch() { co_await WaitUntil([this] { return m_flag; }); }
    bool m_flag = false;
    int m_count = 0;
};

void BM_IdleFrame2000(benchmark::State& state) {
    auto s = MakeListScene(200);
    Element& canvas = *s->scene->root().GetChild(0);
    for (int i = 0; i < 20; ++i) canvas.AddComponent<Idler>();
    s->scene->Frame(SimulatedClock::kStep);
    for (auto _ : state) s->scene->Frame(SimulatedClock::kStep);
    state.counters["elements"] = s->elements;
    state.counters["behaviours"] = double(s->scene->behaviours().size());
}
BENCHMARK(BM_IdleFrame2000)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace zeko::bench
