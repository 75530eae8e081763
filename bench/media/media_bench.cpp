// The media targets on the app's own scene with the demo exhibition, each against a baseline
// measured in the same run:
//   - a local 1080p film of the demo to its first frame on screen, from the moment the controller
//     opens it, against GStreamer's own preroll of the same file into a fake sink;
//   - the main thread's CPU time per app frame while that film plays at 30 fps (pump, scene, the
//     frame's upload and the draw), against the same frames with the film paused;
//   - a cached MP3 of the audio guide from the press of its row until it sounds, against a bare
//     playbin going from nothing to a moving position on the same file.
// The targets: at most 150 ms, 4 ms and 100 ms.
#include <benchmark/benchmark.h>

#include <gst/gst.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <optional>
#include <thread>
#include <vector>

#include "bench/media/media_app.h"
#include "demo/gen/text.h"
#include "demo/gen/video.h"
#include "engine/element.h"
#include "engine/scenefile/scene_loader.h"
#include "engine/ui_graphics.h"
#include "media/audio_slider_panel.h"
#include "platform/media/gst_init.h"
#include "platform/media/tests/test_media.h"

namespace {

using namespace zeko;
using namespace zeko::mediabench;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const std::filesystem::path kWorkDir = ZEKO_BENCH_WORK_DIR;

MediaApp* g_app = nullptr;
std::string g_film;     // the 1080p film, 30 fps
std::string g_sound;    // the audio guide's streamed sound, as its row asks for it
std::string g_soundFile;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The demo's "pan" film of the cloth factory drawn at 1920 × 1080 and brought to 30 frames a
// second; made once and kept in the work folder.
Result<void> MakeFilm() {
    const std::filesystem::path at25 = kWorkDir / "tuchfabrik-1080p-25.webm", at30 = kWorkDir / "tuchfabrik-1080p.webm";
    g_film = at30.string();
    if (std::filesystem::exists(at30)) return {};
    std::filesystem::create_directories(kWorkDir);
    if (auto r = platform::InitGstreamer(); !r) return r;
    demo::Fonts fonts;
    if (auto r = fonts.Open(); !r) return r;
    demo::FilmRecipe recipe;
    recipe.scene = "pan";
    recipe.picture.motif = "factory";
    recipe.picture.seed = 12;
    recipe.title = "Die Tuchfabrik Hofmann, 1890";
    recipe.seconds = 4;
    recipe.width = 1920;
    recipe.height = 1080;
    if (auto r = demo::WriteWebm(recipe, fonts, at25, 8); !r) return r;
    return platform::test::RunPipeline("filesrc location=\"" + at25.string() +
                                       "\" ! matroskademux ! vp8dec ! videorate ! video/x-raw,framerate=30/1 ! "
                                       "vp8enc deadline=1 threads=8 target-bitrate=6000000 ! webmmux ! filesink location=\"" +
                                       at30.string() + "\"");
}

// GStreamer alone: playbin into fake sinks, from nothing to `done` (prerolled, or a moving position).
double BarePlaybinMs(const std::string& file, bool untilSounding) {
    GstElement* playbin = gst_element_factory_make("playbin", nullptr);
    gchar* uri = gst_filename_to_uri(file.c_str(), nullptr);
    GstElement* video = gst_element_factory_make("fakesink", nullptr);
    GstElement* audio = gst_element_factory_make("fakesink", nullptr);
    g_object_set(audio, "sync", TRUE, nullptr);
    g_object_set(playbin, "uri", uri, "video-sink", video, "audio-sink", audio, nullptr);
    g_free(uri);
    const auto start = Clock::now();
    gst_element_set_state(playbin, untilSounding ? GST_STATE_PLAYING : GST_STATE_PAUSED);
    GstBus* bus = gst_element_get_bus(playbin);
    for (;;) {
        if (Clock::now() - start > 10s) break;
        if (untilSounding) {
            gint64 position = 0;
            if (gst_element_query_position(playbin, GST_FORMAT_TIME, &position) && position > 0) break;
            std::this_thread::sleep_for(1ms);
        } else if (GstMessage* m = gst_bus_timed_pop_filtered(bus, GST_MSECOND, GST_MESSAGE_ASYNC_DONE)) {
            gst_message_unref(m);
            break;
        }
    }
    const double ms = Ms(Clock::now() - start);
    gst_element_set_state(playbin, GST_STATE_NULL);
    gst_object_unref(bus);
    gst_object_unref(playbin);
    return ms;
}

double BaselineMs(const std::string& file, bool untilSounding) {
    std::vector<double> runs;
    for (int i = 0; i < 7; ++i) runs.push_back(BarePlaybinMs(file, untilSounding));
    return Median(runs);
}

RawImage& Picture() { return *g_app->scene().Find("VideoPlayerRawImage")->GetComponent<RawImage>(); }

// From the controller opening the film (what PrepareVideoPlayer does after its second) to the
// first frame drawn: PlayVideo waits for the preparation and puts the frame into the picture.
void BM_FilmFirstFrame1080p(benchmark::State& state) {
    MediaApp& app = *g_app;
    VideoPlayerController& vpc = app.video();
    const double baseline = BaselineMs(g_film, false);
    std::vector<double> runs, preparing, drawing;
    for (auto _ : state) {
        app.ShowFilm("SM03", {g_film, 0});
        vpc.StopAllTasks();
        const auto start = Clock::now();
        // What PrepareVideoPlayer does once its second has passed.
        vpc.videoUrl = g_film;
        vpc.StartTask(vpc.PrepareVideoPlayer(0));
        std::optional<Clock::time_point> prepared;
        if (!app.RunUntil([&] {
                if (!prepared && vpc.vantoVideoPlayer->isPrepared()) prepared = Clock::now();
                return Picture().texture && !Picture().texture->rgba.empty();
            }, 10s)) {
            state.SkipWithError("the film's first frame never came");
            break;
        }
        if (!prepared) prepared = Clock::now();
        const auto shown = Clock::now();
        app.platform().Render(app.scene());
        const double ms = Ms(Clock::now() - start);
        runs.push_back(ms);
        preparing.push_back(Ms(*prepared - start));
        drawing.push_back(Ms(Clock::now() - shown));
        state.SetIterationTime(ms / 1e3);
        vpc.DefaultVideoPlayerGameObjects();
    }
    state.counters["median_ms"] = Median(runs);
    state.counters["prepared_ms"] = Median(preparing);
    state.counters["first_draw_ms"] = Median(drawing);
    state.counters["baseline_ms"] = baseline;
    state.counters["ratio"] = baseline > 0 ? Median(runs) / baseline : 0;
}
BENCHMARK(BM_FilmFirstFrame1080p)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);

