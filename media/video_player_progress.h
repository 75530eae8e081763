#pragma once
// The progress bar of the 3D view with a draggable knob and play/pause buttons. The bar is an
// element one layout unit wide whose x scale is its drawn width; the knob sits on the bar's right
// end. Dragging the knob pauses the film; releasing it plays from the frame under the knob, and
// for 2 s the bar does not follow the player, so it does not jump back while the seek lands.
#include "engine/behaviour.h"
#include "engine/pointer.h"

namespace zeko {

class Element;
class MediaPlayer;

class VideoPlayerProgress final : public Behaviour {
public:
    Element* btnPlay = nullptr;
    Element* btnPause = nullptr;
    Element* knob = nullptr;
    Element* progressBar = nullptr;
    Element* progressBarBG = nullptr;   // its width is the bar's full width
    float maxKnobValue = 0, newKnobX = 0, maxKnobX = 0, minKnobX = 0, knobPosY = 0;
    float simpleKnobValue = 0, knobValue = 0, progressBarWidth = 0;
    bool knobIsDragging = false, videoIsJumping = false, videoIsPlaying = false;
    MediaPlayer* videoPlayer = nullptr;

    void Start() override;
    void Update() override;
    const char* DescribeName() const override { return "VideoPlayerProgress"; }
    void DescribeState(StateWriter& out) const override;

    void BtnPlayVideo();
    void VideoPlay();
    void VideoStop();
    void KnobOnPressDown();
    void KnobOnDrag(const PointerEventData& pointer);
    void KnobOnRelease();
    void CalcKnobSimpleValue();
    void VideoJump();
    void SetVideoIsJumpingToFalse() { videoIsJumping = false; }
    Task<> DelayedSetVideoIsJumpingToFalse();
};

// The knob's pointer adapter: press, release and drag go to the bar's VideoPlayerProgress.
class KnobVideoPlayer final : public Behaviour, public IPointerDownHandler, public IPointerUpHandler, public IDragHandler {
public:
    Element* videoPlayer = nullptr;        // the element holding the progress bar
    VideoPlayerProgress* ObjVPP = nullptr; // found at start on that element

    void Start() override;
    void OnPointerDown(PointerEventData&) override;
    void OnPointerUp(PointerEventData&) override;
    void OnDrag(PointerEventData& e) override;
    const char* DescribeName() const override { return "KnobVideoPlayer"; }
};

} // namespace zeko
