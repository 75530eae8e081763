/*
 * Couples a slider to the player's clock in both directions. Attach puts the control on the
 * slider's element and binds the rest by name, then Start hooks up the jump buttons. Update
 * carries the player's time to the labels, handle and slider, while pointer events carry the
 * slider's value back to the player as a seek. The dragging flag decides which side leads: while
 * it is set, Update leaves the slider and its handle alone.
 */
#include "media/video_slider_controls.h"

#include "engine/element.h"
#include "engine/media_player.h"
#include "engine/scenefile/binder.h"
#include "engine/ui_controls.h"
#include "engine/ui_graphics.h"
#include "media/time_labels.h"

namespace zeko {
namespace {

constexpr float kPressedHandleScale = 1.4f;

void Show(Element* e, bool on) {
    if (e) e->SetActive(on);
}

} // namespace

Result<VideoSliderControls*> VideoSliderControls::Attach(Element& root) { return Attach(root, Names{}); }

// Works in two passes: the first binder finds only the slider's element, because the component
// must exist there before BindElements can fill its fields. The check on Finish comes before
// slider is used, as a missing name leaves nothing to attach to.
Result<VideoSliderControls*> VideoSliderControls::Attach(Element& root, const Names& names) {
    Binder b(root);
    Element* slider = b.Element(names.slider);
    if (auto bound = b.Finish("VideoSliderControls"); !bound) return Error{bound.error()};
    auto* controls = slider->AddComponent<VideoSliderControls>();
    if (auto bound = controls->BindElements(root, names); !bound) return Error{bound.error()};
    return controls;
}

Result<void> VideoSliderControls::BindElements(Element& root, const Names& names) {
    Binder b(root);
    // The slider is taken from this control's own element, where Attach has put it; the other
    // elements are looked up by name below root.
    VideoSlider = element().GetComponent<Slider>();
    if (!VideoSlider) b.Slider(names.slider);
    Handle = b.Image(names.handle);
    currentMinutes = b.Text(names.currentMinutes);
    currentSeconds = b.Text(names.currentSeconds);
    totalMinutes = b.Text(names.totalMinutes);
    totalSeconds = b.Text(names.totalSeconds);
    GoForwardButton = b.Button(names.forward);
    GoBackwardButton = b.Button(names.backward);
    PlusTenSecondsText = b.Element(names.plusText);
    MinusTenSecondsText = b.Element(names.minusText);
    GoForwardButtonSelected = b.Element(names.forwardSelected);
    GoBackwardButtonSelected = b.Element(names.backwardSelected);
    return b.Finish(DescribeName());
}

void VideoSliderControls::Start() {
    if (GoForwardButton) {
        // The old listener is removed before the new one is added, so that running Start again
        // does not make one click jump twice.
        GoForwardButton->onClick.RemoveListener(m_forwardListener);
        m_forwardListener = GoForwardButton->onClick.AddListener([this] { GoTenSecForward(); });
    }
    if (GoBackwardButton) {
        GoBackwardButton->onClick.RemoveListener(m_backwardListener);
        m_backwardListener = GoBackwardButton->onClick.AddListener([this] { GoTenSecBackward(); });
    }
}

void VideoSliderControls::Update() {
    if (!videoPlayer || !VideoSlider) return;
    const float length = float(videoPlayer->length());
    // A length of zero, as with no film loaded, gives 0 instead of a division by zero. At 30 s of
    // 120 s progress is 0.25.
    const float progress = length > 0 ? float(videoPlayer->time()) / length : 0;
    // This stands before the dragging check, so the time labels keep running during a drag. When
    // the player is not playing they keep their last text.
    if (videoPlayer->isPlaying()) {
        SetCurrentTimeUI();
        SetTotalTimeUI();
    }
    if (dragging) return;
    if (Handle) Handle->fillAmount = progress;
    // Only a playing film moves the slider; when it is paused the slider stays where the user left
    // it, while the handle's fill above still follows the player's time.
    if (videoPlayer->isPlaying()) VideoSlider->SetValue(progress);
}

void VideoSliderControls::VideoSkip() {
    if (!videoPlayer || !VideoSlider) return;
    // A 32-bit product, truncated to whole seconds, as the seek bar has always computed it.
    const float target = VideoSlider->value() * float(videoPlayer->length());
    // A slider at 0.5 of a 125 s film gives 62.5, so the seek goes to 62 s.
    videoPlayer->SetTime(double(int(target)));
}

void VideoSliderControls::OnDrag(PointerEventData&) { VideoSkip(); }

void VideoSliderControls::OnPointerDown(PointerEventData&) {
    if (Handle) Handle->element().rt.localScale = {kPressedHandleScale, kPressedHandleScale, kPressedHandleScale};
    VideoSkip();
    // From here until OnPointerUp, Update no longer writes the slider, which would otherwise be
    // pulled back to the playing position under the finger.
    dragging = true;
}

void VideoSliderControls::OnPointerUp(PointerEventData&) {
    if (Handle) Handle->element().rt.localScale = {1, 1, 1};
    VideoSkip();
    dragging = false;
}

// The jumps start from the slider's position, not from the player's own clock, and hand the
// player what they compute, also before the start or past the end.
void VideoSliderControls::GoTenSecForward() {
    if (!videoPlayer || !VideoSlider) return;
    // Unlike VideoSkip this keeps the fraction: 0.5 of 125 s plus 10 gives 72.5 s.
    videoPlayer->SetTime(double(VideoSlider->value() * float(videoPlayer->length()) + TenSeconds));
    StartTask(VideoDescTimerForward(1));
}

void VideoSliderControls::GoTenSecBackward() {
    if (!videoPlayer || !VideoSlider) return;
    videoPlayer->SetTime(double(VideoSlider->value() * float(videoPlayer->length()) - TenSeconds));
    StartTask(VideoDescTimerBackward(1));
}

// Runs as a task, so the wait suspends only this function and frames go on while the text is
// visible. Show accepts a null element, so a jump works without its text.
Task<> VideoSliderControls::VideoDescTimerForward(float seconds) {
    Show(PlusTenSecondsText, true);
    co_await WaitForSeconds(seconds);
    Show(PlusTenSecondsText, false);
}

Task<> VideoSliderControls::VideoDescTimerBackward(float seconds) {
    Show(MinusTenSecondsText, true);
    co_await WaitForSeconds(seconds);
    Show(MinusTenSecondsText, false);
}

void VideoSliderControls::SetCurrentTimeUI() {
    if (!videoPlayer) return;
    MinutesSeconds t = MinutesSecondsOf(videoPlayer->time());
    if (currentMinutes) currentMinutes->text = t.minutes;
    if (currentSeconds) currentSeconds->text = t.seconds;
}

void VideoSliderControls::SetTotalTimeUI() {
    if (!videoPlayer) return;
    MinutesSeconds t = MinutesSecondsOf(videoPlayer->length());
    if (totalMinutes) totalMinutes->text = t.minutes;
    if (totalSeconds) totalSeconds->text = t.seconds;
}

void VideoSliderControls::DescribeState(StateWriter& out) const {
    out.Field("dragging", dragging);
    out.Field("TenSeconds", TenSeconds);
}

// Replaces all twelve default names; one left out would keep the default and look for the flat
// panel's element.
VideoSliderControls::Names VideoSliderControls3D::Names3D() {
    Names n;
    n.slider = "VideoSlider3D";
    n.handle = "VideoSlider3DHandle";
    n.currentMinutes = "VideoCurrentMinutes3D";
    n.currentSeconds = "VideoCurrentSeconds3D";
    n.totalMinutes = "VideoTotalMinutes3D";
    n.totalSeconds = "VideoTotalSeconds3D";
    n.forward = "GoForwardButton3D";
    n.backward = "GoBackwardButton3D";
    n.plusText = "PlusTenSecondsText3D";
    n.minusText = "MinusTenSecondsText3D";
    n.forwardSelected = "GoForwardButtonSelected3D";
    n.backwardSelected = "GoBackwardButtonSelected3D";
    return n;
}

// Repeats the base class's steps because the component added must be a VideoSliderControls3D; the
// base Attach would add a plain VideoSliderControls.
Result<VideoSliderControls3D*> VideoSliderControls3D::Attach(Element& root) {
    const Names names = Names3D();
    Binder b(root);
    Element* slider = b.Element(names.slider);
    if (auto bound = b.Finish("VideoSliderControls3D"); !bound) return Error{bound.error()};
    auto* controls = slider->AddComponent<VideoSliderControls3D>();
    if (auto bound = controls->BindElements(root, names); !bound) return Error{bound.error()};
    return controls;
}

} // namespace zeko
