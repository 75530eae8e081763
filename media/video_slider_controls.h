#pragma once
// The seek slider of the video panel with its ten-second jumps and time labels. It sits on the
// slider's element: dragging or pressing the slider seeks, and every frame the slider, its
// filled handle and the labels follow the player.
#include <string>

#include "engine/behaviour.h"
#include "engine/pointer.h"
#include "engine/result.h"

namespace zeko {

class Button;
class Element;
class Image;
class MediaPlayer;
class ModalWindow;
class Slider;
class Text;

class VideoSliderControls : public Behaviour, public IPointerDownHandler, public IPointerUpHandler, public IDragHandler {
public:
    // The elements' names; the 3D twin binds its own.
    struct Names {
        const char* slider = "VideoSlider";
        const char* handle = "VideoSliderHandle";
        const char* currentMinutes = "VideoCurrentMinutes";
        const char* currentSeconds = "VideoCurrentSeconds";
        const char* totalMinutes = "VideoTotalMinutes";
        const char* totalSeconds = "VideoTotalSeconds";
        const char* forward = "GoForwardButton";
        const char* backward = "GoBackwardButton";
        const char* plusText = "PlusTenSecondsText";
        const char* minusText = "MinusTenSecondsText";
        const char* forwardSelected = "GoForwardButtonSelected";
        const char* backwardSelected = "GoBackwardButtonSelected";
    };

    // Binds the elements below `root`; the control sits on the slider's element (Attach).
    static Result<VideoSliderControls*> Attach(Element& root);
    static Result<VideoSliderControls*> Attach(Element& root, const Names& names);

    MediaPlayer* videoPlayer = nullptr;
    Slider* VideoSlider = nullptr;
    bool dragging = false;
    Image* Handle = nullptr;
    ModalWindow* objMW = nullptr;
    Text* currentMinutes = nullptr;
    Text* currentSeconds = nullptr;
    Text* totalMinutes = nullptr;
    Text* totalSeconds = nullptr;
    Button* GoForwardButton = nullptr;
    Button* GoBackwardButton = nullptr;
    Element* PlusTenSecondsText = nullptr;
    Element* MinusTenSecondsText = nullptr;
    Element* GoForwardButtonSelected = nullptr;
    Element* GoBackwardButtonSelected = nullptr;
    float TenSeconds = 10;

    void Start() override;
    void Update() override;
    void OnPointerDown(PointerEventData&) override;
    void OnPointerUp(PointerEventData&) override;
    void OnDrag(PointerEventData&) override;
    const char* DescribeName() const override { return "VideoSliderControls"; }
    void DescribeState(StateWriter& out) const override;

    void GoTenSecForward();
    void GoTenSecBackward();
    Task<> VideoDescTimerForward(float seconds);
    Task<> VideoDescTimerBackward(float seconds);
    void SetCurrentTimeUI();
    void SetTotalTimeUI();

protected:
    // The seek of a drag, a press and a release: slider value × length, truncated to seconds.
    void VideoSkip();
    Result<void> BindElements(Element& root, const Names& names);

private:
    int m_forwardListener = 0, m_backwardListener = 0;
};

// The twin of the 3D/AR presentation: the same operations on its own elements, under the names
// the 3D layout uses.
class VideoSliderControls3D final : public VideoSliderControls {
public:
    static Names Names3D();
    static Result<VideoSliderControls3D*> Attach(Element& root);

    Slider*& VideoSlider3D = VideoSlider;
    Button*& GoForwardButton3D = GoForwardButton;
    Button*& GoBackwardButton3D = GoBackwardButton;
    Element*& PlusTenSecondsText3D = PlusTenSecondsText;
    Element*& MinusTenSecondsText3D = MinusTenSecondsText;
    Element*& GoForwardButtonSelected3D = GoForwardButtonSelected;
    Element*& GoBackwardButtonSelected3D = GoBackwardButtonSelected;

    const char* DescribeName() const override { return "VideoSliderControls3D"; }
    Task<> VideoDescTimerForward3D(float seconds) { return VideoDescTimerForward(seconds); }
    Task<> VideoDescTimerBackward3D(float seconds) { return VideoDescTimerBackward(seconds); }
};

} // namespace zeko
