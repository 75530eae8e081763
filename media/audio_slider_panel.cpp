/*
 * Keeps one sound row's slider, time label and loading bar in step with the row's audio source.
 * Bind comes first: it looks up the elements and creates the source, and the slider handlers
 * return early until both source and slider exist. A slider change enters at SliderMoved, which
 * either relabels or hands over to ChangeAudioTime to seek. MusicSlider pairs a slider with a
 * source it is given, without a label.
 */
#include "media/audio_slider_panel.h"

#include <cmath>

#include "engine/element.h"
#include "engine/scenefile/binder.h"
#include "engine/ui_controls.h"
#include "engine/ui_graphics.h"
#include "media/time_labels.h"

namespace zeko {

Result<void> AudioSliderPanel::Bind(MediaService* media) {
    Binder b(element());
    AudioPlayButton = b.Button("AudioPlayButton");
    AudioButtonPicture = b.Image("AudioPlayButton");
    AudioText = b.Text("AudioText");
    sliderAudio = b.Slider("sliderAudio");
    LoadBar = b.Element("LoadBar");
    AudioCurrentTimeText = b.Text("AudioCurrentTimeText");
    soundTarget = std::make_unique<AudioSource>(media);
    return b.Finish("AudioSliderPanel " + element().Path());
}

void AudioSliderPanel::ChangeAudioTime() {
    if (!soundTarget || !sliderAudio) return;
    const float length = soundTarget->length();
    const float position = length * sliderAudio->value();
    soundTarget->SetTime(position);
    tmpTotalTime = AudioTimeText(length, length);
    tmpcurrentTime = AudioTimeText(position, length);
    if (AudioCurrentTimeText) AudioCurrentTimeText->text = tmpcurrentTime + " / " + tmpTotalTime;
}

void AudioSliderPanel::SliderMoved() {
    if (!soundTarget || !sliderAudio) return;
    const float length = soundTarget->length();
    // The slider value counts as a fraction of the length: 0.5 of a 120 s sound asks for 60 s.
    // With the sound at 59.9 s the gap is 0.1 s and playback runs on; at 50 s it seeks.
    const float position = length * sliderAudio->value();
    // A frame's progress differs from the playing position by rounding only.
    if (std::abs(position - soundTarget->time()) > kFollowTolerance) {
        ChangeAudioTime();
        return;
    }
    tmpTotalTime = AudioTimeText(length, length);
    tmpcurrentTime = AudioTimeText(position, length);
    if (AudioCurrentTimeText) AudioCurrentTimeText->text = tmpcurrentTime + " / " + tmpTotalTime;
}

void AudioSliderPanel::SetLoadBarWidth(float width) {
    if (LoadBar) LoadBar->rt.sizeDelta.x = width;
}

float AudioSliderPanel::LoadBarWidth() const { return LoadBar ? LoadBar->rt.sizeDelta.x : 0; }

void MusicSlider::Update() {
    if (!audioSource || !slider || audioSource->length() <= 0) return;
    slider->SetValueWithoutNotify(audioSource->time() / audioSource->length());
}

void MusicSlider::ChangeAudioTime() {
    if (audioSource && slider) audioSource->SetTime(audioSource->length() * slider->value());
}

} // namespace zeko
