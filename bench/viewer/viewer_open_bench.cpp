// Opening an exhibit in the app's real scene, from the tap to the first frame that shows it: the
// tap's action (closing what was open, opening the target: password gate, favourites, text and
// PDF rows, feature bar, kebab menu, first panel), then one frame of the app (the per-frame
// checks, layout) drawn offscreen at 1080 × 1920 by the software renderer. Before timing, the
// demo exhibition is synchronised from the in-process demo server as `zeko-guide --demo
// --headless --simulated-clock` does, and every target is opened once, so that picture decoding
// (which belongs off the main thread) and the renderer's first upload are not in the figure.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/demo_server.h"
#include "app/driver.h"
#include "app/platform_frontend.h"
#include "app/scene_assembly.h"
#include "app/settings.h"
#include "engine/clock.h"
#include "engine/element.h"
#include "engine/scene.h"
#include "platform/http/curl_http_client.h"
#include "platform/platform_app.h"
#include "screens/modal_window.h"

namespace {

using namespace zeko;
using namespace zeko::app;

constexpr int kWidth = 1080, kHeight = 1920;
constexpr auto kSyncLimit = std::chrono::seconds(120);
const std::filesystem::path kWorkDir = ZEKO_BENCH_WORK_DIR;
constexpr const char* kFiftyPdfs = "BENCH50";

struct ViewerApp {
    std::unique_ptr<platform::PlatformApp> platform;
    std::unique_ptr<DemoServer> server;
    std::unique_ptr<CurlHttpClient> http;
    std::unique_ptr<SceneAssembly> assembly;
    std::unique_ptr<Scene> scene;
    SimulatedClock clock;
    std::unique_ptr<PlatformFrontend> frontend;
    std::unique_ptr<Driver> driver;
    ModalWindow* modal = nullptr;
    std::vector<std::string> targets;

