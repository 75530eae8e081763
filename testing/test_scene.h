#pragma once
// The one way tests and benchmarks build a headless scene: the app's own scene files (or the
// screens' small inline scene) on services that need no SDL — text measured with fixed metrics,
// built-in pictures as small solid sprites and the size-only picture codec.
//
//   testscene::HeadlessServices services;
//   Scene scene{services.Get()};
//   testscene::SetScreen(scene, 1440, 2560);
//   auto loaded = testscene::LoadScene(scene, testscene::SceneSource::AppScene);
#include <filesystem>
#include <vector>

#include "engine/element.h"
#include "engine/headless_services.h"
#include "engine/result.h"
#include "engine/scene.h"
#include "testing/size_only_codec.h"

namespace zeko::testscene {

enum class SceneSource {
    AppScene,         // assets/scene/main.yaml and the files it includes
    ScreenTestScene,  // the screens' inline scene (screen_test_scene.h)
};

struct HeadlessServices {
    HeadlessTextMeasurer text;
    HeadlessSpriteLibrary sprites;
    SizeOnlyImageCodec codec;
    Services Get(UrlOpener* urls = nullptr) { return Services{&text, &sprites, &codec, urls}; }
};

// The source tree's assets folder.
std::filesystem::path AssetsDir();
// A portrait screen of width × height pixels with the whole screen as its safe area.
void SetScreen(Scene& scene, int width, int height);
Result<std::vector<Element*>> LoadScene(Scene& scene, SceneSource source);

} // namespace zeko::testscene
