/*
 * Builds a 1440 by 2560 scene for media tests and steps it by hand, frame by frame. The
 * constructor loads the panel text first, because the player's scene file goes under the
 * VideoPanel found in it, and then hooks the elements to a ModalWindow. Tests queue pointer events
 * and advance simulated time through the helpers.
 */
#include "media/tests/media_scene.h"

#include <cstdlib>
#include <filesystem>

#include "engine/scenefile/scene_loader.h"
#include "engine/ui_controls.h"

namespace zeko::mediatest {
namespace {

std::filesystem::path SourceDir() {
    const char* dir = std::getenv("ZEKO_SOURCE_DIR");
    return dir ? dir : ZEKO_TEST_SOURCE_DIR;
}

// The video panel as the viewer lays it out, around the player's own scene file.
constexpr const char* kPanel = R"(
elements:
  - name: Systems
  - name: ARCamera
    active: false
    stretch: true
    image: {color: "#406080"}
  - name: AllVideoPanel
    stretch: true
    offsetMin: [0, 882]
    offsetMax: [0, -190]
    image: {color: "#000000"}
    children:
      - name: BackVideoPanel
        stretch: true
        offsetMin: [0, 195]
        offsetMax: [0, -83]
        children:
          - name: BlackBackgroundRotationObject
            stretch: true
            image: {color: "#000000", raycastTarget: false}
          - name: VideoPanel
            stretch: true
      - name: FullScreenVideoButton
        active: false
        anchor: bottom-right
        sizeDelta: [110, 110]
        image: {color: "#FFFFFF"}
        button: {}
)";

} // namespace

MediaScene::MediaScene() {
    Services services;
    // The scene gets pointers to these members, which are declared before it and so are destroyed
    // after it.
    services.text = &text;
    services.sprites = &sprites;
    scene = std::make_unique<Scene>(services);
    scene->screen().width = 1440;
    scene->screen().height = 2560;
    auto loaded = LoadSceneText(*scene, kPanel, "media test panel");
    EXPECT_TRUE(loaded) << loaded.error();
    auto player = LoadSceneFile(*scene, SourceDir() / "assets/scene/main/video_player.yaml", scene->Find("VideoPanel"));
    EXPECT_TRUE(player) << player.error();
    modal = E("Systems").AddComponent<ModalWindow>();
    modal->AllVideoPanel = &E("AllVideoPanel");
    modal->ARCamera = &E("ARCamera");
    modal->FullScreenVideoButton = E("FullScreenVideoButton").GetComponent<Button>();
}

Element& MediaScene::E(const std::string& name) {
    Element* e = scene->Find(name);
    if (!e) {
        ADD_FAILURE() << "no element " << name;
        // The failure is recorded, not thrown, so the caller still needs a reference; the static
        // element gives one that stays valid.
        static Element none("none");
        return none;
    }
    return *e;
}

void MediaScene::Frames(int count) {
    for (int i = 0; i < count; ++i) scene->Frame(kFrame);
}

// Rounds to the nearest whole frame: 0.5 s runs 30 frames, and 0.01 s (0.6 of a frame) runs 1.
void MediaScene::RunSeconds(float seconds) { Frames(int(seconds / kFrame + 0.5f)); }

void MediaScene::PressAt(Vec2 screen, bool release) {
    scene->input().pointerQueue.push_back({PointerAction::Down, 0, screen, false});
    // Both events are queued before the one frame runs, so a tap takes a single frame.
    if (release) scene->input().pointerQueue.push_back({PointerAction::Up, 0, screen, false});
    Frames(1);
}

void MediaScene::Tap(const std::string& name) { PressAt(E(name).ScreenRect().Center()); }

} // namespace zeko::mediatest
