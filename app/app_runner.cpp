/*
 * Turns a command line into one complete run and its exit code. RunApp first settles whatever
 * depends on user input, then creates the folders, starts the platform, the optional demo server,
 * the HTTP client and the media service, assembles the scene and hands its frames to a Driver.
 * These objects are locals that refer to one another, so the order of their declarations is also,
 * reversed, the order of their teardown. Startup failures end the run with a message on stderr,
 * except for the media service, without which the run goes on.
 */
#include "app/app_runner.h"

#include <iostream>

#include "app/command_line.h"
#include "app/demo_server.h"
#include "app/driver.h"
#include "app/json_writer.h"
#include "app/platform_frontend.h"
#include "app/scene_assembly.h"
#include "app/scene_dump.h"
#include "app/script.h"
#include "app/settings.h"
#include "engine/clock.h"
#include "engine/scene.h"
#include "platform/http/curl_http_client.h"
#include "platform/media/gst_media_service.h"
#include "platform/platform_app.h"

namespace zeko::app {

namespace {

constexpr int kExitFailed = 1;
constexpr int kExitBadInput = 2;
constexpr double kDefaultMaxSeconds = 60;

void Report(const std::string& message) { std::cerr << "zeko-guide: " << message << "\n"; }

// A folder that already exists counts as success, and missing parents are created as well. The
// text in `what` serves the error message alone.
Result<void> CreateFolder(const std::filesystem::path& dir, const char* what) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return Error{std::string("cannot create the ") + what + " " + dir.string() + ": " + ec.message()};
    return {};
}

// Runs until ready (or idle, while nothing reports ready) and keeps a picture of each screen reached.
int RunDemoScreenshots(Driver& driver, Frontend& frontend, Scene& scene, const std::filesystem::path& dir, bool hasReady) {
    // Without a ready hook the Ready condition could not come true and the wait would last until
    // the deadline, so idleness stands in for it.
    auto reached = driver.RunUntil(hasReady ? UntilCondition::Ready : UntilCondition::Idle);
    if (!reached) Report(reached.error() + "; the screenshot shows where it got to");
    if (auto r = CreateFolder(dir, "screenshot folder"); !r) {
        Report(r.error());
        return kExitFailed;
    }
    if (auto r = frontend.SaveScreenshot(scene, dir / "01-start.png"); !r) {
        Report(r.error());
        return kExitFailed;
    }
    std::cout << "zeko-guide: demo screenshots in " << std::filesystem::absolute(dir).string() << "\n";
    return 0;
}

} // namespace

