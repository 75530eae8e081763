#pragma once
// One sound row: play/stop button, title, progress slider, loading bar, time label and the row's
// audio source. Its elements are found by name inside the row.
#include <memory>
#include <string>

#include "engine/behaviour.h"
#include "engine/result.h"
#include "media/audio_source.h"

namespace zeko {

class Button;
class Element;
class Image;
class Slider;
class Text;

class AudioSliderPanel final : public Behaviour {
public:
    // The loading bar's width when the sound is complete, and after a cancelled load.
    static constexpr float kLoadBarFull = 524;
    static constexpr float kLoadBarEmpty = 10;
    // Seconds a slider move may differ from the playing position and still count as following it.
    static constexpr float kFollowTolerance = 0.25f;

    // Binds the row's elements below its own element and gives it its audio source.
    Result<void> Bind(MediaService* media);

    Button* AudioPlayButton = nullptr;
    Image* AudioButtonPicture = nullptr;
    std::string currentSoundObj;
    int currentSoundINT = 0;
    Text* AudioText = nullptr;
    Slider* sliderAudio = nullptr;
    std::unique_ptr<AudioSource> soundTarget;
    Element* LoadBar = nullptr;
    Text* AudioCurrentTimeText = nullptr;
    std::string tmpTotalTime;
    std::string tmpcurrentTime;

    // The slider's value change: seeks the sound and shows "position / length".
    void ChangeAudioTime();
    // The slider's value change as bound in the scene: a move away from the playing position seeks
    // (ChangeAudioTime); the per-frame progress moving it along only updates the time label.
    void SliderMoved();
    void SetLoadBarWidth(float width);
    float LoadBarWidth() const;
};

// A stand-alone slider for one audio source: it follows the sound and seeks it when moved.
class MusicSlider final : public Behaviour {
public:
    AudioSource* audioSource = nullptr;
    Slider* slider = nullptr;
    void Update() override;
    void ChangeAudioTime();
};

} // namespace zeko
