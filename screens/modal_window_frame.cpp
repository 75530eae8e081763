// The seven per-frame checks, in their order, and the open-request mailbox they carry out.
#include "device/pinch_zoom_swipe_rotate.h"
#include "engine/element.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/ui_controls.h"
#include "engine/ui_graphics.h"
#include "screens/modal_window.h"
#include "screens/picture_loads.h"
#include "screens/video_player_control.h"
#include "sync/prepare_target_features.h"

namespace zeko {

namespace {

// Runs once a frame: it pages the open list, moves the sound slider, opens a requested target,
// rebuilds after a sync, fits video and gallery to the device orientation and scales the artwork
// under a pinch. The checks communicate through the window's members, and each does nothing while
// its own flags or controls are unset. An open request stores an id and raises a flag, which
// CarryOutOpenRequest consumes in a later step.
bool Landscape(DeviceOrientation o) {
    return o == DeviceOrientation::LandscapeLeft || o == DeviceOrientation::LandscapeRight;
}

bool Shown(const Element* e) { return e && e->activeSelf(); }

}  // namespace

void ModalWindow::Update() {
    // Pictures decoded since the last frame reach their loaders before any check or task reads them.
    if (m_pictureLoads) m_pictureLoads->Pump();
    PageWindowedList();
    FollowSoundProgress();
    CarryOutOpenRequest();
    RebuildIfStoreReady();
    FollowVideoOrientation();
    FollowGalleryOrientation();
    PinchZoomArtwork();
}

// Opens nothing itself, so true means just that the request was stored. A second call before the
// request is carried out replaces the first id.
bool ModalWindow::CallOnTargetHomePagerPlayFavorit(const std::string& id) {
    strFlagBackButton = "SliderHome";
    TargetNameFound = id;
    OnTargetFoundModalWindowBool = true;
    HomePagerPlayFavorit = true;
    Search_Target = true;
    return true;
}

void ModalWindow::PageWindowedList() {
    // The panel number indexes slots directly, so a value outside that range means there is no
    // list to page.
    if (intPanel < 0 || intPanel >= int(slots.size())) return;
    WindowedListSlot& slot = slots[intPanel];
    if (!slot.OpenPanelFLag || !slot.Update_Panel) return;
    // The callback captures this copy, so rows go to the list being paged even if intPanel changes
    // meanwhile.
    const int panel = intPanel;
    PageWindowedSlot(slot, ListShape(), [this, panel](int index, bool onTop) { MakeListRow(panel, index, onTop); });
}

void ModalWindow::FollowSoundProgress() {
    if (!sound_plays || !currentSound.slider || !currentSound.time || !currentSound.length) return;
    const float length = currentSound.length();
    // A length of zero would make the division below meaningless.
    if (length <= 0) return;
    const float progress = currentSound.time() / length;
    currentSound.slider->SetValue(progress);
    if (progress == 1) {
        if (currentSound.playStopImage) currentSound.playStopImage->sprite = currentSound.playPicture;
        currentSound.slider->SetValue(0);
        // With the flag down the next frame returns early, so the slider rests at 0.
        sound_plays = false;
    }
}

void ModalWindow::CarryOutOpenRequest() {
    if (!OnTargetFoundModalWindowBool) return;
    Log(std::string("OnTargetFoundModalWindowBool: ") + (OnTargetFoundModalWindowBool ? "true" : "false"));
    if (HomePagerPlayFavorit) {
        HomePagerPlayFavorit = false;
        strFlagBackButton = "SliderHome";
    }
    if (HomePanel) HomePanel->SetActive(false);
    // The id is copied and the flag lowered before the call, so a request raised while the target
    // opens survives for the next frame.
    const std::string id = TargetNameFound;
    OnTargetFoundModalWindowBool = false;
    OnTargetFoundModalWindow(id);
}

// The condition is tested every frame, so the rebuild repeats until ReadyFilesModalWindows is set
// or ReadyTargets drops.
void ModalWindow::RebuildIfStoreReady() {
    if (objPTF && !ReadyFilesModalWindows && objPTF->ReadyTargets) RebuildAfterSync();
}

void ModalWindow::FollowVideoOrientation() {
    if (!objVPC || !objVPC->videoPlays() || !Shown(AllVideoPanel)) return;
    const DeviceOrientation o = scene().screen().orientation;
    // Acts on a mismatch between orientation and current mode; an orientation that is neither
    // landscape nor Portrait leaves the video as it is.
    if ((Landscape(o) && current_FullScreenVideo == 0) || (o == DeviceOrientation::Portrait && current_FullScreenVideo == 1))
        FullScreenVideo();
}

void ModalWindow::FollowGalleryOrientation() {
    if (!fullwindowActive) return;
    const DeviceOrientation o = scene().screen().orientation;
    if (Landscape(o) && current_FullScreenGallery == 0) {
        FullScreenGallery();
        gallery_fullscreen = true;
    } else if (o == DeviceOrientation::Portrait && current_FullScreenGallery == 1) {
        FullScreenGallery();
        gallery_fullscreen = false;
    }
}

// The pinch of the touch gestures' component: 1/200 of the change in finger distance a pixel,
// refused where it would leave the component's scale limits, so the picture can neither vanish nor
// turn inside out under the fingers.
void ModalWindow::PinchZoomArtwork() {
    const Input& input = scene().input();
    if (!input.touchSupported || !fullwindowActive || input.touches.size() != 2 || !ArtworkImage) return;
    const Touch& a = input.touches[0];
    const Touch& b = input.touches[1];
    // Subtracting each touch's delta gives last frame's finger distance: going from 300 to 340
    // pixels yields 40 / 200 = 0.2, so a scale of 1 becomes 1.2 if the limit allows it.
    const float previous = Distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
    const float current = Distance(a.position, b.position);
    const float delta = (current - previous) * ZekoSystems::PinchZoomSwipeRotate::scaleValueMultiplier;
    Vec3& scale = ArtworkImage->rt.localScale;
    const float s = scale.x + delta;
    // A step past a limit is dropped whole, not clamped. Each direction checks its own limit, so a
    // picture at the maximum can still shrink. Testing x is enough while the three axes are equal,
    // and adding the same delta to each keeps them so.
    if ((delta > 0 && s <= ZekoSystems::PinchZoomSwipeRotate::maxScale) || (delta < 0 && s >= ZekoSystems::PinchZoomSwipeRotate::minScale))
        scale = {scale.x + delta, scale.y + delta, scale.z + delta};
}

} // namespace zeko
