#pragma once
// The steps the screens' test fixtures take on a scene: frames, looking up an element by name
// (a missing one fails the test and gives a stand-in, so the test goes on and names every missing
// element) and a tap at an element's middle.
#include <gtest/gtest.h>

#include <string>

#include "engine/clock.h"
#include "engine/element.h"
#include "engine/pointer.h"
#include "engine/scene.h"

namespace zeko::screentest {

inline void Frames(Scene& scene, int count) {
    for (int i = 0; i < count; ++i) scene.Frame(SimulatedClock::kStep);
}

inline Element& FindOrFail(Scene& scene, const std::string& name) {
    Element* e = scene.Find(name);
    if (!e) {
        ADD_FAILURE() << "no element " << name;
        static Element none("none");
        return none;
    }
    return *e;
}

// Pointer down and up at the middle of the element's screen rectangle, then a frame.
inline void Tap(Scene& scene, const std::string& name) {
    const Vec2 at = FindOrFail(scene, name).ScreenRect().Center();
    scene.input().pointerQueue.push_back({PointerAction::Down, 0, at, false});
    scene.input().pointerQueue.push_back({PointerAction::Up, 0, at, false});
    Frames(scene, 1);
}

} // namespace zeko::screentest
