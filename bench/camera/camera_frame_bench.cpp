// The scan view while the camera runs, on two cores (the process pins itself to two CPUs before it
// starts, as the recognition benchmarks do):
//   - the whole app on the demo exhibition, scan view armed, the demo's recorded walk as its
//     camera: the main thread's CPU time per app frame (the driver's frame, then the draw at
//     1080 x 1920 with the software renderer), average, p95 and worst, against the same frames with
//     the camera off, in alternating rounds; the target is 4 ms for every frame;
//   - the camera's pipeline alone: CPU time per camera frame of the recogniser's branch with the
//     shown picture taken after it (as the app does), against the shown picture converted from
//     the decoder's output in a branch of its own, and against the recogniser's branch alone.
#include <benchmark/benchmark.h>

#include <gst/gst.h>
#include <sched.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <numeric>
#include <vector>

#include "bench/demo_app/demo_app.h"
#include "engine/element.h"
#include "engine/ui_graphics.h"
#include "screens/modal_window.h"
#include "screens/scan_recogniser.h"

namespace {

using namespace zeko;
using Clock = std::chrono::steady_clock;

const std::filesystem::path kWorkDir = ZEKO_BENCH_WORK_DIR;
constexpr int kRounds = 7;
constexpr int kFramesPerRound = 120;

double CpuMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct FrameCosts {
    double averageMs = 0, p95Ms = 0, worstMs = 0;
    double pictureFrames = 0;       // frames that brought a new camera picture
    double pictureAverageMs = 0;    // the average of those frames alone
    double otherThreadsMsPerPicture = 0;  // GStreamer's and the recogniser's threads, per new picture
};

class ScanApp {
public:
    Result<void> Start() {
        if (auto r = benchapp::StartDemoApp(m_app, m_clock, {.workDir = kWorkDir, .origin = "the camera benchmark"}); !r) return r;
        Element* systems = m_app.scene->Find("Systems");
        m_modal = systems ? systems->GetComponent<ModalWindow>() : nullptr;
        Element* camera = m_app.scene->Find("ARCamera");
        m_scan = camera ? camera->GetComponent<ScanRecognition>() : nullptr;
        Element* picture = m_app.scene->Find("ScanCameraPicture");
        m_picture = picture ? picture->GetComponent<RawImage>() : nullptr;
        if (!m_modal || !m_scan || !m_scan->recogniser || !m_picture) return Error{"the scene has no scan view"};
        // Nothing to find, so the walk never opens a target and the camera keeps running; the
        // recogniser still looks at every frame.
        m_scan->recogniser->LearnMarkers({});
        m_modal->CloseContentActivCamera();
        if (!WaitForPicture()) return Error{"the camera's picture never came at the screen's size"};
        return {};
    }

    // The camera on (its picture at the screen's size drawn once) or off, as the frame loop sees it.
    bool SetCamera(bool on) {
        m_scan->recogniser->SetScanning(on);
        return !on || WaitForPicture();
    }
    // CPU of the frame that first drew the picture after the last start.
    double firstPictureMs() const { return m_firstPictureMs; }

    FrameCosts Measure(int frames) {
        std::vector<double> all, withPicture;
        const double processStart = CpuMs(CLOCK_PROCESS_CPUTIME_ID), threadStart = CpuMs(CLOCK_THREAD_CPUTIME_ID);
        std::uint64_t version = PictureVersion();
        for (int i = 0; i < frames; ++i) {
            const double before = CpuMs(CLOCK_THREAD_CPUTIME_ID);
            m_app.driver->Frame();
            m_app.platform->Render(*m_app.scene);
            const double cost = CpuMs(CLOCK_THREAD_CPUTIME_ID) - before;
            all.push_back(cost);
            if (const std::uint64_t now = PictureVersion(); now != version) {
                withPicture.push_back(cost);
                version = now;
            }
        }
        const double others = (CpuMs(CLOCK_PROCESS_CPUTIME_ID) - processStart) - (CpuMs(CLOCK_THREAD_CPUTIME_ID) - threadStart);
        std::sort(all.begin(), all.end());
        FrameCosts c;
        c.averageMs = std::accumulate(all.begin(), all.end(), 0.0) / double(all.size());
        c.p95Ms = all[all.size() * 95 / 100];
        c.worstMs = all.back();
        c.pictureFrames = double(withPicture.size());
        c.pictureAverageMs = withPicture.empty() ? 0 : std::accumulate(withPicture.begin(), withPicture.end(), 0.0) / double(withPicture.size());
        c.otherThreadsMsPerPicture = withPicture.empty() ? 0 : others / double(withPicture.size());
        return c;
    }

private:
    std::uint64_t PictureVersion() const {
        return m_picture->texture && m_picture->element().activeInHierarchy() ? m_picture->texture->version : 0;
    }

