/*
 * Builds the app in dependency order: settings, content server, platform, HTTP client, scene, its
 * assembly and last the frame driver. Start hands the object out only once the driver has reached
 * Ready and then Idle; a failing step returns its error and the partly built object is destroyed.
 * From then on tests advance the app frame by frame and read the scene's components between
 * frames.
 */
#include "app/tests/group_app.h"

#include "app/demo_server.h"
#include "app/settings.h"
#include "engine/element.h"
#include "multiroom/panel_multi_app.h"
#include "screens/home_page_swiper.h"
#include "screens/modal_window.h"
#include "sync/prepare_target_features.h"

namespace zeko::app {

Result<std::unique_ptr<GroupApp>> GroupApp::Start(GroupAppOptions options) {
    std::unique_ptr<GroupApp> app(new GroupApp());
    app->m_options = std::move(options);
    // The parameter has been moved from, so everything below reads the copy inside the app. That
    // copy and m_simulated live on the heap with the app, so references to them survive the return
    // of the unique_ptr.
    const GroupAppOptions& o = app->m_options;
    Clock& clock = o.clock ? *o.clock : app->m_simulated;

    SettingsLayer layer;
    layer.origin = "the group test";
    layer.group = o.group;
    layer.dataDir = o.dataDir / "data";
    layer.cacheDir = o.dataDir / "cache";
    auto settings = ResolveSettings({DemoSettingsLayer(), layer}, ProcessEnvironment());
    if (!settings) return Error{settings.error()};
    std::error_code ec;
    for (const auto& dir : {settings->dataDir, settings->cacheDir}) std::filesystem::create_directories(dir, ec);

    server::ServerOptions serverOptions;
    serverOptions.pathToken = settings->pathToken;
    serverOptions.logRequests = false;
    auto server = server::StartOnLoopback(o.contentDir, std::move(serverOptions));
    if (!server) return Error{"cannot start the server: " + server.error()};
    app->m_server = std::move(*server);

    platform::PlatformOptions platformOptions;
    platformOptions.display = platform::Display::Headless;
    platformOptions.assetsFolder = AssetsDir().string();
    auto platform = platform::PlatformApp::Create(platformOptions);
    if (!platform) return Error{"cannot start the platform: " + platform.error()};
    app->m_platform = std::move(*platform);

    CurlHttpSettings http;
    http.connectTo.push_back(std::string(kDemoHost) + ":80:127.0.0.1:" + std::to_string(app->m_server->Port()));
    app->m_http = std::make_unique<CurlHttpClient>(http);

    app->m_scene = std::make_unique<Scene>(app->m_platform->services());
    Scene& scene = *app->m_scene;
    app->m_platform->ApplyScreen(scene.screen());
    // Set before Assemble, so that whatever it builds already finds both folders.
    scene.application().persistentDataPath = settings->dataDir.string();
    scene.application().temporaryCachePath = settings->cacheDir.string();
    auto assembly = SceneAssembly::Assemble(scene, *settings, AssetsDir(), app->m_http.get());
    if (!assembly) return Error{assembly.error()};
    app->m_assembly = std::move(*assembly);
    Element* systems = scene.Find("Systems");
    // Borrowed pointers into the scene, not to be used once m_scene is reset.
    app->m_sync = systems->GetComponent<PrepareTargetFeatures>();
    app->m_modal = systems->GetComponent<ModalWindow>();
    app->m_panel = systems->GetComponent<PanelMultiApp>();

    app->m_frontend = std::make_unique<PlatformFrontend>(*app->m_platform, false);
    // The 60 seconds are real time, even when the driver steps the simulated clock.
    app->m_driver = std::make_unique<Driver>(scene, *app->m_frontend, clock, DriverHooks{app->m_assembly->ready(), app->m_http.get()},
                                             std::chrono::steady_clock::now() + std::chrono::seconds(60), "the group test's limit");
    if (auto ready = app->m_driver->RunUntil(UntilCondition::Ready); !ready) return Error{ready.error()};
    if (auto idle = app->m_driver->RunUntil(UntilCondition::Idle); !idle) return Error{idle.error()};
    return app;
}

// Start can fail before the scene or the server exists, and the object is still destroyed, hence
// the two null checks.
GroupApp::~GroupApp() {
    if (m_scene) {
        m_scene->Quit();
        // Tasks hold transfers of the client; they go before it.
        m_scene->tasks().StopAll();
        m_scene.reset();
    }
    if (m_server) m_server->Stop();
}

// At least one frame runs before pred is asked, even if it already holds. A limit of zero returns
// false without a frame.
bool GroupApp::RunUntil(const std::function<bool()>& pred, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        Frame();
        if (pred()) return true;
    }
    return false;
}

// objHPS is null until the pager is made, so it is tested before startReady is read.
bool GroupApp::RoomReady() const {
    return m_sync->ReadyTargets && m_modal->ReadyFilesModalWindows && m_modal->objHPS && m_modal->objHPS->startReady;
}

} // namespace zeko::app
