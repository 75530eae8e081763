#pragma once
// The frame-based fill bar of the 3D/AR presentation: it follows the player's frame, and a tap or
// drag on it seeks to the frame under the pointer.
#include "engine/behaviour.h"
#include "engine/pointer.h"

namespace zeko {

class Image;
class MediaPlayer;
class Slider;

class VideoProgressBar3D final : public Behaviour, public IPointerDownHandler, public IDragHandler {
public:
    MediaPlayer* videoPlayer = nullptr;
    Image* progress3D = nullptr;     // filled picture; its rectangle is the tap area
    Slider* VideoSlider3D = nullptr; // mirrors the fill

    void Update() override;
    void OnPointerDown(PointerEventData& e) override { TrySkip(e); }
    void OnDrag(PointerEventData& e) override { TrySkip(e); }
    const char* DescribeName() const override { return "VideoProgressBar3D"; }

    void TrySkip(const PointerEventData& pointer);
    void SkipToPercent(float p);
};

} // namespace zeko
