#pragma once
// Scene assembly: loads the scene files, creates the controllers and device components, gives
// them their settings and element references, and tells the driver what they report.
#include <filesystem>
#include <functional>
#include <memory>

#include "app/settings.h"
#include "device/desktop_window_flags_host.h"
#include "engine/http.h"
#include "engine/result.h"
#include "app/camera_scan.h"

namespace zeko {
class Scene;
}

namespace zeko::app {

class SceneAssembly {
public:
    // The scene file the app starts from, below the assets folder.
    static constexpr const char* kMainScene = "scene/main.yaml";

    // Fails with every problem of the scene files, or every element a controller lacks.
    static Result<std::unique_ptr<SceneAssembly>> Assemble(Scene& scene, const Settings& settings,
                                                           const std::filesystem::path& assetsDir, HttpClient* http);

    // The store is complete and its screen is up; null while no controller in this build says so.
    const std::function<bool()>& ready() const { return m_ready; }

private:
    SceneAssembly() = default;
    Result<void> CreateDeviceComponents(Scene& scene);
    // Where the system's controllers are created, given their settings and bound, in the order the
    // scene starts them: the sync controller PrepareTargetFeatures first, which also provides the
    // ready rule.
    Result<void> CreateControllers(Scene& scene, const Settings& settings, HttpClient* http);

    DesktopWindowFlagsHost m_windowFlags;
    std::unique_ptr<CameraScan> m_scan;
    std::function<bool()> m_ready;
};

// Where the app's data files live: $ZEKO_ASSETS_DIR when set, else the source tree's assets/.
std::filesystem::path AssetsDir();

} // namespace zeko::app
