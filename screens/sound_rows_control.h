#pragma once
// What the audio panel asks of the sound playback (SoundPlayback, media/): to take the rows the
// panel made (it binds their elements and audio sources), a row's button press, and stopping the
// playing sound. The main screen works without one (no sound plays then).
#include <string>
#include <vector>

namespace zeko {

class Element;

class SoundRowsControl {
public:
    virtual ~SoundRowsControl() = default;
    virtual void TakeRows(const std::vector<Element*>& rows) = 0;
    virtual void PressRow(int index, const std::string& source, const std::string& textPath) = 0;
    virtual void StopAllSounds() = 0;
};

} // namespace zeko