    ~ViewerApp() {
        if (scene) scene->Quit();
    }
};

ViewerApp* g_app = nullptr;

// A target like the demo's document list, with 50 documents: its row, its records and its media
// entries are added to the tables the main screen built.
void AddFiftyPdfTarget(ModalWindow& modal) {
    const StringTable& targets = *modal.TargetsList;
    std::size_t source = 0;
    while (source < targets.size() && targets[source][0] != "SM09") ++source;
    if (source == targets.size()) return;
    StringTable newTargets = targets;
    StringRow row = targets[source];
    row[0] = kFiftyPdfs;
    newTargets.push_back(row);
    StringTable content = *modal.ContentControlsModal;
    StringRow record(13);
    record[0] = kFiftyPdfs;
    record[6] = "TARGET";
    record[7] = "Fünfzig Dokumente";
    record[12] = "1";
    content.push_back(record);
    for (int n = 1; n <= 50; ++n) {
        StringRow pdf(13);
        pdf[0] = kFiftyPdfs;
        pdf[3] = "targets/SM09/PreviewImage/dokument-" + std::to_string(n) + ".pdf";
        pdf[6] = "PDF";
        pdf[12] = "Dokument " + std::to_string(n) + " der Zunft";
        content.push_back(pdf);
    }
    modal.TargetsList = std::make_shared<const StringTable>(std::move(newTargets));
    modal.ContentControlsModal = std::make_shared<const StringTable>(std::move(content));
    modal.WWWPreviewImage.push_back(modal.WWWPreviewImage[source]);
    modal.WWWPreviewText.push_back(modal.WWWPreviewText[source]);
    for (auto* table : {&modal.WWWAudioImage}) table->push_back(nullptr);
    modal.WWWAudio.emplace_back();
    modal.WWWAudioSumDescriptionText.emplace_back();
    modal.WWWVideo.emplace_back();
    modal.WWWVideoThumbs.emplace_back();
    modal.WWWVideoText.emplace_back();
    modal.WWWVideoTextTITLE.emplace_back();
    modal.WWWPicturesSumDescription.emplace_back();
    modal.WWWGaleryImage.emplace_back();
    modal.TargetsPathContent.push_back(modal.TargetsPathContent[source]);
}

// The tap's action as a home tile runs it, then the app's next frame, drawn.
void OpenAndDraw(ViewerApp& app, const std::string& id) {
    app.modal->strFlagBackButton = "SliderHome";
    app.modal->PlayCategoryTarget(id);
    app.scene->Frame(SimulatedClock::kStep);
    app.platform->Render(*app.scene);
}

Result<void> Start(ViewerApp& app) {
    std::error_code ec;
    std::filesystem::remove_all(kWorkDir / "store", ec);
    SettingsLayer folders;
    folders.origin = "the benchmark";
    folders.dataDir = kWorkDir / "store" / "data";
    folders.cacheDir = kWorkDir / "store" / "cache";
    auto settings = ResolveSettings({DemoSettingsLayer(), folders}, ProcessEnvironment());
    if (!settings) return Error{settings.error()};
    for (const auto& dir : {settings->dataDir, settings->cacheDir}) std::filesystem::create_directories(dir, ec);

    platform::PlatformOptions options;
    options.display = platform::Display::Headless;
    options.width = kWidth;
    options.height = kHeight;
    options.assetsFolder = AssetsDir().string();
    auto platform = platform::PlatformApp::Create(options);
    if (!platform) return Error{"cannot start the platform: " + platform.error()};
    app.platform = std::move(*platform);
    auto server = DemoServer::Start(settings->pathToken);
    if (!server) return Error{server.error()};
    app.server = std::move(*server);
    CurlHttpSettings http;
    http.connectTo.push_back(app.server->ConnectTo());
    app.http = std::make_unique<CurlHttpClient>(http);

    app.scene = std::make_unique<Scene>(app.platform->services());
    Scene& scene = *app.scene;
    app.platform->ApplyScreen(scene.screen());
    scene.application().persistentDataPath = settings->dataDir.string();
    scene.application().temporaryCachePath = settings->cacheDir.string();
    auto assembly = SceneAssembly::Assemble(scene, *settings, AssetsDir(), app.http.get());
    if (!assembly) return Error{assembly.error()};
    app.assembly = std::move(*assembly);
    app.frontend = std::make_unique<PlatformFrontend>(*app.platform, false);
    app.driver = std::make_unique<Driver>(scene, *app.frontend, app.clock, DriverHooks{app.assembly->ready(), app.http.get()},
                                          std::chrono::steady_clock::now() + kSyncLimit, "the benchmark's sync limit");
    if (auto r = app.driver->RunUntil(UntilCondition::Ready); !r) return r;
    if (auto r = app.driver->RunUntil(UntilCondition::Idle); !r) return r;

    app.modal = scene.Find("Systems")->GetComponent<ModalWindow>();
    if (!app.modal) return Error{"no main screen controller"};
    AddFiftyPdfTarget(*app.modal);
    for (const StringRow& row : *app.modal->TargetsList) app.targets.push_back(row[0]);
    // Every target once: pictures decoded, the renderer's copies made.
    for (const std::string& id : app.targets) OpenAndDraw(app, id);
    OpenAndDraw(app, kFiftyPdfs);
    if (auto r = app.frontend->SaveScreenshot(scene, kWorkDir / "fifty-pdfs.png"); !r) return r;
    Element* list = scene.Find("PDFListContent");
    if (!list || list->ChildCount() != 51) return Error{"the 50-document target shows no 50 rows"};
    std::cout << "zeko_bench_viewer: " << app.targets.size() << " targets; the 50-document page is "
              << (kWorkDir / "fifty-pdfs.png").string() << "\n";
    return {};
}

// The slowest of all targets of the demo (and the 50-document one), one open each per iteration.
void BM_OpenEveryTarget(benchmark::State& state) {
    ViewerApp& app = *g_app;
    double worst = 0;
    std::string worstId;
    for (auto _ : state) {
        for (const std::string& id : app.targets) {
            const auto start = std::chrono::steady_clock::now();
            OpenAndDraw(app, id);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            if (ms > worst) {
                worst = ms;
                worstId = id;
            }
        }
    }
    state.counters["targets"] = double(app.targets.size());
    state.counters["worst_ms"] = worst;
    state.SetLabel("worst: " + worstId);
}
BENCHMARK(BM_OpenEveryTarget)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OpenFiftyPdfs(benchmark::State& state) {
    ViewerApp& app = *g_app;
    for (auto _ : state) OpenAndDraw(app, kFiftyPdfs);
}
BENCHMARK(BM_OpenFiftyPdfs)->Unit(benchmark::kMillisecond);

void BM_OpenTextTarget(benchmark::State& state) {
    ViewerApp& app = *g_app;
    for (auto _ : state) OpenAndDraw(app, "SM01");
}
BENCHMARK(BM_OpenTextTarget)->Unit(benchmark::kMillisecond);

// Baseline: one frame of the open exhibit drawn again, with nothing opened.
void BM_ViewerFrameBaseline(benchmark::State& state) {
    ViewerApp& app = *g_app;
    OpenAndDraw(app, kFiftyPdfs);
    for (auto _ : state) {
        app.scene->Frame(SimulatedClock::kStep);
        app.platform->Render(*app.scene);
    }
}
BENCHMARK(BM_ViewerFrameBaseline)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    ViewerApp app;
    if (auto r = Start(app); !r) {
        std::cerr << "zeko_bench_viewer: " << r.error() << "\n";
        return 1;
    }
    g_app = &app;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
