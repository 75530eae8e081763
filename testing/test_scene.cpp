/*
 * Sets a scene's screen size and loads its elements from disk or from in-memory YAML, handing the
 * loader's Result back unchecked.
 */
#include "testing/test_scene.h"

#include "engine/scenefile/scene_loader.h"
#include "testing/screen_test_scene.h"

namespace zeko::testscene {

std::filesystem::path AssetsDir() { return ZEKO_TEST_SCENE_ASSETS_DIR; }

void SetScreen(Scene& scene, int width, int height) {
    scene.screen().width = width;
    scene.screen().height = height;
    // The casts avoid a narrowing error inside braces; 1440 by 2560 gives {0, 0, 1440, 2560}.
    scene.screen().safeArea = {0, 0, float(width), float(height)};
}

Result<std::vector<Element*>> LoadScene(Scene& scene, SceneSource source) {
    if (source == SceneSource::AppScene) return LoadSceneFile(scene, AssetsDir() / "scene/main.yaml");
    // Any source other than AppScene lands here.
    return LoadSceneText(scene, screentest::TestSceneYaml(), "screen test scene");
}

} // namespace zeko::testscene
