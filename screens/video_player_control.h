#pragma once
// What the main screen asks of the video controller (VideoPlayerController, media/): whether a
// video plays, pausing it, and putting its elements back to their start. The main screen works
// without one (nothing plays then).
namespace zeko {

class VideoPlayerControl {
public:
    virtual ~VideoPlayerControl() = default;
    virtual bool videoPlays() const = 0;
    virtual void SetVideoPlays(bool plays) = 0;
    virtual void PauseVideo() = 0;
    virtual void DefaultVideoPlayerGameObjects() = 0;
};

} // namespace zeko
