#include "app/scene_assembly.h"

#include <cstdlib>

#include "device/safe_area_fitter.h"
#include "device/simple_rotation_loading.h"
#include "device/status_bar_changer_android.h"
#include "engine/scene.h"
#include "engine/scenefile/binder.h"
#include "engine/scenefile/scene_loader.h"

namespace zeko::app {

std::filesystem::path AssetsDir() {
    if (const char* dir = std::getenv("ZEKO_ASSETS_DIR"); dir && *dir) return dir;
    return ZEKO_DEFAULT_ASSETS_DIR;
}

Result<std::unique_ptr<SceneAssembly>> SceneAssembly::Assemble(Scene& scene, const Settings& settings,
                                                               const std::filesystem::path& assetsDir, HttpClient* http) {
    auto loaded = LoadSceneFile(scene, assetsDir / kMainScene);
    if (!loaded) return Error{"the scene files have problems:\n" + loaded.error()};
    std::unique_ptr<SceneAssembly> assembly(new SceneAssembly());
    if (auto r = assembly->CreateDeviceComponents(scene); !r) return Error{r.error()};
    if (auto r = assembly->CreateControllers(scene, settings, http); !r) return Error{r.error()};
    return assembly;
}

Result<void> SceneAssembly::CreateDeviceComponents(Scene& scene) {
    Binder b(scene.root());
    Element* systems = b.Element("Systems");
    Element* downloadPanel = b.Element("DownloadPanel");
    Element* spinner = b.Element("LoadingSpinner");
    if (auto r = b.Finish("scene assembly"); !r) return r;

    // The sync controller shows the status bar when it is created; the component lives beside it.
    systems->AddComponent<StatusBarChangerAndroid>(m_windowFlags);
    downloadPanel->AddComponent<SafeAreaFitter>();
    auto* rotation = spinner->AddComponent<SimpleRotationLoading>();
    rotation->_mainIcon = spinner;
    rotation->_timeStep = 0.1f;
    rotation->_oneStepAngle = -30;
    return {};
}

Result<void> SceneAssembly::CreateControllers(Scene& scene, const Settings& settings, HttpClient* http) {
    // No controller exists in this build yet; the sync controller comes first here and sets m_ready.
    return {};
}

} // namespace zeko::app
