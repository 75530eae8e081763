#pragma once
// What the main screen asks of the video controller (VideoPlayerController, media/): whether a
// video plays, pausing it, putting its elements back to their start, and preparing a chosen film
// (its address and display mode, then the preparation). The main screen works without one
// (nothing plays then).
#include <string>

namespace zeko {

class VideoPlayerControl {
public:
    virtual ~VideoPlayerControl() = default;
    virtual bool videoPlays() const = 0;
    virtual void SetVideoPlays(bool plays) = 0;
    virtual void PauseVideo() = 0;
    virtual void DefaultVideoPlayerGameObjects() = 0;
    virtual void SetVideoURL(const std::string& url) = 0;
    virtual void SetCurrentVideoInt(int mode) = 0;
    virtual void PrepareVideoPlayerGameObjects() = 0;
};

} // namespace zeko