    // Frames until the picture has come at the screen's size and been drawn.
    bool WaitForPicture() {
        const Screen& screen = m_app.scene->screen();
        for (const auto limit = Clock::now() + std::chrono::seconds(20); Clock::now() < limit;) {
            const double before = CpuMs(CLOCK_THREAD_CPUTIME_ID);
            m_app.driver->Frame();
            m_app.platform->Render(*m_app.scene);
            m_firstPictureMs = CpuMs(CLOCK_THREAD_CPUTIME_ID) - before;
            const auto& t = m_picture->texture;
            if (m_picture->element().activeInHierarchy() && t && t->width == screen.width && t->height == screen.height) return true;
        }
        return false;
    }

    RealClock m_clock;  // outlives the app, which runs on it
    benchapp::DemoApp m_app;
    ModalWindow* m_modal = nullptr;
    ScanRecognition* m_scan = nullptr;
    RawImage* m_picture = nullptr;
    double m_firstPictureMs = 0;
};

ScanApp* g_app = nullptr;

void BM_MainThreadCpuPerFrameWhileTheCameraRuns(benchmark::State& state) {
    ScanApp& app = *g_app;
    std::vector<FrameCosts> on, off;
    std::vector<double> firstPicture;
    for (auto _ : state) {
        // Alternating rounds, so the machine's load falls on both alike.
        for (int round = 0; round < kRounds; ++round) {
            if (!app.SetCamera(false)) break;
            off.push_back(app.Measure(kFramesPerRound));
            if (!app.SetCamera(true)) {
                state.SkipWithError("the camera did not start again");
                return;
            }
            firstPicture.push_back(app.firstPictureMs());
            on.push_back(app.Measure(kFramesPerRound));
        }
        state.SetIterationTime(0.001);
    }
    auto median = [](const std::vector<FrameCosts>& rounds, double FrameCosts::*field) {
        std::vector<double> v;
        for (const FrameCosts& c : rounds) v.push_back(c.*field);
        return Median(v);
    };
    state.counters["average_ms"] = median(on, &FrameCosts::averageMs);
    state.counters["p95_ms"] = median(on, &FrameCosts::p95Ms);
    state.counters["worst_ms"] = median(on, &FrameCosts::worstMs);
    double worst = 0;
    for (const FrameCosts& c : on) worst = std::max(worst, c.worstMs);
    state.counters["worst_of_all_ms"] = worst;
    state.counters["first_picture_ms"] = Median(firstPicture);
    state.counters["picture_frames"] = median(on, &FrameCosts::pictureFrames);
    state.counters["picture_frame_ms"] = median(on, &FrameCosts::pictureAverageMs);
    state.counters["other_threads_ms_per_picture"] = median(on, &FrameCosts::otherThreadsMsPerPicture);
    state.counters["baseline_average_ms"] = median(off, &FrameCosts::averageMs);
    state.counters["baseline_p95_ms"] = median(off, &FrameCosts::p95Ms);
    state.counters["baseline_worst_ms"] = median(off, &FrameCosts::worstMs);
    const double baseline = median(off, &FrameCosts::averageMs);
    state.counters["ratio"] = baseline > 0 ? median(on, &FrameCosts::averageMs) / baseline : 0;
    state.counters["budget_ratio"] = median(on, &FrameCosts::worstMs) / 4.0;
}
BENCHMARK(BM_MainThreadCpuPerFrameWhileTheCameraRuns)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The walk's pictures decoded as the camera does, into pipelines that differ only in where the
// shown picture (1080 x 1920 BGRA, the middle of the 4:3 frame) branches off; run as fast as
// they go, so the figure is CPU time per camera frame.
constexpr const char* kRecogniser = "videoconvert ! videoscale ! video/x-raw,format=RGBA,width=640,pixel-aspect-ratio=1/1";
constexpr const char* kShown =
    "videocrop left=185 right=185 ! videoconvertscale add-borders=false ! "
    "video/x-raw,format=BGRA,width=1080,height=1920,pixel-aspect-ratio=1/1 ! fakesink";
constexpr const char* kQueue = "queue max-size-buffers=1 max-size-bytes=0 max-size-time=0";

std::string Layout(int layout) {
    const std::string source = "multifilesrc name=src caps=image/jpeg,framerate=10/1 ! jpegdec ! ";
    switch (layout) {
    case 0: return source + kRecogniser + " ! fakesink";
    case 1:
        return source + kRecogniser + " ! tee name=split split. ! " + kQueue + " ! fakesink split. ! " + kQueue + " ! " + kShown;
    default:
        return source + "tee name=split split. ! " + kQueue + " ! " + kRecogniser + " ! fakesink split. ! " + kQueue + " ! " +
               kShown;
    }
}

// CPU milliseconds per picture for one pass over the walk.
double RunLayout(int layout, int pictures) {
    GstElement* pipeline = gst_parse_launch(Layout(layout).c_str(), nullptr);
    if (!pipeline) return 0;
    GstElement* src = gst_bin_get_by_name(GST_BIN(pipeline), "src");
    const std::string location = std::string(ZEKO_DEMO_WALK_DIR) + "/%04d.jpg";
    g_object_set(src, "location", location.c_str(), "stop-index", pictures - 1, nullptr);
    gst_object_unref(src);
    const double start = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    GstBus* bus = gst_element_get_bus(pipeline);
    GstMessage* m = gst_bus_timed_pop_filtered(bus, 60 * GST_SECOND, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    const bool ended = m && GST_MESSAGE_TYPE(m) == GST_MESSAGE_EOS;
    if (m) gst_message_unref(m);
    gst_element_set_state(pipeline, GST_STATE_NULL);
    const double ms = CpuMs(CLOCK_PROCESS_CPUTIME_ID) - start;
    gst_object_unref(bus);
    gst_object_unref(pipeline);
    return ended ? ms / pictures : 0;
}

void BM_CameraPipelineCpuPerFrame(benchmark::State& state) {
    constexpr int kPictures = 160;
    std::vector<double> layouts[3];
    for (auto _ : state) {
        for (int round = 0; round < 5; ++round)
            for (int layout = 0; layout < 3; ++layout) layouts[layout].push_back(RunLayout(layout, kPictures));
        state.SetIterationTime(0.001);
    }
    state.counters["recogniser_only_ms"] = Median(layouts[0]);
    state.counters["shown_after_recogniser_ms"] = Median(layouts[1]);
    state.counters["shown_from_decoder_ms"] = Median(layouts[2]);
    state.counters["ratio"] = Median(layouts[2]) > 0 ? Median(layouts[1]) / Median(layouts[2]) : 0;
}
BENCHMARK(BM_CameraPipelineCpuPerFrame)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Two cores, as the recognition benchmarks' figures were taken.
    cpu_set_t all, two;
    sched_getaffinity(0, sizeof all, &all);
    CPU_ZERO(&two);
    for (int c = 0, taken = 0; c < CPU_SETSIZE && taken < 2; ++c)
        if (CPU_ISSET(c, &all)) CPU_SET(c, &two), ++taken;
    sched_setaffinity(0, sizeof two, &two);
    gst_init(&argc, &argv);
    benchmark::Initialize(&argc, argv);
    ScanApp app;
    if (auto r = app.Start(); !r) {
        std::cerr << "zeko_bench_camera: " << r.error() << "\n";
        return 1;
    }
    g_app = &app;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
