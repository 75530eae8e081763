/*
 * Drives VideoPlayerController through whole films in a test scene whose scripted players finish
 * preparing or fail when a test tells them to. A test picks a mode and address with Show, runs the
 * clock past the one-second wait, lets the player finish, and gives the waiting tasks a few frames
 * to go on. It then looks at the scene's elements, the player's recorded calls and the
 * controller's flag, which have to agree.
 */
#include <gtest/gtest.h>

#include "engine/ui_controls.h"
#include "engine/ui_graphics.h"
#include "engine/ui_layout.h"
#include "media/media_pump.h"
#include "media/tests/media_scene.h"
#include "media/tests/scripted_player.h"
#include "media/video_player_controller.h"
#include "media/video_slider_controls.h"

namespace zeko::mediatest {
namespace {

// Joins the test scene with a controller, its slider and two scripted players. The raw player
// pointers are borrowed from the media object, and fixed collects what the controller passes to
// fixResponseContent.
class VideoPlayerControllerTest : public ::testing::Test, public MediaScene {
protected:
    void SetUp() override {
        E("Systems").AddComponent<MediaPump>(&media);
        vpc = E("Systems").AddComponent<VideoPlayerController>(&media);
        ASSERT_TRUE(vpc->Bind(scene->root()));
        auto slider = VideoSliderControls::Attach(scene->root());
        ASSERT_TRUE(slider) << slider.error();
        vpc->objMW = modal;
        vpc->objVSC = *slider;
        modal->objVPC = vpc;
        (*slider)->videoPlayer = vpc->vantoVideoPlayer.get();
        vpc->fixResponseContent = [this](const std::string& what) { fixed.push_back(what); };
        // The controller's constructor creates the panel's player first and the 3D view's second,
        // and the two indexes below rely on that order.
        ASSERT_EQ(media.players.size(), 2u);
        panel = media.players[0];
        view3D = media.players[1];
        // Start sets the button sprites and click listeners, so a frame has to pass before a test
        // uses them.
        Frames(1);
    }

    // The mode must be set before the call, which reads it at once to lay out the picture; the
    // address is read later, when the player gets its source.
    void Show(int mode, const std::string& url = "/data/targets/SM03/video/film.webm") {
        vpc->videoUrl = url;
        vpc->currentVideoINT2D3D = mode;
        vpc->PrepareVideoPlayerGameObjects();
    }
    Color ImageColor(const char* name) { return E(name).GetComponent<Image>()->color; }
    RawImage* Picture() { return E("VideoPlayerRawImage").GetComponent<RawImage>(); }