int RunApp(int argc, const char* const* argv) {
    CommandLine commandLine = ParseCommandLine(argc, argv, std::cout, std::cerr);
    // Empty options mean that parsing has already printed its text and decided the exit code, so
    // there is nothing left to report here.
    if (!commandLine.options) return commandLine.exitCode;
    const RunOptions& o = *commandLine.options;

    // Defaults, then the settings file, then `--demo`'s server address, then the flags.
    std::vector<SettingsLayer> layers;
    if (o.settingsFile) {
        auto file = ReadSettingsFile(*o.settingsFile);
        if (!file) {
            Report(file.error());
            return kExitBadInput;
        }
        layers.push_back(std::move(*file));
    }
    if (o.demo) layers.push_back(DemoSettingsLayer());
    layers.push_back(o.flags);
    auto settings = ResolveSettings(layers, ProcessEnvironment());
    if (!settings) {
        Report(settings.error());
        return kExitBadInput;
    }
    // The script is read before the platform starts, so a bad script file ends the run with code 2
    // before a window opens.
    std::vector<ScriptStep> steps;
    if (o.script) {
        auto script = ReadScript(*o.script);
        if (!script) {
            Report(script.error());
            return kExitBadInput;
        }
        steps = std::move(*script);
    }
    // Both folders have to exist before the platform is given the cache folder and the scene is
    // given both paths.
    for (auto [dir, what] : {std::pair{settings->dataDir, "data folder"}, std::pair{settings->cacheDir, "cache folder"}}) {
        if (auto r = CreateFolder(dir, what); !r) {
            Report(r.error());
            return kExitFailed;
        }
    }

    // Asking for demo screenshots implies headless, which also makes links a dry run and sound
    // silent further down.
    const bool headless = o.headless || o.demoScreenshots.has_value();
    // A run with a goal has a wall-clock bound; a plain window stays open until it is closed.
    const bool driven = headless || o.until || o.script || o.screenshot || o.dump || o.maxSeconds;

    platform::PlatformOptions platformOptions;
    platformOptions.display = headless ? platform::Display::Headless : platform::Display::Window;
    // Without --screen the width and height keep the defaults of PlatformOptions.
    if (o.screen) {
        platformOptions.width = o.screen->width;
        platformOptions.height = o.screen->height;
    }
    platformOptions.assetsFolder = AssetsDir().string();
    platformOptions.cacheFolder = settings->cacheDir.string();
    platformOptions.buildVersion = ZEKO_APP_VERSION;
    platformOptions.urls = headless ? platform::UrlOpenMode::DryRun : platform::UrlOpenMode::Launch;
    auto platform = platform::PlatformApp::Create(platformOptions);
    if (!platform) {
        Report("cannot start the platform: " + platform.error());
        return kExitFailed;
    }

    // Declared before the HTTP client, so that the server outlives every transfer to it.
    std::unique_ptr<DemoServer> demoServer;
    CurlHttpSettings httpSettings;
    httpSettings.caFile = settings->caFile;
    if (o.demo) {
        auto started = DemoServer::Start(settings->pathToken);
        if (!started) {
            Report(started.error());
            return kExitFailed;
        }
        demoServer = std::move(*started);
        // The entry holds the server's port, which is known once the server has started. That is
        // why the server comes first and the client is built from the finished settings
        // afterwards.
        httpSettings.connectTo.push_back(demoServer->ConnectTo());
    }
    CurlHttpClient http(httpSettings);
    // Films and sounds: the same CA file and demo host as the HTTP client; silent when headless.
    platform::GstMediaSettings mediaSettings;
    mediaSettings.audio = headless ? platform::AudioOutput::Silent : platform::AudioOutput::Device;
    mediaSettings.caFile = settings->caFile;
    mediaSettings.connectTo = httpSettings.connectTo;
    auto media = platform::GstMediaService::Create(mediaSettings);
    // A failure here is reported but not fatal: the scene is then assembled with a null media
    // service.
    if (!media) Report(media.error() + "; films and sounds will not play");
    // Declared before the scene: the components it creates refer to it until the scene is gone.
    std::unique_ptr<SceneAssembly> assembly;
    Scene scene((*platform)->services());
    (*platform)->ApplyScreen(scene.screen());
    // The paths and the version are set before assembly, so that whatever assembly creates finds
    // them in place.
    scene.application().persistentDataPath = settings->dataDir.string();
    scene.application().temporaryCachePath = settings->cacheDir.string();
    scene.application().version = ZEKO_APP_VERSION;

    auto assembled = SceneAssembly::Assemble(scene, *settings, AssetsDir(), &http, media ? media->get() : nullptr);
    if (!assembled) {
        Report(assembled.error());
        return kExitFailed;
    }
    // `assembled` is declared after the scene and would be destroyed before it. Moving the
    // assembly into the variable declared ahead of the scene is what keeps it alive long enough.
    assembly = std::move(*assembled);

    // The choice of clock affects the frames' time alone. The deadline below is measured on the
    // steady clock either way, so a simulated run is bounded in real time too.
    std::unique_ptr<Clock> clock;
    if (o.simulatedClock) clock = std::make_unique<SimulatedClock>();
    else clock = std::make_unique<RealClock>();
    PlatformFrontend frontend(**platform, !headless);
    // The bound counts from here, so startup time is not part of it. With --max-seconds 1.5 the
    // deadline lies 1.5 s ahead; a plain window gets time_point::max(), which the driver's expiry
    // check does not reach. The cast is needed because a duration in double seconds does not
    // convert implicitly to the clock's integer ticks.
    const double maxSeconds = o.maxSeconds.value_or(kDefaultMaxSeconds);
    const auto deadline = driven ? std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                                           std::chrono::duration<double>(maxSeconds))
                                 : std::chrono::steady_clock::time_point::max();
    Driver driver(scene, frontend, *clock, DriverHooks{assembly->ready(), &http}, deadline,
                  "--max-seconds " + FormatFloat(float(maxSeconds)));

    // This branch is a whole run of its own: it returns before --until, --script, --screenshot and
    // --dump are looked at.
    if (o.demoScreenshots) {
        int code = RunDemoScreenshots(driver, frontend, scene, *o.demoScreenshots, bool(assembly->ready()));
        scene.Quit();
        return code;
    }

    // An explicit --until wins. With --script alone the run is driven, so it waits for idle and
    // then runs the steps; a plain window has no goal and waits for quit. The script is skipped if
    // this wait failed or the app has quit meanwhile.
    Result<void> run = driver.RunUntil(o.until.value_or(driven ? UntilCondition::Idle : UntilCondition::Quit));
    if (run && !driver.quitRequested()) run = driver.RunScript(steps);
    int code = 0;
    if (!run) {
        Report(run.error());
        code = kExitFailed;
    }
    // The stop point's outputs, also after a failure: they show where the run stopped.
    if (o.screenshot) {
        if (auto r = frontend.SaveScreenshot(scene, *o.screenshot); !r) {
            Report(r.error());
            code = kExitFailed;
        }
    }
    if (o.dump) {
        if (auto r = WriteDump(scene, *o.dump); !r) {
            Report(r.error());
            code = kExitFailed;
        }
    }
    // Quitting comes after the screenshot and the dump, so that both are taken from the scene as
    // the run left it.
    scene.Quit();
    return code;
}

} // namespace zeko::app
