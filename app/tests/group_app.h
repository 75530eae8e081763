#pragma once
// The whole app on the demo's group 27, headless, against the reference server in the process on
// loopback (its fault injection at hand) with the real HTTP client: what the room tests and the
// room-entry benchmark start.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/driver.h"
#include "app/platform_frontend.h"
#include "app/scene_assembly.h"
#include "engine/clock.h"
#include "engine/result.h"
#include "engine/scene.h"
#include "platform/http/curl_http_client.h"
#include "platform/platform_app.h"
#include "zeko/server/ContentServer.h"

namespace zeko {
class ModalWindow;
class PanelMultiApp;
class PrepareTargetFeatures;
}

namespace zeko::app {

struct GroupAppOptions {
    std::filesystem::path contentDir;  // the demo content
    std::filesystem::path dataDir;     // the store; kept between starts of the same folder
    std::string group = "27";
    Clock* clock = nullptr;            // null: the simulated clock
};

class GroupApp {
public:
    // Starts the server (once per GroupApp) and the app, and runs until the group screen is up.
    static Result<std::unique_ptr<GroupApp>> Start(GroupAppOptions options);
    ~GroupApp();

    Scene& scene() { return *m_scene; }
    PrepareTargetFeatures& sync() { return *m_sync; }
    ModalWindow& modal() { return *m_modal; }
    PanelMultiApp& panel() { return *m_panel; }
    server::ContentServer& server() { return *m_server; }
    Driver& driver() { return *m_driver; }

    void Frame() { m_driver->Frame(); }
    // Runs frames until pred holds (checked after each frame); false after `limit` of real time.
    bool RunUntil(const std::function<bool()>& pred, std::chrono::milliseconds limit = std::chrono::seconds(30));
    // A room's main screen is built and its home pager made.
    bool RoomReady() const;

private:
    GroupApp() = default;

    GroupAppOptions m_options;
    SimulatedClock m_simulated;
    std::unique_ptr<server::ContentServer> m_server;
    std::unique_ptr<platform::PlatformApp> m_platform;
    std::unique_ptr<CurlHttpClient> m_http;
    std::unique_ptr<SceneAssembly> m_assembly;
    std::unique_ptr<Scene> m_scene;
    std::unique_ptr<PlatformFrontend> m_frontend;
    std::unique_ptr<Driver> m_driver;
    PrepareTargetFeatures* m_sync = nullptr;
    ModalWindow* m_modal = nullptr;
    PanelMultiApp* m_panel = nullptr;
};

} // namespace zeko::app
