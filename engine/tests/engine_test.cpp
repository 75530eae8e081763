/*
 * The fixture builds a scene on headless services and routes the log into two separate lists,
 * errors and everything else, so a test can check that nothing failed. Input helpers queue one
 * event and run one frame, which means that successive calls are handled in successive frames.
 */
#include "engine_test.h"

namespace zeko::test {

EngineTest::EngineTest()
    : m_sink(AddLogSink([this](LogLevel level, std::string_view line) {
          (level == LogLevel::Error ? errors : lines).emplace_back(line);
      })) {
    SetConsoleLog(false);
    Services services;
    services.text = &textMeasurer;
    services.sprites = &sprites;
    scene = std::make_unique<Scene>(services);
    scene->screen().width = 1440;
    scene->screen().height = 2560;
    scene->screen().safeArea = {0, 0, 1440, 2560};
}

EngineTest::~EngineTest() {
    // The scene goes first so that messages from its teardown are still captured. The sink must
    // then be removed before the lists it writes to are destroyed.
    scene.reset();
    RemoveLogSink(m_sink);
    SetConsoleLog(true);
}

Element& EngineTest::Add(const std::string& name, Element* parent, Rect r) {
    Element& under = parent ? *parent : scene->root();
    Element& e = *under.AppendChild(std::make_unique<Element>(name));
    e.rt.anchorMin = e.rt.anchorMax = e.rt.pivot = {0, 0};
    e.rt.anchoredPosition = {r.x, r.y};
    e.rt.sizeDelta = {r.width, r.height};
    return e;
}

void EngineTest::Frames(int count) {
    for (int i = 0; i < count; ++i) scene->Frame(SimulatedClock::kStep);
}

void EngineTest::Press(Vec2 at, bool beginDragNow) {
    scene->input().pointerQueue.push_back({PointerAction::Down, 0, at, beginDragNow});
    Frames(1);
}

void EngineTest::MoveTo(Vec2 at) {
    scene->input().pointerQueue.push_back({PointerAction::Move, 0, at, false});
    Frames(1);
}

void EngineTest::Release(Vec2 at) {
    scene->input().pointerQueue.push_back({PointerAction::Up, 0, at, false});
    Frames(1);
}

} // namespace zeko::test
