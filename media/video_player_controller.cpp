/*
 * Turns a film address and a display mode into a moving picture in the video panel or the 3D view.
 * Bind has to run before Start, which hooks up the buttons it found. A panel film then goes from
 * PrepareVideoPlayerGameObjects through the tasks PrepareVideoPlayer and PlayVideo, while modes
 * other than 0 and 30 go to PlayIn3DView. The task handles let a new film replace work still
 * waiting for the old one. Play, pause, end and error all update m_videoPlays, and the play button
 * goes by that flag.
 */
#include "media/video_player_controller.h"

#include <cmath>

#include "engine/element.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scenefile/binder.h"
#include "engine/ui_controls.h"
#include "engine/ui_graphics.h"
#include "engine/ui_layout.h"
#include "media/video_slider_controls.h"
#include "screens/modal_window.h"

namespace zeko {
namespace {

constexpr float kControlsSeconds = 5;

void Show(Element* e, bool on) {
    if (e) e->SetActive(on);
}
template <class C>
void Show(C* c, bool on) {
    // Switches the component's whole element, children included, unlike the enabled flag, which
    // concerns the one component. For an Element pointer the plain overload above is chosen.
    if (c) c->element().SetActive(on);
}
void Tint(Image* image, Color c) {
    if (image) image->color = c;
}

// The length of a world axis is the scale along it, whatever the rotation: an axis (0, 2, 0),
// turned by 90 degrees and doubled, still gives 2.
float Length(Vec3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// Once a film shows in the picture (its own size has given the picture its aspect), the player
// scales its frames to the pixels the picture covers, turned or not, so drawing them is a copy.
void FollowDrawnSize(RawImage* picture, MediaPlayer* player) {
    // Without a texture the size set by FitFirstFrame stays in force, so this must not run before
    // PlayVideo or PlayIn3DView has set one.
    if (!picture || !player || !picture->texture || !picture->element().activeInHierarchy()) return;
    const ElementLayout layout = LayoutOf(picture->element());
    const int width = int(std::lround(layout.size.x * Length(layout.world.axisX)));
    const int height = int(std::lround(layout.size.y * Length(layout.world.axisY)));
    // A picture squeezed to nothing rounds to 0 pixels; the player then keeps its last size.
    if (width > 0 && height > 0) player->SetOutputSize(width, height, MediaPlayer::FrameSize::Exactly);
}

// Before the film's aspect is known: its first frame fits the area the picture may fill.
void FitFirstFrame(RawImage* picture, MediaPlayer* player) {
    // The parent is measured, not the picture, because the picture's own shape still comes from
    // the previous film or the scene.
    const Element* area = picture ? picture->element().parent() : nullptr;
    if (!area || !player) return;
    const ElementLayout layout = LayoutOf(*area);
    const int width = int(std::lround(layout.size.x * Length(layout.world.axisX)));
    const int height = int(std::lround(layout.size.y * Length(layout.world.axisY)));
    if (width > 0 && height > 0) player->SetOutputSize(width, height, MediaPlayer::FrameSize::AtMost);
}

} // namespace

VideoShader FindVideoShader(const std::string& name) {
    return name == "Custom/GreenToTransparent" ? VideoShader::GreenToTransparent : VideoShader::Default;
}

// Without a service both players stay null, and the methods that use them check for that.
// Otherwise the panel's player is created before the 3D one, and both report errors to the same
// handler.
VideoPlayerController::VideoPlayerController(MediaService* media) : m_media(media) {
    if (!m_media) return;
    vantoVideoPlayer = m_media->CreatePlayer();
    videoPlayer3D = m_media->CreatePlayer();
    for (MediaPlayer* player : {vantoVideoPlayer.get(), videoPlayer3D.get()})
        player->errorReceived.AddListener([this](MediaPlayer&, const std::string& message) { OnPlayerError(message); });
}

// PlayButton and VideoPlayerRawImage are each looked up twice, since their elements must carry two
// components: a button with its image, and a picture with its aspect fitter.
Result<void> VideoPlayerController::Bind(Element& root) {
    Binder b(root);
    BlackBackgroundRotationObject = b.Image("BlackBackgroundRotationObject");
    ButtonActivateVideoButtons = b.Button("ButtonActivateVideoButtons");
    PlayButton = b.Button("PlayButton");
    PlayButtonImage = b.Image("PlayButton");
    VideoTimeDisplay = b.Element("VideoTimeDisplay");
    VideoHandle = b.Element("VideoHandle");
    GoForwardButton = b.Element("GoForwardButton");
    GoBackwardButton = b.Element("GoBackwardButton");
    VideoPlayerHolder = b.Image("VideoPlayerHolder");
    BlackVideoPanel = b.Image("BlackVideoPanel");
    VideoPlayerRawImage = b.RawImage("VideoPlayerRawImage");
    imageFitter = b.AspectRatioFitter("VideoPlayerRawImage");
    VideoErrorText = b.Text("VideoErrorText");
    Video3DPanel = b.Element("Video3DPanel");
    VideoPlayer3DRawImage = b.RawImage("VideoPlayer3DRawImage");
    return b.Finish("VideoPlayerController");
}

void VideoPlayerController::Start() {
    shaderTransparent = FindVideoShader("Custom/GreenToTransparent");
    shaderDefault = FindVideoShader("UI/Default");
    if (auto* sprites = scene().services().sprites) {
        // A sprite that was assigned beforehand is kept.
        if (!butt_play_sprite) butt_play_sprite = sprites->Get("Play");
        if (!butt_pouse_sprite) butt_pouse_sprite = sprites->Get("Pause");
    }
    // Buttons that are still null at this point get no listener, and binding them later would not
    // add one.
    if (PlayButton) PlayButton->onClick.AddListener([this] { PlayPauseVideo(); });
    if (ButtonActivateVideoButtons) ButtonActivateVideoButtons->onClick.AddListener([this] { ActivateVideoButtons(); });
}

void VideoPlayerController::Update() {
    FollowDrawnSize(VideoPlayerRawImage, vantoVideoPlayer.get());
    FollowDrawnSize(VideoPlayer3DRawImage, videoPlayer3D.get());
}

// Keys the panel's player alone; the 3D view's player is left as it is.
void VideoPlayerController::UseShader(VideoShader shader) {
    if (vantoVideoPlayer) vantoVideoPlayer->SetGreenScreenKey(shader == VideoShader::GreenToTransparent);
}

void VideoPlayerController::ShowPlayPicture(bool play) {
    if (PlayButtonImage) PlayButtonImage->sprite = play ? butt_play_sprite : butt_pouse_sprite;
}

// Lays out the panel for the current mode at once and leaves the film itself to a task. Set the
// mode before calling, because the branch is chosen here; the panel reads the address after its
// wait, so a change within that second still counts.
void VideoPlayerController::PrepareVideoPlayerGameObjects() {
    const int m = currentVideoINT2D3D;
    // A new preparation replaces one still waiting for its film.
    StopTask(m_prepare);
    // An old PlayVideo still waiting would wake together with the new one when the film is ready.
    // With firstPostVideo set, one would pause the film and clear the flag, and the other would
    // then play it.
    StopTask(m_play);
    StopTask(m_play3D);
    Show(VideoErrorText, false);
    // Takes the old film's last frame away and also stops FollowDrawnSize from resizing until the
    // new film has a picture.
    if (VideoPlayerRawImage) VideoPlayerRawImage->texture = nullptr;
    // The panel's own black would hide the camera picture that a green-screen film stands in front of.
    if (Image* panel = objMW && objMW->AllVideoPanel ? objMW->AllVideoPanel->GetComponent<Image>() : nullptr)
        panel->color = m == 30 ? Color::Clear() : Color::Black();
    if (m == 0) {
        for (Image* i : {BlackBackgroundRotationObject, VideoPlayerHolder, BlackVideoPanel}) Tint(i, Color::Black());
        if (VideoPlayerRawImage) {
            VideoPlayerRawImage->color = Color::White();
            VideoPlayerRawImage->enabled = true;
            Show(VideoPlayerRawImage, true);
        }
        Show(ButtonActivateVideoButtons, true);
    } else if (m == 30) {
        for (Image* i : {BlackBackgroundRotationObject, VideoPlayerHolder, BlackVideoPanel}) Tint(i, Color::Clear());
        // The keyed frames carry their own transparency, so the picture keeps a white tint: a
        // transparent one would hide the guide in front of the camera picture.
        if (VideoPlayerRawImage) {
            VideoPlayerRawImage->color = Color::White();
            VideoPlayerRawImage->enabled = true;
            Show(VideoPlayerRawImage, true);
        }
        Show(ButtonActivateVideoButtons, false);
        // Keying is set right away here; PrepareVideoPlayer leaves it on, since it resets the key
        // for mode 0 alone.
        UseShader(shaderTransparent);
        if (objMW && objMW->ARCamera) objMW->ARCamera->SetActive(true);
    } else {
        for (Image* i : {BlackBackgroundRotationObject, VideoPlayerHolder, BlackVideoPanel}) Tint(i, Color::Clear());
        if (VideoPlayerRawImage) {
            // The component is disabled but its element stays as it is; modes 0 and 30 enable it
            // again.
            VideoPlayerRawImage->enabled = false;
            VideoPlayerRawImage->color = Color::Clear();
        }
        Show(ButtonActivateVideoButtons, false);
        Show(BlackBackgroundRotationObject, true);
        // No film in the panel; the 3D view plays it.
        m_play3D = StartTask(PlayIn3DView());
        return;
    }
    m_prepare = StartTask(PrepareVideoPlayer(1));
    // The cover stays up while the film is being prepared, and PlayVideo takes it down once the
    // film is ready.
    Show(BlackBackgroundRotationObject, true);
}

// Waits, then hands the film to the panel's player and starts PlayVideo. Zero or negative seconds
// skip the wait. Address and mode are read after it, so they are the values of that moment.
Task<> VideoPlayerController::PrepareVideoPlayer(float seconds) {
    if (seconds > 0) co_await WaitForSeconds(seconds);
    if (!vantoVideoPlayer) co_return;
    vantoVideoPlayer->SetSource(videoUrl);
    // The size limit is set before Prepare, so it already holds when the first frame is made.
    FitFirstFrame(VideoPlayerRawImage, vantoVideoPlayer.get());
    vantoVideoPlayer->Prepare();
    if (currentVideoINT2D3D == 0) UseShader(shaderDefault);
    m_play = StartTask(PlayVideo());
}

Task<> VideoPlayerController::PlayVideo() {
    MediaPlayer* player = vantoVideoPlayer.get();
    if (!player) co_return;
    if (!player->isPrepared()) {
        // The error has to end the wait too, or a film that cannot be opened would keep this task
        // waiting until it is stopped. OnPlayerError has its own handling for that case, so the
        // task just leaves.
        co_await WaitUntil([player] { return player->isPrepared() || !player->error().empty(); });
        if (!player->isPrepared()) co_return;
    }
    if (VideoPlayerRawImage) VideoPlayerRawImage->texture = player->texture();
    // A 640 by 360 film gives 1.78. The height check avoids a division by zero, and the fitter
    // then keeps its former ratio.
    if (imageFitter && player->texture() && player->texture()->height > 0)
        imageFitter->aspectRatio = float(player->texture()->width) / float(player->texture()->height);
    // The flag counts for one film: it is cleared here, so the next one plays by itself. The film
    // is ready either way, and pressing the play button starts it.
    if (objMW && objMW->firstPostVideo) {
        objMW->firstPostVideo = false;
        ShowPlayPicture(true);
        player->Pause();
        m_videoPlays = false;
    } else {
        ShowPlayPicture(false);
        player->Play();
        m_videoPlays = true;
    }
    Show(BlackBackgroundRotationObject, false);
    if (fixResponseContent) fixResponseContent("VIDEO");
    // Registered again for each prepared film; one listener, however often.
    player->loopPointReached.RemoveListener(m_finishedListener);
    m_finishedListener = player->loopPointReached.AddListener([this](MediaPlayer& p) { VideoIsFinished(p); });
}

// Plays the film in the 3D view without the panel's one-second wait. It leaves m_videoPlays, the
// play button and fixResponseContent alone, as those belong to the panel's film.
Task<> VideoPlayerController::PlayIn3DView() {
    MediaPlayer* player = videoPlayer3D.get();
    if (!player) co_return;
    Show(Video3DPanel, true);
    player->SetSource(videoUrl);
    FitFirstFrame(VideoPlayer3DRawImage, player);
    player->Prepare();
    co_await WaitUntil([player] { return player->isPrepared() || !player->error().empty(); });
    if (!player->isPrepared()) co_return;
    if (VideoPlayer3DRawImage) VideoPlayer3DRawImage->texture = player->texture();
    player->Play();
}

// Runs for either player, so it clears both pictures. The viewer sees the fixed message, while the
// player's own text goes to the log with the address.
void VideoPlayerController::OnPlayerError(const std::string& message) {
    // The panel stays, without the picture and its controls, and says why.
    if (VideoPlayerRawImage) VideoPlayerRawImage->texture = nullptr;
    if (VideoPlayer3DRawImage) VideoPlayer3DRawImage->texture = nullptr;
    ShowControls(false);
    m_videoPlays = false;
    if (VideoErrorText) {
        VideoErrorText->text = kCannotPlay;
        Show(VideoErrorText, true);
    }
    LogError("VideoPlayerController: " + videoUrl + ": " + message);
}

// Decides by m_videoPlays and not by asking the player. Code that starts or stops the player
// elsewhere has to set the flag as well, or the next press does the opposite of what the button
// shows.
void VideoPlayerController::PlayPauseVideo() {
    Log("PlayStopVideo");
    if (!vantoVideoPlayer) return;
    if (m_videoPlays) {
        ShowPlayPicture(true);
        vantoVideoPlayer->Pause();
        m_videoPlays = false;
    } else {
        ShowPlayPicture(false);
        vantoVideoPlayer->Play();
        m_videoPlays = true;
    }
}

// Can be called when already paused or without a player; the button and flag end up the same.
void VideoPlayerController::PauseVideo() {
    ShowPlayPicture(true);
    if (vantoVideoPlayer) vantoVideoPlayer->Pause();
    m_videoPlays = false;
}

// Leaves the flag false and the play picture showing, so the next press of the button takes the
// play branch.
void VideoPlayerController::VideoIsFinished(MediaPlayer&) {
    Log("OnVideoFinished");
    if (objVSC && objVSC->VideoSlider) objVSC->VideoSlider->SetValue(0);
    PauseVideo();
}

void VideoPlayerController::DefaultVideoPlayerGameObjects() {
    if (objMW && objMW->AllVideoPanel) objMW->AllVideoPanel->SetActive(false);
    PauseVideo();
    // A slider already at zero is left alone, so no needless change is made.
    if (objVSC && objVSC->VideoSlider && objVSC->VideoSlider->value() > 0) objVSC->VideoSlider->SetValue(0);
    // Stopped before the pause, because a task still waiting for preparation would otherwise start
    // the 3D film after the view has closed.
    StopTask(m_play3D);
    if (videoPlayer3D) videoPlayer3D->Pause();
    Show(Video3DPanel, false);
}

void VideoPlayerController::ShowControls(bool on) {
    Show(VideoTimeDisplay, on);
    Show(VideoHandle, on);
    // This button belongs to the modal window, so it is reached through objMW and left out when
    // there is none.
    if (objMW) Show(objMW->FullScreenVideoButton, on);
    Show(PlayButton, on);
    Show(GoForwardButton, on);
    Show(GoBackwardButton, on);
}

void VideoPlayerController::ActivateVideoButtons() {
    ShowControls(true);
    // The handle is not kept, so a timer cannot be cancelled and taps do not extend one another:
    // taps at 0 s and 3 s hide the controls at 5 s, and the second timer hides them again at 8 s.
    StartTask(DeActivateVideoButtons(kControlsSeconds));
}

Task<> VideoPlayerController::DeActivateVideoButtons(float seconds) {
    co_await WaitForSeconds(seconds);
    ShowControls(false);
}

void VideoPlayerController::DescribeState(StateWriter& out) const {
    out.Field("videoUrl", videoUrl);
    out.Field("currentVideoINT2D3D", currentVideoINT2D3D);
    out.Field("videoPlays", m_videoPlays);
    // Without a player the state reads as not prepared, time 0 and no error.
    out.Field("prepared", vantoVideoPlayer && vantoVideoPlayer->isPrepared());
    out.Field("time", vantoVideoPlayer ? float(vantoVideoPlayer->time()) : 0.0f);
    out.Field("error", vantoVideoPlayer ? vantoVideoPlayer->error() : std::string());
}

} // namespace zeko
