#pragma once
// Scene assembly: loads the scene files, creates the controllers and device components, gives
// them their settings and element references, and tells the driver what they report.
#include <filesystem>
#include <functional>
#include <memory>

#include "app/settings.h"
#include "device/desktop_window_flags_host.h"
#include "engine/dates.h"
#include "engine/http.h"
#include "engine/media_player.h"
#include "engine/result.h"
#include "platform/webview/desktop_web_view.h"
#include "app/camera_scan.h"

namespace zeko {
class ModalWindow;
class PrepareTargetFeatures;
class Scene;
}

namespace zeko::app {

class SceneAssembly {
public:
    // The scene file the app starts from, below the assets folder.
    static constexpr const char* kMainScene = "scene/main.yaml";

    // Fails with every problem of the scene files, or every element a controller lacks. Without a
    // media service the video and sound controls play nothing.
    static Result<std::unique_ptr<SceneAssembly>> Assemble(Scene& scene, const Settings& settings,
                                                           const std::filesystem::path& assetsDir, HttpClient* http,
                                                           MediaService* media = nullptr);

    // The store is complete and its screen is up; null while no controller in this build says so.
    const std::function<bool()>& ready() const { return m_ready; }

private:
    SceneAssembly() = default;
    Result<void> CreateDeviceComponents(Scene& scene);
    // Where the system's controllers are created, given their settings and bound, in the order the
    // scene starts them: the sync controller PrepareTargetFeatures first, which also provides the
    // ready rule.
    Result<void> CreateControllers(Scene& scene, const Settings& settings, HttpClient* http);
    // The date search's picker and the quit reset of the ready flags.
    Result<void> CreateCalendar(Scene& scene, PrepareTargetFeatures* sync, ModalWindow* modal);
    // The viewer's web view and the app's share sheet and share component.
    Result<void> CreateViewerPlatform(Scene& scene);
    // The video player controller, its seek controls and the sound playback (media/).
    Result<void> CreateMediaControllers(Scene& scene, const Settings& settings, HttpClient* http, MediaService* media);

    DesktopWindowFlagsHost m_windowFlags;
    std::unique_ptr<platform::DesktopWebView> m_webView;
    std::unique_ptr<CameraScan> m_scan;
    std::function<bool()> m_ready;
    std::unique_ptr<DateCulture> m_dates;
};

// Where the app's data files live: $ZEKO_ASSETS_DIR when set, else the source tree's assets/.
std::filesystem::path AssetsDir();

} // namespace zeko::app