    ScriptedMedia media;
    VideoPlayerController* vpc = nullptr;
    ScriptedPlayer* panel = nullptr;
    ScriptedPlayer* view3D = nullptr;
    std::vector<std::string> fixed;
};

TEST_F(VideoPlayerControllerTest, PlainFilmPreparesAfterASecondAndPlaysOncePrepared) {
    Show(0);
    for (const char* name : {"BlackBackgroundRotationObject", "VideoPlayerHolder", "BlackVideoPanel", "AllVideoPanel"})
        EXPECT_EQ(ImageColor(name), Color::Black()) << name;
    EXPECT_EQ(Picture()->color, Color::White());
    EXPECT_TRUE(Picture()->enabled);
    EXPECT_TRUE(E("ButtonActivateVideoButtons").activeSelf());
    EXPECT_TRUE(E("BlackBackgroundRotationObject").activeSelf());

    // 0.95 s is just short of the one-second wait and 1.05 s just past it, so the two checks
    // enclose the moment the source is set.
    RunSeconds(0.95f);
    EXPECT_TRUE(panel->sources.empty());
    RunSeconds(0.1f);
    ASSERT_EQ(panel->sources, std::vector<std::string>{"/data/targets/SM03/video/film.webm"});
    EXPECT_EQ(panel->prepares, 1);
    EXPECT_FALSE(panel->keyed);
    // The player has been asked to prepare but has not finished, so PlayVideo must still be
    // waiting, with the black cover in place.
    Frames(10);
    EXPECT_FALSE(vpc->videoPlays());
    EXPECT_TRUE(E("BlackBackgroundRotationObject").activeSelf());

    panel->FinishPreparing(640, 360);
    Frames(2);
    EXPECT_TRUE(vpc->videoPlays());
    EXPECT_TRUE(panel->playing);
    EXPECT_EQ(Picture()->texture, panel->picture);
    EXPECT_FLOAT_EQ(E("VideoPlayerRawImage").GetComponent<AspectRatioFitter>()->aspectRatio, 640.0f / 360.0f);
    EXPECT_EQ(E("PlayButton").GetComponent<Image>()->sprite, vpc->butt_pouse_sprite);
    EXPECT_FALSE(E("BlackBackgroundRotationObject").activeSelf());
    EXPECT_EQ(fixed, std::vector<std::string>{"VIDEO"});
    // The frames follow the pixels the picture covers (the panel is 1440 wide at one pixel a unit).
    Frames(2);
    const Rect drawn = E("VideoPlayerRawImage").ScreenRect();
    // The controller rounds the drawn size to whole pixels, hence the tolerance of one.
    EXPECT_NEAR(panel->outputSize.x, drawn.width, 1);
    EXPECT_NEAR(panel->outputSize.y, drawn.height, 1);
    EXPECT_NEAR(drawn.width / drawn.height, 640.0f / 360.0f, 0.01f);
    EXPECT_TRUE(view3D->sources.empty());
}

TEST_F(VideoPlayerControllerTest, GreenScreenFilmKeysItsFramesOverTheCamera) {
    Show(30);
    for (const char* name : {"BlackBackgroundRotationObject", "VideoPlayerHolder", "BlackVideoPanel"})
        EXPECT_EQ(ImageColor(name), Color::Clear()) << name;
    EXPECT_TRUE(Picture()->enabled);
    EXPECT_FALSE(E("ButtonActivateVideoButtons").activeSelf());
    EXPECT_TRUE(E("ARCamera").activeSelf());
    EXPECT_EQ(ImageColor("AllVideoPanel"), Color::Clear());
    // Keying is already on before the film has a source, and it must still be on after
    // preparation, because PrepareVideoPlayer resets it for mode 0 alone.
    EXPECT_TRUE(panel->keyed);
    RunSeconds(1.05f);
    panel->FinishPreparing();
    Frames(2);
    EXPECT_TRUE(panel->keyed);
    EXPECT_TRUE(vpc->videoPlays());
}

TEST_F(VideoPlayerControllerTest, ThreeDFilmPreparesNothingInThePanelAndPlaysInThe3DView) {
    // 1, 2 and 99 stand for any mode other than 0 and 30; they all take the same branch.
    for (int mode : {1, 2, 99}) {
        Show(mode);
        EXPECT_FALSE(Picture()->enabled) << mode;
        EXPECT_EQ(Picture()->color, Color::Clear());
        EXPECT_EQ(ImageColor("BlackBackgroundRotationObject"), Color::Clear());
        EXPECT_TRUE(E("BlackBackgroundRotationObject").activeSelf());
        EXPECT_FALSE(E("ButtonActivateVideoButtons").activeSelf());
        EXPECT_TRUE(E("Video3DPanel").activeSelf());
        // Longer than the panel's one-second wait, so a source set there by mistake would have
        // shown up by now.
        RunSeconds(1.5f);
        EXPECT_TRUE(panel->sources.empty()) << mode;
        view3D->FinishPreparing();
        Frames(2);
        EXPECT_TRUE(view3D->playing);
        EXPECT_EQ(E("VideoPlayer3DRawImage").GetComponent<RawImage>()->texture, view3D->picture);
        // Closes the view at the end of the round, so the next mode has to open the panel and
        // start the player again itself.
        vpc->DefaultVideoPlayerGameObjects();
        EXPECT_FALSE(E("Video3DPanel").activeSelf());
        EXPECT_FALSE(view3D->playing);
    }
}

TEST_F(VideoPlayerControllerTest, FirstPostOfACategoryStaysPausedAndTheNextPlays) {
    // PlayVideo uses this flag up: the first film clears it and stays paused, so the second film
    // finds it false and plays.
    modal->firstPostVideo = true;
    Show(0);
    RunSeconds(1.05f);
    panel->FinishPreparing();
    Frames(2);
    EXPECT_FALSE(vpc->videoPlays());
    EXPECT_FALSE(panel->playing);
    EXPECT_FALSE(modal->firstPostVideo);
    EXPECT_EQ(E("PlayButton").GetComponent<Image>()->sprite, vpc->butt_play_sprite);
    Show(0, "/data/other.webm");
    RunSeconds(1.05f);
    panel->FinishPreparing();
    Frames(2);
    EXPECT_TRUE(vpc->videoPlays());
}

TEST_F(VideoPlayerControllerTest, TheEndShowsPlayAndReturnsTheSeekBarToZeroOnce) {
    // PlayVideo registers its end handler for each prepared film, so it takes two films to show
    // that the second registration replaces the first.
    for (int film = 0; film < 2; ++film) {
        Show(0);
        RunSeconds(1.05f);
        panel->FinishPreparing();
        Frames(2);
    }
    vpc->objVSC->VideoSlider->SetValue(0.8f);
    int finished = 0;
    panel->loopPointReached.AddListener([&](MediaPlayer&) { ++finished; });
    // Earlier steps may have paused the player too, so the check below compares with this count
    // instead of a fixed number.
    const int pausesBefore = panel->pauses;
    panel->loopPointReached.Invoke(*panel);
    EXPECT_EQ(vpc->objVSC->VideoSlider->value(), 0);
    EXPECT_FALSE(vpc->videoPlays());
    EXPECT_EQ(E("PlayButton").GetComponent<Image>()->sprite, vpc->butt_play_sprite);
    // Two prepared films, one end handler.
    EXPECT_EQ(panel->pauses, pausesBefore + 1);
    EXPECT_EQ(finished, 1);
}

// Each tap starts its own five-second timer and leaves earlier ones running, so the first timer
// hides the controls even after a second tap.
TEST_F(VideoPlayerControllerTest, ControlsHideFiveSecondsAfterEachTap) {
    const char* controls[] = {"VideoTimeDisplay", "VideoHandle", "FullScreenVideoButton", "PlayButton", "GoForwardButton", "GoBackwardButton"};
    Show(0);
    Tap("ButtonActivateVideoButtons");
    for (const char* c : controls) EXPECT_TRUE(E(c).activeSelf()) << c;
    RunSeconds(3);
    // The second tap lands on the button that now covers the middle: tap the activation area's corner.
    const Rect area = E("ButtonActivateVideoButtons").ScreenRect();
    PressAt({area.x + 20, area.y + area.height - 20});
    // 3 s and 2.05 s make 5.05 s since the first tap but just 2.05 s since the second.
    RunSeconds(2.05f);
    for (const char* c : controls) EXPECT_FALSE(E(c).activeSelf()) << c << " still shown 5 s after the first tap";
}

TEST_F(VideoPlayerControllerTest, PlayPauseAndTheMainScreensResetKeepThePictureInStep) {
    Show(0);
    RunSeconds(1.05f);
    panel->FinishPreparing();
    Frames(2);
    vpc->PlayPauseVideo();
    EXPECT_FALSE(vpc->videoPlays());
    EXPECT_FALSE(panel->playing);
    EXPECT_EQ(E("PlayButton").GetComponent<Image>()->sprite, vpc->butt_play_sprite);
    vpc->PlayPauseVideo();
    EXPECT_TRUE(panel->playing);
    // A value above zero is needed here, since the reset leaves a slider that is already at zero
    // alone.
    vpc->objVSC->VideoSlider->SetValue(0.4f);
    vpc->DefaultVideoPlayerGameObjects();
    EXPECT_FALSE(E("AllVideoPanel").activeSelf());
    EXPECT_FALSE(panel->playing);
    EXPECT_EQ(vpc->objVSC->VideoSlider->value(), 0);
}

TEST_F(VideoPlayerControllerTest, AFilmThatCannotPlayLeavesThePanelWithAGermanMessage) {
    Show(0, "/data/missing.webm");
    RunSeconds(1.05f);
    // The error ends PlayVideo's wait without a prepared film, so no picture is set and the film
    // is not started.
    panel->Fail("Resource not found.");
    Frames(2);
    EXPECT_TRUE(E("VideoErrorText").activeSelf());
    EXPECT_EQ(E("VideoErrorText").GetComponent<Text>()->text, "Das Video kann nicht abgespielt werden.");
    EXPECT_EQ(Picture()->texture, nullptr);
    EXPECT_FALSE(vpc->videoPlays());
    EXPECT_TRUE(E("AllVideoPanel").activeSelf());
    // A new film starts a new preparation and clears the message.
    Show(0);
    // The message has to go as soon as the new film is asked for, before its one-second wait is
    // over.
    EXPECT_FALSE(E("VideoErrorText").activeSelf());
    RunSeconds(1.05f);
    panel->FinishPreparing();
    Frames(2);
    EXPECT_TRUE(vpc->videoPlays());
}

} // namespace
} // namespace zeko::mediatest
