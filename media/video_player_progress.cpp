/*
 * Links a progress bar and its knob to a player in both directions. While nobody touches the knob,
 * Update moves bar and knob by the current frame. KnobVideoPlayer forwards the pointer: pressing
 * pauses the film and fixes the knob's range, dragging moves the knob within it, and releasing
 * plays on from the chosen frame. Two flags, knobIsDragging and videoIsJumping, keep Update from
 * moving the knob meanwhile.
 */
#include "media/video_player_progress.h"

#include <algorithm>

#include "engine/element.h"
#include "engine/layout.h"
#include "engine/media_player.h"

namespace zeko {
namespace {

// The first frame shown when the bar starts, as the 3D view has always begun.
constexpr std::int64_t kStartFrame = 100;

// A screen point in the parent space of `e` (layout units, origin at the parent's pivot).
std::optional<Vec3> PointInParent(const Element& e, Vec2 screen) {
    // There is no result for an element without a parent or a parent whose transform cannot be
    // inverted; the drag then leaves the knob where it is.
    if (!e.parent()) return std::nullopt;
    auto inverse = LayoutOf(*e.parent()).world.Inverse();
    if (!inverse) return std::nullopt;
    return inverse->Point({screen.x, screen.y, 0});
}

} // namespace

void VideoPlayerProgress::Start() {
    // The height is remembered so that a drag can put the knob back on its line.
    if (knob) knobPosY = knob->localPosition().y;
    if (btnPause) btnPause->SetActive(true);
    if (btnPlay) btnPlay->SetActive(false);
    if (videoPlayer) videoPlayer->SetFrame(kStartFrame);
    if (progressBarBG) progressBarWidth = progressBarBG->rect().width;
    // The buttons' press handlers stand in for the colliders the bar's buttons are found by.
    for (Element* button : {btnPause, btnPlay}) {
        if (!button) continue;
        auto* handler = button->GetComponent<PointerHandler>();
        if (!handler) handler = button->AddComponent<PointerHandler>();
        handler->onDown = [this](PointerEventData&) { BtnPlayVideo(); };
    }
}

void VideoPlayerProgress::Update() {
    // A frame count of 0 would divide by zero below.
    if (knobIsDragging || videoIsJumping || !videoPlayer || videoPlayer->frameCount() == 0) return;
    const float f = float(videoPlayer->frame()) / float(videoPlayer->frameCount());
    if (progressBar) {
        Vec3 s = progressBar->rt.localScale;
        // The scale itself carries the width: frame 50 of 100 on a 200 wide bar gives 0.5 * 200 =
        // 100.
        progressBar->rt.localScale = {f * progressBarWidth, s.y, 0};
        if (knob) {
            Vec3 k = knob->localPosition();
            knob->SetLocalPosition({progressBar->localPosition().x + f * progressBarWidth, k.y, 0});
        }
    }
}

void VideoPlayerProgress::BtnPlayVideo() {
    if (videoIsPlaying) VideoStop();
    else VideoPlay();
}

void VideoPlayerProgress::VideoPlay() {
    videoIsPlaying = true;
    if (videoPlayer) videoPlayer->Play();
}

void VideoPlayerProgress::VideoStop() {
    videoIsPlaying = false;
    if (videoPlayer) videoPlayer->Pause();
}

// Must come before a drag, which clamps to the range set here; a bar at 10 with width 200 allows
// 10 to 210.
void VideoPlayerProgress::KnobOnPressDown() {
    VideoStop();
    minKnobX = progressBar ? progressBar->localPosition().x : 0;
    maxKnobX = minKnobX + progressBarWidth;
}

void VideoPlayerProgress::KnobOnDrag(const PointerEventData& pointer) {
    knobIsDragging = true;
    videoIsJumping = true;
    if (!knob) return;
    // The knob first goes to the pointer, then the lines below limit x and restore the height, so
    // the pointer's y has no lasting effect.
    if (auto at = PointInParent(*knob, pointer.position)) knob->SetLocalPosition({at->x, at->y, 0});
    newKnobX = std::clamp(knob->localPosition().x, minKnobX, maxKnobX);
    knob->SetLocalPosition({newKnobX, knobPosY, 0});
    CalcKnobSimpleValue();
    if (progressBar) {
        Vec3 s = progressBar->rt.localScale;
        progressBar->rt.localScale = {simpleKnobValue * progressBarWidth, s.y, s.z};
    }
}

void VideoPlayerProgress::CalcKnobSimpleValue() {
    maxKnobValue = maxKnobX - minKnobX;
    knobValue = (knob ? knob->localPosition().x : 0) - minKnobX;
    // With a range of 10 to 210, a knob at 60 gives 50 / 200 = 0.25.
    simpleKnobValue = knobValue / maxKnobValue;
}

void VideoPlayerProgress::KnobOnRelease() {
    knobIsDragging = false;
    CalcKnobSimpleValue();
    // Plays even if the film was paused before the press, since the earlier state is not kept.
    VideoPlay();
    VideoJump();
    StartTask(DelayedSetVideoIsJumpingToFalse());
}

void VideoPlayerProgress::VideoJump() {
    if (!videoPlayer) return;
    // 0.25 of 400 frames is frame 100; fractions are cut off.
    const float frame = simpleKnobValue * float(videoPlayer->frameCount());
    videoPlayer->SetFrame(std::int64_t(frame));
}

Task<> VideoPlayerProgress::DelayedSetVideoIsJumpingToFalse() {
    // Update stays off for these two seconds, so the knob does not spring back to the old frame
    // while the player is still seeking.
    co_await WaitForSeconds(2);
    SetVideoIsJumpingToFalse();
}

void VideoPlayerProgress::DescribeState(StateWriter& out) const {
    out.Field("simpleKnobValue", simpleKnobValue);
    out.Field("progressBarWidth", progressBarWidth);
    out.Field("knobIsDragging", knobIsDragging);
    out.Field("videoIsJumping", videoIsJumping);
    out.Field("videoIsPlaying", videoIsPlaying);
}

void KnobVideoPlayer::Start() {
    // An ObjVPP that was assigned beforehand is kept; otherwise it comes from the element in
    // videoPlayer.
    if (videoPlayer && !ObjVPP) ObjVPP = videoPlayer->GetComponent<VideoPlayerProgress>();
}

void KnobVideoPlayer::OnPointerDown(PointerEventData&) {
    if (ObjVPP) ObjVPP->KnobOnPressDown();
}

void KnobVideoPlayer::OnPointerUp(PointerEventData&) {
    if (ObjVPP) ObjVPP->KnobOnRelease();
}

void KnobVideoPlayer::OnDrag(PointerEventData& e) {
    if (ObjVPP) ObjVPP->KnobOnDrag(e);
}

} // namespace zeko
