// The first post of a category on real GStreamer: the film stays paused on its first frame, and
// the seek bar of the paused film shows the frame sought to.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "common/tests/temp_folder.h"
#include "engine/ui_controls.h"
#include "engine/ui_graphics.h"
#include "media/media_pump.h"
#include "media/tests/media_scene.h"
#include "media/video_player_controller.h"
#include "media/video_slider_controls.h"
#include "platform/media/gst_media_service.h"
#include "platform/media/tests/test_media.h"

namespace zeko::mediatest {
namespace {

using namespace std::chrono_literals;

// 1.5 s of red, then 1.5 s of blue, so a picture tells which part of the film it is from.
constexpr const char* kRedThenBlue =
    "concat name=both ! vp8enc deadline=1 ! webmmux ! filesink location=\"{}\" "
    "videotestsrc num-buffers=45 pattern=solid-color foreground-color=0xFFFF0000 ! {} ! both. "
    "videotestsrc num-buffers=45 pattern=solid-color foreground-color=0xFF0000FF ! {} ! both.";
constexpr const char* kFormat = "video/x-raw,format=I420,width=64,height=48,framerate=30/1";

enum class Colour { Red, Blue, Other };

// The colour of the middle pixel of a BGRA frame.
Colour MiddleColour(const Texture& frame) {
    const std::size_t middle = (std::size_t(frame.height / 2) * std::size_t(frame.width) + std::size_t(frame.width / 2)) * 4;
    if (frame.rgba.size() < middle + 4) return Colour::Other;
    const int blue = frame.rgba[middle], green = frame.rgba[middle + 1], red = frame.rgba[middle + 2];
    if (red > 200 && green < 50 && blue < 50) return Colour::Red;
    if (blue > 200 && green < 50 && red < 50) return Colour::Blue;
    return Colour::Other;
}

class PausedFilmTest : public ::testing::Test, public MediaScene {
protected:
    void SetUp() override {
        std::string description = kRedThenBlue;
        for (const std::string& part : {film, std::string(kFormat), std::string(kFormat)})
            description.replace(description.find("{}"), 2, part);
        auto made = platform::test::RunPipeline(description);
        ASSERT_TRUE(made) << made.error();
        platform::GstMediaSettings settings;
        settings.audio = platform::AudioOutput::Silent;
        auto created = platform::GstMediaService::Create(settings);
        ASSERT_TRUE(created) << created.error();
        service = std::move(*created);
        E("Systems").AddComponent<MediaPump>(service.get());
        vpc = E("Systems").AddComponent<VideoPlayerController>(service.get());
        ASSERT_TRUE(vpc->Bind(scene->root()));
        auto slider = VideoSliderControls::Attach(scene->root());
        ASSERT_TRUE(slider) << slider.error();
        controls = *slider;
        vpc->objMW = modal;
        vpc->objVSC = controls;
        modal->objVPC = vpc;
        controls->videoPlayer = vpc->vantoVideoPlayer.get();
        Frames(1);
    }

    // Runs frames in real time (the film plays on GStreamer's clock) until the condition holds.
    bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 20s) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Frames(1);
            std::this_thread::sleep_for(2ms);
        }
        return true;
    }
    Colour Shown() {
        const auto& texture = E("VideoPlayerRawImage").GetComponent<RawImage>()->texture;
        return texture ? MiddleColour(*texture) : Colour::Other;
    }
    // How much of the seek bar its red fill covers, as drawn.
    float Filled() {
        const Rect fill = E("VideoSliderFill").ScreenRect(), bar = E("VideoSliderFillArea").ScreenRect();
        EXPECT_NEAR(fill.x, bar.x, 1);
        EXPECT_NEAR(fill.height, bar.height, 1);
        return bar.width > 0 ? fill.width / bar.width : -1;
    }

    testing::TempFolder folder;
    std::string film = folder / "red-then-blue.webm";
    std::unique_ptr<platform::GstMediaService> service;
    VideoPlayerController* vpc = nullptr;
    VideoSliderControls* controls = nullptr;
};

TEST_F(PausedFilmTest, FirstPostShowsItsFirstFrameAndTheBarShowsTheFrameSoughtTo) {
    MediaPlayer& player = *vpc->vantoVideoPlayer;
    modal->firstPostVideo = true;
    vpc->videoUrl = film;
    vpc->currentVideoINT2D3D = 0;
    vpc->PrepareVideoPlayerGameObjects();
    ASSERT_TRUE(RunUntil([&] { return player.isPrepared() && !E("BlackBackgroundRotationObject").activeSelf(); }));
    EXPECT_FALSE(modal->firstPostVideo);
    EXPECT_FALSE(vpc->videoPlays());
    EXPECT_EQ(Shown(), Colour::Red);

    // Paused it stays: the first frame, at the start, with a seek bar that has not begun.
    RunSeconds(0.5f);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(player.time(), 0);
    EXPECT_EQ(Shown(), Colour::Red);
    Tap("ButtonActivateVideoButtons");
    ASSERT_TRUE(E("PlayButton").activeInHierarchy());
    EXPECT_EQ(E("PlayButton").GetComponent<Image>()->sprite, vpc->butt_play_sprite);
    EXPECT_NEAR(Filled(), 0, 0.01f) << "the bar of a film at its start shows no progress";

    // A press at four fifths of the bar seeks the paused film to 2 s, into its blue part.
    const Rect bar = E("VideoSlider").ScreenRect();
    PressAt({bar.x + bar.width * 0.8f, bar.y + bar.height / 2});
    ASSERT_TRUE(RunUntil([&] { return Shown() == Colour::Blue; }, 5s)) << "the paused film shows no frame at 2 s";
    EXPECT_FALSE(player.isPlaying());
    EXPECT_NEAR(player.time(), 2.0, 0.05);
    EXPECT_NEAR(Filled(), 0.8f, 0.02f);

    // And back to the start, still paused.
    PressAt({bar.x + 1, bar.y + bar.height / 2});
    ASSERT_TRUE(RunUntil([&] { return Shown() == Colour::Red; }, 5s));
    EXPECT_FALSE(player.isPlaying());
    EXPECT_TRUE(vpc->vantoVideoPlayer->error().empty()) << vpc->vantoVideoPlayer->error();
}

} // namespace
} // namespace zeko::mediatest
