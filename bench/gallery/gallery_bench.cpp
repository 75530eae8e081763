// The gallery on the app's own scene, headless (bench/gallery/README.md):
//  - BM_OpenTargetWith200Pictures: the tap's open request carried out and the gallery prepared and
//    shown, up to the end of the first frame showing it (target ≤ 16 ms main-thread CPU; the
//    pictures decode on the workers and are not waited for). Baseline: the same open of a target
//    with its gallery off.
//  - BM_StepThrough200FullHdPictures: stepping right through 200 full-HD pictures decoded by
//    SDL_image on the workers; each step runs frames until the shown picture is in. Reported: the
//    slowest frame's main-thread CPU (target ≤ 4 ms) and the mean. Baseline: an idle frame of the
//    same open gallery.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "../screens/screen_bench_support.h"
#include "engine/clock.h"
#include "engine/draw_list.h"
#include "engine/ui_graphics.h"
#include "platform/images/sdl_image_codec.h"
#include "screens/picture_loads.h"

namespace zeko::bench {
namespace {

constexpr int kPictures = 200;
const std::string kId = "T100000";

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// One target with `pictures` gallery pictures (each with its title and text), whose files hold
// `bytes`; the gallery column as given.
void WriteGalleryStore(ScreenBench& b, int pictures, const std::string& bytes, bool galleryOn) {
    const std::string folder = b.RoomRoot() + "targets/" + kId + "/pictures/";
    std::filesystem::create_directories(folder);
    testing::PutFile(b.RoomRoot() + "targets/" + kId + ".jpg", "800 600");
    testing::PutFile(folder + "PicturesSumDescription.dat", "Eine Sammlung von Bildern");
    StringTable content;
    StringRow target(13);
    target[0] = kId;
    target[6] = "TARGET";
    target[7] = "Galerie";
    content.push_back(target);
    for (int k = 0; k < pictures; ++k) {
        const std::string name = "picture" + std::to_string(k) + ".png";
        testing::PutFile(folder + name, bytes);
        testing::PutFile(folder + "picture" + std::to_string(k) + ".txt", "Text zu Bild " + std::to_string(k));
        testing::PutFile(folder + "TITLEpicture" + std::to_string(k) + ".txt", "Bild " + std::to_string(k));
        StringRow r(13);
        r[0] = kId;
        r[2] = name;
        r[4] = "0";
        r[6] = "PICTURE";
        content.push_back(r);
    }
    b.sync->TargetsListObj = std::make_shared<const StringTable>(StringTable{{kId, "4", "0", "0", "0", galleryOn ? "1" : "0", "0", "0"}});
    b.sync->ContentControlAll = std::make_shared<const StringTable>(std::move(content));
}

std::unique_ptr<ScreenBench> GalleryScreen(benchmark::State& state, const std::string& bytes, bool galleryOn, ImageCodec* codec = nullptr) {
    std::string error;
    auto b = ScreenBench::Make(SceneSource::AppScene, error, codec);
    if (!b) {
        state.SkipWithError(("the app's scene does not bind: " + error).c_str());
        return nullptr;
    }
    WriteGalleryStore(*b, galleryOn ? kPictures : 0, bytes, galleryOn);
    b->BuildScreen();
    b->scene->Find("DownloadPanelMultiApp")->SetActive(false);
    b->modal->pictureLoads().WaitForDecodes(std::chrono::seconds(60));
    for (int i = 0; i < 10; ++i) b->scene->Frame(SimulatedClock::kStep);
    return b;
}

// The open as the tap posts it: the mailbox, the next frame's check, the gallery's preparation
// and panel, and the frame that shows it.
void Open(ScreenBench& b) {
    b.modal->CallOnTargetHomePagerPlayFavorit(kId);
    b.scene->Frame(SimulatedClock::kStep);
    b.modal->PrepareGallery(b.modal->intTargetNum);
    if (b.modal->countGalleryObject > 0) b.modal->showGalleryPanel();
    else b.modal->showGalleryPanelEmpty();
    b.scene->Frame(SimulatedClock::kStep);
    benchmark::DoNotOptimize(BuildDrawList(*b.scene).size());
}

void Close(ScreenBench& b) {
    b.modal->CloseContentNoActivCamera();
    b.scene->Frame(SimulatedClock::kStep);
}

void OpenBench(benchmark::State& state, bool galleryOn) {
    auto b = GalleryScreen(state, "1920 1080", galleryOn);
    if (!b) return;
    double worst = 0;
    for (auto _ : state) {
        const double start = ThreadCpuMs();
        Open(*b);
        worst = std::max(worst, ThreadCpuMs() - start);
        state.PauseTiming();
        Close(*b);
        b->modal->pictureLoads().WaitForDecodes(std::chrono::seconds(60));
        state.ResumeTiming();
    }
    state.counters["worst_ms"] = worst;
    state.counters["pictures"] = double(b->modal->WWWGaleryImage.empty() ? 0 : b->modal->WWWGaleryImage[0].size());
}

void BM_OpenTargetWith200Pictures(benchmark::State& state) { OpenBench(state, true); }
BENCHMARK(BM_OpenTargetWith200Pictures)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_OpenTargetWithoutGalleryBaseline(benchmark::State& state) { OpenBench(state, false); }
BENCHMARK(BM_OpenTargetWithoutGalleryBaseline)->Unit(benchmark::kMillisecond)->Iterations(30);

// A full-HD picture as PNG: a smooth gradient, so the file is small and the decode is the work.
std::string FullHdPng() {
    platform::SdlImageCodec codec;
    auto texture = Texture::Create(1920, 1080, "bench");
    for (int y = 0; y < 1080; ++y)
        for (int x = 0; x < 1920; ++x) {
            std::uint8_t* p = &texture->rgba[(std::size_t(y) * 1920 + x) * 4];
            p[0] = std::uint8_t(x / 8);
            p[1] = std::uint8_t(y / 5);
            p[2] = std::uint8_t((x + y) / 12);
            p[3] = 255;
        }
    auto png = codec.EncodePng(*texture);
    return png ? std::string(png->begin(), png->end()) : std::string();
}

void BM_StepThrough200FullHdPictures(benchmark::State& state) {
    platform::SdlImageCodec codec;
    auto b = GalleryScreen(state, FullHdPng(), true, &codec);
    if (!b) return;
    Open(*b);
    double worst = 0, total = 0;
    int frames = 0, waits = 0, over1ms = 0;
    double worstStep = 0;
    for (auto _ : state) {
        for (int step = 0; step < kPictures; ++step) {
            double start = ThreadCpuMs();
            b->modal->RightButtonImageGoFunction();
            worstStep = std::max(worstStep, ThreadCpuMs() - start);
            b->scene->Frame(SimulatedClock::kStep);
            double spent = ThreadCpuMs() - start;
            worst = std::max(worst, spent);
            total += spent;
            over1ms += spent > 1;
            ++frames;
            // Frames until the shown picture is in (the visitor looks at it before the next step).
            const Image* artwork = b->modal->ArtworkImage->GetComponent<Image>();
            while (artwork->sprite == b->modal->imgFavoriteNotExists) {
                state.PauseTiming();
                b->modal->pictureLoads().WaitForDecodes(std::chrono::seconds(60));
                ++waits;
                state.ResumeTiming();
                start = ThreadCpuMs();
                b->scene->Frame(SimulatedClock::kStep);
                spent = ThreadCpuMs() - start;
                worst = std::max(worst, spent);
                total += spent;
                over1ms += spent > 1;
                ++frames;
            }
        }
    }
    state.counters["worst_frame_ms"] = worst;
    state.counters["mean_frame_ms"] = frames ? total / frames : 0;
    state.counters["frames"] = frames;
    state.counters["frames_over_1ms"] = over1ms;
    state.counters["worst_button_ms"] = worstStep;
    state.counters["waits_for_decode"] = waits;
    state.counters["held_MB"] = double(b->modal->pictureLoads().HeldBytes()) / (1 << 20);
}
BENCHMARK(BM_StepThrough200FullHdPictures)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_IdleOpenGalleryFrameBaseline(benchmark::State& state) {
    platform::SdlImageCodec codec;
    auto b = GalleryScreen(state, FullHdPng(), true, &codec);
    if (!b) return;
    Open(*b);
    b->modal->pictureLoads().WaitForDecodes(std::chrono::seconds(60));
    for (int i = 0; i < 5; ++i) b->scene->Frame(SimulatedClock::kStep);
    double worst = 0;
    for (auto _ : state) {
        const double start = ThreadCpuMs();
        b->scene->Frame(SimulatedClock::kStep);
        worst = std::max(worst, ThreadCpuMs() - start);
    }
    state.counters["worst_frame_ms"] = worst;
}
BENCHMARK(BM_IdleOpenGalleryFrameBaseline)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zeko::bench
