/*
 * Drives the seek controls with a ScriptedPlayer, whose clock, length and frame count each test
 * sets by hand, and compares the exact values the controls hand to SetTime and SetFrame. The
 * player records a seek but does not move its own clock, so a test that wants a control to follow
 * must change now or currentFrame itself and then run a frame. Input arrives through Tap, through
 * the scene's pointer queue, or by a direct call. The slider controls and their 3D twin seek in
 * seconds, the frame bar and the knob in frames.
 */
#include <gtest/gtest.h>

#include "engine/ui_controls.h"
#include "engine/ui_graphics.h"
#include "media/tests/media_scene.h"
#include "media/tests/scripted_player.h"
#include "media/video_player_progress.h"
#include "media/video_progress_bar_3d.h"
#include "media/video_slider_controls.h"

namespace zeko::mediatest {
namespace {

class SeekControlsTest : public ::testing::Test, public MediaScene {
protected:
    void SetUp() override {
        // The controls a tap reveals.
        for (const char* shown : {"VideoHandle", "VideoTimeDisplay", "GoForwardButton", "GoBackwardButton"}) E(shown).SetActive(true);
        E("Video3DPanel").SetActive(true);
        auto attached = VideoSliderControls::Attach(scene->root());
        ASSERT_TRUE(attached) << attached.error();
        controls = *attached;
        controls->videoPlayer = &player;
        // This frame runs with a player that is stopped and has length 0, so the controls must
        // cope with that before a test sets any values.
        Frames(1);
    }

