#pragma once
// The app on the demo exhibition with real media, for the media benchmarks and the screenshot
// run: the scene put together by scene assembly, synchronised from the in-process demo server
// on the real clock, GStreamer playing with a silent audio sink, frames drawn offscreen.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "bench/demo_app/demo_app.h"
#include "engine/clock.h"
#include "engine/result.h"
#include "engine/scene.h"
#include "media/sound_playback.h"
#include "media/video_player_controller.h"
#include "screens/modal_window.h"

namespace zeko::mediabench {

struct Film {
    std::string location;
    int mode = 0;
};

class MediaApp {
public:
    static constexpr int kWidth = 1080, kHeight = 1920;

    // A fresh store below `workDir`, synchronised until the home screen is up and idle.
    Result<void> Start(const std::filesystem::path& workDir);

    // The n-th film of a target, as the main screen's media tables hold it.
    Result<Film> FilmOf(const std::string& targetId, int n = 0);
    // What the video panel does with a chosen film, as far as the player is concerned: opens the
    // target's viewer, shows the video panel and hands the film to the controller.
    void ShowFilm(const std::string& targetId, const Film& film);
    // Real-clock frames until the condition holds (false after `limit`).
    bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(20));
    void RunFor(std::chrono::milliseconds time);
    Result<void> Screenshot(const std::filesystem::path& file);

    Scene& scene() { return *m_app.scene; }
    ModalWindow& modal() { return *m_modal; }
    VideoPlayerController& video() { return *m_video; }
    SoundPlayback& sounds() { return *m_sounds; }
    platform::GstMediaService& media() { return *m_app.media; }
    platform::PlatformApp& platform() { return *m_app.platform; }
    app::Driver& driver() { return *m_app.driver; }

private:
    RealClock m_clock;  // outlives the app, which runs on it
    benchapp::DemoApp m_app;
    ModalWindow* m_modal = nullptr;
    VideoPlayerController* m_video = nullptr;
    SoundPlayback* m_sounds = nullptr;
};

} // namespace zeko::mediabench