struct FrameCost {
    double medianMs = 0, p95Ms = 0;
    double uploadsPerFrame = 0;
};

// App frames as a window runs them (the driver's frame, then the draw), timed on the main thread's CPU clock.
FrameCost MeasureFrames(int frames, bool keepPlaying) {
    MediaApp& app = *g_app;
    MediaPlayer& player = *app.video().vantoVideoPlayer;
    std::vector<double> costs;
    std::uint64_t version = player.texture() ? player.texture()->version : 0, uploads = 0;
    for (int i = 0; i < frames; ++i) {
        if (keepPlaying && !player.isPlaying()) player.Play();
        const double before = ThreadCpuMs();
        app.driver().Frame();
        app.platform().Render(app.scene());
        costs.push_back(ThreadCpuMs() - before);
        const std::uint64_t now = player.texture() ? player.texture()->version : 0;
        uploads += now != version;
        version = now;
    }
    std::vector<double> sorted = costs;
    std::sort(sorted.begin(), sorted.end());
    return {sorted[sorted.size() / 2], sorted[sorted.size() * 95 / 100], double(uploads) / frames};
}

void BM_MainThreadCpuPerFrameWhilePlaying1080p(benchmark::State& state) {
    MediaApp& app = *g_app;
    VideoPlayerController& vpc = app.video();
    app.ShowFilm("SM03", {g_film, 0});
    if (!app.RunUntil([&] { return vpc.videoPlays() && Picture().texture; }, 15s)) {
        state.SkipWithError("the film did not start");
        return;
    }
    vpc.PauseVideo();
    app.RunFor(300ms);
    const FrameCost paused = MeasureFrames(90, false);
    vpc.PlayPauseVideo();
    FrameCost playing;
    for (auto _ : state) {
        playing = MeasureFrames(180, true);
        state.SetIterationTime(playing.medianMs / 1e3);
    }
    vpc.DefaultVideoPlayerGameObjects();
    state.counters["median_ms"] = playing.medianMs;
    state.counters["p95_ms"] = playing.p95Ms;
    state.counters["uploads_per_frame"] = playing.uploadsPerFrame;
    state.counters["baseline_paused_ms"] = paused.medianMs;
    state.counters["ratio"] = paused.medianMs > 0 ? playing.medianMs / paused.medianMs : 0;
}
BENCHMARK(BM_MainThreadCpuPerFrameWhilePlaying1080p)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The press of a row whose sound is complete in the cache, until its position moves.
void BM_CachedMp3StartsToSound(benchmark::State& state) {
    MediaApp& app = *g_app;
    SoundPlayback& sounds = app.sounds();
    ModalWindow& modal = app.modal();
    const double baseline = BaselineMs(g_soundFile, true);
    std::vector<double> runs;
    Element* list = modal.AudioListContent;
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh row, as opening the target again makes: its source holds no sound yet.
        Element* row = app.scene().Instantiate(*app.scene().Template("BenchSoundRow"), list);
        auto* panel = row->AddComponent<AudioSliderPanel>();
        (void)panel->Bind(&app.media());
        sounds.SetRows({panel});
        state.ResumeTiming();
        const auto start = Clock::now();
        sounds.PressRow(0, g_sound, g_sound);
        if (!app.RunUntil([&] { return panel->soundTarget->time() > 0; }, 10s)) {
            state.SkipWithError("the sound did not start");
            break;
        }
        const double ms = Ms(Clock::now() - start);
        runs.push_back(ms);
        state.SetIterationTime(ms / 1e3);
        state.PauseTiming();
        sounds.StopAllSounds();
        sounds.SetRows({});
        app.scene().Destroy(row);
        app.driver().Frame();
        state.ResumeTiming();
    }
    state.counters["median_ms"] = Median(runs);
    state.counters["baseline_ms"] = baseline;
    state.counters["ratio"] = baseline > 0 ? Median(runs) / baseline : 0;
}
BENCHMARK(BM_CachedMp3StartsToSound)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);

