#pragma once
// VideoPlayerController: drives the video panel's player. It lays the picture area out for one
// of three display modes (0 plain, 30 green screen over the camera picture, any other value the
// 3D view), prepares the film a second after the panel asks, plays it (or leaves the first post
// of a category paused), shows the on-screen controls for five seconds after a tap, and puts
// everything back when the viewer closes or another panel opens.
//
// The film's sound plays through the same player, so there is no separate audio source to start
// and pause beside it. Green-screen keying happens on the frames in GStreamer's threads (the
// "shaders" below choose it), so the picture itself draws with the default material.
#include <functional>
#include <memory>
#include <string>

#include "engine/behaviour.h"
#include "engine/media_player.h"
#include "engine/result.h"
#include "screens/video_player_control.h"

namespace zeko {

class AspectRatioFitter;
class Button;
class Element;
class Image;
class ModalWindow;
class RawImage;
struct Sprite;
class Text;
class VideoSliderControls;

// How the frames of the panel's film are drawn.
enum class VideoShader { Default, GreenToTransparent };
// The shader by the scene's name ("Custom/GreenToTransparent", "UI/Default"); unknown names draw
// as the default.
VideoShader FindVideoShader(const std::string& name);

class VideoPlayerController final : public Behaviour, public VideoPlayerControl {
public:
    // The service that makes the players; null plays nothing (a build without media).
    explicit VideoPlayerController(MediaService* media);

    // Binds the player's elements by name; every missing one in one error.
    Result<void> Bind(Element& root);

    void Start() override;
    // Keeps the players' frames at the size their pictures are drawn at.
    void Update() override;
    const char* DescribeName() const override { return "VideoPlayerController"; }
    void DescribeState(StateWriter& out) const override;

    // VideoPlayerControl, for the main screen.
    bool videoPlays() const override { return m_videoPlays; }
    void SetVideoPlays(bool plays) override { m_videoPlays = plays; }
    void PauseVideo() override;
    void DefaultVideoPlayerGameObjects() override;

    void PrepareVideoPlayerGameObjects() override;
    Task<> PrepareVideoPlayer(float seconds);
    Task<> PlayVideo();
    void PlayPauseVideo();
    void VideoIsFinished(MediaPlayer& player);
    void ActivateVideoButtons();
    Task<> DeActivateVideoButtons(float seconds);

    const std::string& GetVideoURL() const { return videoUrl; }
    void SetVideoURL(const std::string& url) override { videoUrl = url; }
    bool GetVideoPlays() const { return m_videoPlays; }
    int GetCurrentVideoInt() const { return currentVideoINT2D3D; }
    void SetCurrentVideoInt(int mode) override { currentVideoINT2D3D = mode; }

    // --- Collaborators (scene assembly).
    ModalWindow* objMW = nullptr;
    VideoSliderControls* objVSC = nullptr;
    // The viewer's layout step after a film is prepared (fixResponseContent of the main screen);
    // empty while the viewer does not provide it.
    std::function<void(const std::string&)> fixResponseContent;

    // --- Elements.
    Image* BlackBackgroundRotationObject = nullptr;
    Button* ButtonActivateVideoButtons = nullptr;
    Button* PlayButton = nullptr;
    Image* PlayButtonImage = nullptr;
    Element* VideoTimeDisplay = nullptr;
    Element* VideoHandle = nullptr;
    Element* GoForwardButton = nullptr;
    Element* GoBackwardButton = nullptr;
    Image* VideoPlayerHolder = nullptr;
    Image* BlackVideoPanel = nullptr;
    RawImage* VideoPlayerRawImage = nullptr;
    AspectRatioFitter* imageFitter = nullptr;
    // Shown instead of the picture when the film cannot be played.
    Text* VideoErrorText = nullptr;
    // The 3D view: its panel and picture, and its player for the 3D controls.
    Element* Video3DPanel = nullptr;
    RawImage* VideoPlayer3DRawImage = nullptr;

    std::shared_ptr<Sprite> butt_play_sprite, butt_pouse_sprite;
    VideoShader shaderTransparent = VideoShader::GreenToTransparent;
    VideoShader shaderDefault = VideoShader::Default;

    // --- Players and state.
    std::unique_ptr<MediaPlayer> vantoVideoPlayer;
    std::unique_ptr<MediaPlayer> videoPlayer3D;
    std::string videoUrl;
    int currentVideoINT2D3D = 0;

    static constexpr const char* kCannotPlay = "Das Video kann nicht abgespielt werden.";

private:
    void UseShader(VideoShader shader);
    void ShowControls(bool on);
    void ShowPlayPicture(bool play);
    void OnPlayerError(const std::string& message);
    Task<> PlayIn3DView();

    MediaService* m_media = nullptr;
    bool m_videoPlays = false;
    int m_finishedListener = 0;
    TaskHandle m_prepare, m_play, m_play3D;
};

} // namespace zeko