    ScriptedPlayer player;
    VideoSliderControls* controls = nullptr;
};

TEST_F(SeekControlsTest, LabelsShowTheTimeAndLengthWhilePlaying) {
    player.duration = 125;
    // The labels truncate: 61.7 s is 1 minute and 1.7 s, shown as 01 and 01. The length of 125 s
    // gives 02 and 05.
    player.now = 61.7;
    player.playing = true;
    Frames(1);
    EXPECT_EQ(controls->currentMinutes->text, "01");
    EXPECT_EQ(controls->currentSeconds->text, "01");
    EXPECT_EQ(controls->totalMinutes->text, "02");
    EXPECT_EQ(controls->totalSeconds->text, "05");
    EXPECT_FLOAT_EQ(controls->VideoSlider->value(), float(61.7) / 125.0f);
    EXPECT_FLOAT_EQ(controls->Handle->fillAmount, float(61.7) / 125.0f);
    // Paused: the labels and the slider stay, the handle's fill follows the player.
    player.playing = false;
    // The fill moves to 10 / 125 = 0.08 while the slider keeps about 0.49, its last value from
    // playing.
    player.now = 10;
    Frames(1);
    EXPECT_EQ(controls->currentSeconds->text, "01");
    EXPECT_FLOAT_EQ(controls->VideoSlider->value(), float(61.7) / 125.0f);
    EXPECT_FLOAT_EQ(controls->Handle->fillAmount, 10.0f / 125.0f);
}

// A jump starts from slider value × length, not from the player's clock, which stays at 0 here.
// The player is not playing, so the value set on the slider is not overwritten.
TEST_F(SeekControlsTest, TenSecondJumpsStartFromTheSliderAndShowTheirNoteForASecond) {
    player.duration = 30;
    struct Case {
        float value;
        bool forward;
        double seek;
        const char* note;
    };
    // With a length of 30 s: 0.5 × 30 + 10 = 25, 0.1 × 30 - 10 = -7 and 0.9 × 30 + 10 = 37. The
    // last two lie outside the film, and the control passes them on unclamped.
    const Case cases[] = {{0.5f, true, 25, "PlusTenSecondsText"}, {0.1f, false, -7, "MinusTenSecondsText"},
                          {0.9f, true, 37, "PlusTenSecondsText"}};
    for (const Case& c : cases) {
        // Cleared before SetValue, so the count of one below also shows that setting the slider
        // from code records no seek.
        player.seeks.clear();
        controls->VideoSlider->SetValue(c.value);
        Tap(c.forward ? "GoForwardButton" : "GoBackwardButton");
        ASSERT_EQ(player.seeks.size(), 1u) << c.value;
        EXPECT_NEAR(player.seeks[0], c.seek, 1e-5) << c.value;
        EXPECT_TRUE(E(c.note).activeSelf());
        // Slightly more than the second the note stays up. It must be gone before the next case,
        // as two of the cases use the same note.
        RunSeconds(1.05f);
        EXPECT_FALSE(E(c.note).activeSelf());
    }
}

TEST_F(SeekControlsTest, PressingAndDraggingSeeksToWholeSecondsAndHoldsTheBar) {
    player.duration = 125;
    player.playing = true;
    const Rect track = E("VideoSliderHandleArea").ScreenRect();
    const Vec2 middle{track.x + track.width / 2, track.Center().y};
    scene->input().pointerQueue.push_back({PointerAction::Down, 0, middle, true});
    Frames(1);
    // 0.5 × 125 = 62.5, truncated.
    ASSERT_FALSE(player.seeks.empty());
    EXPECT_EQ(player.seeks.back(), 62);
    EXPECT_TRUE(controls->dragging);
    EXPECT_FLOAT_EQ(E("VideoSliderHandle").rt.localScale.x, 1.4f);
    // While held, the slider does not follow the player.
    player.now = 100;
    // If the bar were not held, this frame would move the slider to 100 / 125 = 0.8.
    Frames(1);
    EXPECT_FLOAT_EQ(controls->VideoSlider->value(), 0.5f);
    // A fifth of the track is 0.2 × 125 = 25 s.
    scene->input().pointerQueue.push_back({PointerAction::Move, 0, {track.x + track.width * 0.2f, middle.y}, false});
    Frames(1);
    EXPECT_EQ(player.seeks.back(), 25);
    scene->input().pointerQueue.push_back({PointerAction::Up, 0, {track.x + track.width * 0.2f, middle.y}, false});
    Frames(1);
    EXPECT_FALSE(controls->dragging);
    EXPECT_FLOAT_EQ(E("VideoSliderHandle").rt.localScale.x, 1.0f);
    // Letting go keeps the position of the last drag: the latest seek is still 25.
    EXPECT_EQ(player.seeks.back(), 25);
}

TEST_F(SeekControlsTest, TheThreeDTwinDoesTheSameOnItsOwnElements) {
    auto attached = VideoSliderControls3D::Attach(scene->root());
    ASSERT_TRUE(attached) << attached.error();
    VideoSliderControls3D* twin = *attached;
    // The twin gets a player of its own, so the seeks of the two controls are recorded apart and
    // the last check can tell them from each other.
    ScriptedPlayer player3D;
    twin->videoPlayer = &player3D;
    Frames(1);
    EXPECT_EQ(twin->VideoSlider3D, E("VideoSlider3D").GetComponent<Slider>());
    EXPECT_EQ(&twin->GoForwardButton3D->element(), &E("GoForwardButton3D"));
    player3D.duration = 125;
    player3D.now = 61.7;
    player3D.playing = true;
    Frames(1);
    EXPECT_EQ(E("VideoCurrentMinutes3D").GetComponent<Text>()->text, "01");
    EXPECT_EQ(E("VideoTotalSeconds3D").GetComponent<Text>()->text, "05");
    // Stopped first, so the slider value set next stays: 0.1 × 30 - 10 = -7, as in the 2D control.
    player3D.playing = false;
    player3D.duration = 30;
    twin->VideoSlider3D->SetValue(0.1f);
    Tap("GoBackwardButton3D");
    ASSERT_EQ(player3D.seeks.size(), 1u);
    EXPECT_NEAR(player3D.seeks[0], -7, 1e-5);
    EXPECT_TRUE(E("MinusTenSecondsText3D").activeSelf());
    // The 2D control's player is not touched.
    EXPECT_TRUE(player.seeks.empty());
}

TEST_F(SeekControlsTest, TheFrameBarFollowsFramesAndATapSeeksToTheFrameUnderIt) {
    auto* bar = E("Progress3D").AddComponent<VideoProgressBar3D>();
    bar->videoPlayer = &player;
    bar->progress3D = E("Progress3D").GetComponent<Image>();
    bar->VideoSlider3D = E("VideoSlider3D").GetComponent<Slider>();
    // Frame 45 of 180 is a quarter, for the fill and the slider alike.
    player.frames = 180;
    player.currentFrame = 45;
    Frames(1);
    EXPECT_FLOAT_EQ(bar->progress3D->fillAmount, 0.25f);
    EXPECT_FLOAT_EQ(bar->VideoSlider3D->value(), 0.25f);

    const Rect r = E("Progress3D").ScreenRect();
    struct Case {
        float x;
        std::int64_t frame;
    };
    // The place on the bar is clamped to its ends: 50 left of it gives frame 0, 200 right of it
    // gives 180. The right edge stands for the frame count itself, and the middle for 0.5 × 180 =
    // 90.
    const Case cases[] = {{r.x + r.width, 180}, {r.x - 50, 0}, {r.x + r.width * 0.5f, 90}, {r.x + r.width + 200, 180}};
    for (const Case& c : cases) {
        player.frameSeeks.clear();
        PointerEventData e;
        e.position = {c.x, r.Center().y};
        // Called directly, because positions outside the bar are part of the cases.
        bar->TrySkip(e);
        ASSERT_EQ(player.frameSeeks.size(), 1u);
        EXPECT_EQ(player.frameSeeks[0], c.frame) << c.x;
    }
}

TEST_F(SeekControlsTest, TheKnobStopsAtTheBarsEndAndItsReleaseJumpsThere) {
    player.frames = 180;
    auto* progress = E("VideoPlayerProgressBar").AddComponent<VideoPlayerProgress>();
    progress->btnPlay = &E("BtnPlay3D");
    progress->btnPause = &E("BtnPause3D");
    progress->knob = &E("Knob");
    progress->progressBar = &E("ProgressBar");
    progress->progressBarBG = &E("ProgressBarBG");
    progress->videoPlayer = &player;
    auto* knob = E("Knob").AddComponent<KnobVideoPlayer>();
    // The knob is given just the element. By the end of the first frame it has found the
    // VideoPlayerProgress on it, so that component is added and filled in before.
    knob->videoPlayer = &E("VideoPlayerProgressBar");
    Frames(1);
    ASSERT_EQ(knob->ObjVPP, progress);
    EXPECT_EQ(progress->progressBarWidth, 1000);
    EXPECT_EQ(player.frameSeeks, std::vector<std::int64_t>{100});
    EXPECT_TRUE(E("BtnPause3D").activeSelf());
    EXPECT_FALSE(E("BtnPlay3D").activeSelf());

    // Following: a quarter through, the bar is 250 wide and the knob at its end.
    player.currentFrame = 45;
    // The bar's width is its x scale: 45 / 180 × 1000 = 250.
    Frames(1);
    const float barX = E("ProgressBar").localPosition().x;
    EXPECT_FLOAT_EQ(E("ProgressBar").rt.localScale.x, 250);
    EXPECT_FLOAT_EQ(E("Knob").localPosition().x, barX + 250);

    // Dragged far past the end: held at the end, the film paused, the bar full.
    const Vec2 start = E("Knob").ScreenRect().Center();
    const Rect bg = E("ProgressBarBG").ScreenRect();
    scene->input().pointerQueue.push_back({PointerAction::Down, 0, start, true});
    // Press and move are queued together, so one frame handles both. The move also leaves the bar
    // by 300 vertically, yet the knob keeps its height.
    scene->input().pointerQueue.push_back({PointerAction::Move, 0, {bg.x + bg.width + 400, start.y + 300}, false});
    Frames(1);
    EXPECT_TRUE(progress->knobIsDragging);
    EXPECT_FALSE(progress->videoIsPlaying);
    EXPECT_GT(player.pauses, 0);
    EXPECT_FLOAT_EQ(E("Knob").localPosition().x, progress->maxKnobX);
    EXPECT_FLOAT_EQ(E("Knob").localPosition().y, progress->knobPosY);
    EXPECT_FLOAT_EQ(E("ProgressBar").rt.localScale.x, 1000);
    // Drops the seeks made so far, so that the release alone accounts for the one seek to frame
    // 180.
    player.frameSeeks.clear();
    scene->input().pointerQueue.push_back({PointerAction::Up, 0, {bg.x + bg.width + 400, start.y + 300}, false});
    Frames(1);
    EXPECT_EQ(player.frameSeeks, std::vector<std::int64_t>{180});
    EXPECT_TRUE(progress->videoIsPlaying);
    EXPECT_TRUE(progress->videoIsJumping);
    // For two seconds the bar does not follow the player back.
    player.currentFrame = 10;
    // The hold lasts two seconds: 1.9 s is still inside it, and 0.2 s more passes its end. The bar
    // then drops to 10 / 180 of 1000, about 55.6.
    RunSeconds(1.9f);
    EXPECT_FLOAT_EQ(E("ProgressBar").rt.localScale.x, 1000);
    RunSeconds(0.2f);
    EXPECT_FALSE(progress->videoIsJumping);
    EXPECT_NEAR(E("ProgressBar").rt.localScale.x, 1000.0f * 10 / 180, 1e-3);

    // The pause button toggles playback.
    Tap("BtnPause3D");
    EXPECT_FALSE(progress->videoIsPlaying);
}

} // namespace
} // namespace zeko::mediatest
