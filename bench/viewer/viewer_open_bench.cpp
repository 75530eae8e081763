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

#include "bench/demo_app/demo_app.h"
#include "engine/clock.h"
#include "engine/element.h"
#include "engine/scene.h"
#include "screens/modal_window.h"

namespace {

using namespace zeko;
using namespace zeko::app;

constexpr int kWidth = 1080, kHeight = 1920;
const std::filesystem::path kWorkDir = ZEKO_BENCH_WORK_DIR;
constexpr const char* kFiftyPdfs = "BENCH50";

// The app on the demo with the viewer's pieces the benchmarks open; the clock outlives it (made
// first in main).
struct ViewerApp : benchapp::DemoApp {
    ModalWindow* modal = nullptr;
    std::vector<std::string> targets;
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

Result<void> Start(ViewerApp& app, Clock& clock) {
    if (auto r = benchapp::StartDemoApp(app, clock, {.workDir = kWorkDir}); !r) return r;
    Scene& scene = *app.scene;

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
    SimulatedClock clock;
    ViewerApp app;
    if (auto r = Start(app, clock); !r) {
        std::cerr << "zeko_bench_viewer: " << r.error() << "\n";
        return 1;
    }
    g_app = &app;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
