/*
 * Brings the demo app up inside the caller's DemoApp, each part made after those it is handed:
 * store folders, headless platform, demo server, HTTP client, optional media, then scene,
 * assembly, frontend and driver. A step that fails returns its error at once, and the parts
 * already made stay in the DemoApp for its destructor. The driver then runs until ready and idle,
 * so on success the caller gets an app that has settled.
 */
#include "bench/demo_app/demo_app.h"

#include "app/settings.h"

namespace zeko::benchapp {

Result<void> StartDemoApp(DemoApp& app, Clock& clock, const DemoAppOptions& options) {
    using namespace zeko::app;
    std::error_code ec;
    // A store that does not exist yet is no error for remove_all; the rest of workDir stays.
    std::filesystem::remove_all(options.workDir / "store", ec);
    SettingsLayer folders;
    folders.origin = options.origin;
    folders.dataDir = options.workDir / "store" / "data";
    folders.cacheDir = options.workDir / "store" / "cache";
    auto settings = ResolveSettings({DemoSettingsLayer(), folders}, ProcessEnvironment());
    if (!settings) return Error{settings.error()};
    for (const auto& dir : {settings->dataDir, settings->cacheDir}) {
        std::filesystem::create_directories(dir, ec);
        if (ec) return Error{"cannot create " + dir.string() + ": " + ec.message()};
    }

    platform::PlatformOptions platformOptions;
    platformOptions.display = platform::Display::Headless;
    platformOptions.width = options.width;
    platformOptions.height = options.height;
    platformOptions.assetsFolder = AssetsDir().string();
    auto platform = platform::PlatformApp::Create(platformOptions);
    if (!platform) return Error{"cannot start the platform: " + platform.error()};
    app.platform = std::move(*platform);

    auto server = DemoServer::Start(settings->pathToken);
    if (!server) return Error{server.error()};
    app.server = std::move(*server);
    CurlHttpSettings http;
    // The server must be up before this, as it supplies the entry; the media service below gets
    // the same list.
    http.connectTo.push_back(app.server->ConnectTo());
    app.http = std::make_unique<CurlHttpClient>(http);
    if (options.media) {
        platform::GstMediaSettings mediaSettings;
        mediaSettings.audio = platform::AudioOutput::Silent;
        mediaSettings.connectTo = http.connectTo;
        auto media = platform::GstMediaService::Create(mediaSettings);
        if (!media) return Error{media.error()};
        app.media = std::move(*media);
    }

    app.scene = std::make_unique<Scene>(app.platform->services());
    Scene& scene = *app.scene;
    app.platform->ApplyScreen(scene.screen());
    scene.application().persistentDataPath = settings->dataDir.string();
    scene.application().temporaryCachePath = settings->cacheDir.string();
    // The media pointer is null when options.media is off.
    auto assembly = SceneAssembly::Assemble(scene, *settings, AssetsDir(), app.http.get(), app.media.get());
    if (!assembly) return Error{assembly.error()};
    app.assembly = std::move(*assembly);
    if (!app.assembly->ready()) return Error{"nothing in this build reports ready"};

    app.frontend = std::make_unique<PlatformFrontend>(*app.platform, false);
    // The limit becomes a point in time on the steady clock here, not on `clock`, so the set-up
    // above does not count against it.
    app.driver = std::make_unique<Driver>(scene, *app.frontend, clock, DriverHooks{app.assembly->ready(), app.http.get()},
                                          std::chrono::steady_clock::now() + options.syncLimit,
                                          options.origin + "'s sync limit");
    if (auto r = app.driver->RunUntil(UntilCondition::Ready); !r) return r;
    return app.driver->RunUntil(UntilCondition::Idle);
}

} // namespace zeko::benchapp
