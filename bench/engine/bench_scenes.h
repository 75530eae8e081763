#pragma once
// Scenes shaped like the app's screens, for the engine benchmarks.
#include <memory>

#include "engine/headless_services.h"
#include "engine/scene.h"

namespace zeko::bench {

struct BenchScene {
    HeadlessTextMeasurer text;
    HeadlessSpriteLibrary sprites;
    std::unique_ptr<Scene> scene;
    int elements = 0;
};

// Panels of scrolling lists whose rows hold a picture, texts and buttons: `rows` rows of ten
// elements each, spread over lists of 100 rows, with a scroll rect, scrollbar and fitters per list.
std::unique_ptr<BenchScene> MakeListScene(int rows);

} // namespace zeko::bench