constexpr const char* kRow = R"(
templates:
  - name: BenchSoundRow
    sizeDelta: [1400, 300]
    children:
      - {name: AudioPlayButton, sizeDelta: [150, 150], image: {sprite: Play}, button: {}}
      - {name: AudioText, sizeDelta: [600, 80], text: {text: ""}}
      - {name: sliderAudio, sizeDelta: [900, 30], slider: {}}
      - {name: LoadBar, sizeDelta: [10, 12], image: {color: "#9AA5B1"}}
      - {name: AudioCurrentTimeText, sizeDelta: [300, 50], text: {text: ""}}
)";

Result<void> Prepare(MediaApp& app) {
    if (auto r = MakeFilm(); !r) return r;
    if (auto r = app.Start(kWorkDir); !r) return r;
    // The audio guide's streamed sound, downloaded into the cache once.
    ModalWindow& modal = app.modal();
    const StringTable& targets = *modal.TargetsList;
    for (std::size_t h = 0; h < targets.size() && h < modal.WWWAudio.size(); ++h)
        if (!targets[h].empty() && targets[h][0] == "SM07")
            for (const StringPair& s : modal.WWWAudio[h])
                if (s[1] != "0") g_sound = s[0];
    if (g_sound.empty()) return Error{"the demo's audio guide has no streamed sound"};
    auto loaded = LoadSceneText(app.scene(), kRow, "benchmark sound row");
    if (!loaded) return Error{loaded.error()};
    Element* row = app.scene().Instantiate(*app.scene().Template("BenchSoundRow"), modal.AudioListContent);
    auto* panel = row->AddComponent<AudioSliderPanel>();
    if (auto r = panel->Bind(&app.media()); !r) return r;
    app.sounds().SetRows({panel});
    app.sounds().PressRow(0, g_sound, g_sound);
    if (!app.RunUntil([&] { return modal.sound_plays; }, 30s)) return Error{"the sound could not be fetched"};
    g_soundFile = app.sounds().clipTarget;
    app.sounds().StopAllSounds();
    app.sounds().SetRows({});
    app.scene().Destroy(row);
    return {};
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    MediaApp app;
    if (auto r = Prepare(app); !r) {
        std::cerr << "zeko_bench_media: " << r.error() << "\n";
        return 1;
    }
    g_app = &app;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
