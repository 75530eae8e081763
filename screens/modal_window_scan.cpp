// The scan view and the steps that close the viewer: every list and the home panel start with
// them and then show their own panel on top.
#include "common/hex_color.h"
#include "engine/log.h"
#include "engine/ui_controls.h"
#include "engine/ui_misc.h"
#include "engine/ui_scroll.h"
#include "screens/modal_window.h"
#include "screens/screen_helpers.h"
#include "screens/video_player_control.h"
#include "sync/prepare_target_features.h"

namespace zeko {

using namespace screens;

namespace {

// A description area collapsed: scrolling off, its scrollbar hidden, its arrow turned back.
void CollapseArea(ScrollRect* area, Element* scrollbar, Element* arrow, bool& openFlag) {
    if (area) area->enabled = false;
    Show(scrollbar, false);
    if (arrow) arrow->rt.localRotation = Quat::Identity();
    openFlag = false;
}

// Moves the lower edge and keeps the left offset. Callers pass the negated height, so 90.1 puts
// the edge 90.1 below the lower anchor.
void SetLowerEdge(ScrollRect* area, float y) {
    if (area) area->element().rt.SetOffsetMin({area->element().rt.offsetMin().x, y});
}

}  // namespace

bool ModalWindow::CallOnTargetFoundModalWindow(const std::string& id) {
    // A report while the scan view is not armed would hide the panel on show and take over the
    // back label, to open nothing: it is dropped.
    if (!Search_Target) {
        Log("CallOnTargetFoundModalWindow: " + id + " dropped, the scan view is not armed");
        return false;
    }
    // The report is just noted here. CloseContent and ReadyForTargeting clear both fields, so
    // closing the viewer also cancels it, and a second report while still armed overwrites the
    // first.
    TargetNameFound = id;
    OnTargetFoundModalWindowBool = true;
    strFlagBackButton = "Scan";
    return true;
}

// Differs from CloseContentNoActivCamera in hiding the map waiting panel; neither touches the
// camera beyond what CloseContent does. Both leave the scan view armed, so a caller opening a list
// has to disarm it.
void ModalWindow::CloseContentActivCamera() {
    Show(WaitForMapReadyPanel, false);
    CloseContent();
}

void ModalWindow::CloseContentNoActivCamera() {
    Log("closecontentnoactivecamera");
    CloseContent();
}

// Full-screen layouts are undone first, while their flags still tell what to undo. Panels are
// hidden next, and the two Ready steps then reset the viewer and arm the scan view.
void ModalWindow::CloseContent() {
    ReleaseGalleryPictures();
    if (ARCamera)
        if (auto* listener = ARCamera->GetComponent<AudioListener>()) listener->enabled = true;
    CloseHamburgerMenu();
    TargetNameFound.clear();
    OnTargetFoundModalWindowBool = false;
    if (objVPC) objVPC->DefaultVideoPlayerGameObjects();

    if (current_FullScreenVideo == 1) {
        // The applied home colour; white when the design set none.
        Color home = Color::White();
        // A colour that does not parse leaves white as well.
        if (objPTF)
            if (auto parsed = ParseHexColor(objPTF->ControlDesignApp.HomeFormaColor)) home = *parsed;
        for (Element* e : {SafeImageAndroid1, SafeImageAndroid2, SafeImageIOSOne, SafeImageIOSTwo}) Tint(ImageOf(e), home);
        if (AllVideoPanel) {
            // The turn is relative to the present rotation, so it must run once per full-screen
            // session: with current_Right at 1, a panel standing at +90 degrees comes back to 0.
            // Clearing current_FullScreenVideo at the end keeps a second close from turning it
            // again.
            AllVideoPanel->rt.localRotation =
                AllVideoPanel->rt.localRotation * Quat::AngleAxis(current_Right == 1 ? -90.0f : 90.0f, {0, 0, 1});
            AllVideoPanel->rt.anchorMin = {0, 0};
            AllVideoPanel->rt.anchorMax = {1, 1};
            AllVideoPanel->rt.anchoredPosition = {0, 0};
        }
        if (BackVideoPanel) {
            BackVideoPanel->rt.SetOffsetMin({0, 195});
            BackVideoPanel->rt.SetOffsetMax({0, -83});
        }
        if (AllVideoPanel) {
            // Offsets count from the anchors, so they are set after the anchors were stretched
            // over the parent. Under a parent 1920 high the panel becomes 1038 high, ending at the
            // top edge.
            AllVideoPanel->rt.SetOffsetMin({0, 882});
            AllVideoPanel->rt.SetOffsetMax({0, 0});
        }
        if (BackVideoPanel) {
            BackVideoPanel->rt.SetOffsetMin({0, 195});
            BackVideoPanel->rt.SetOffsetMax({0, -83});
        }
    }

    // A gallery left in full screen or full window goes back to its normal layout the way its own
    // buttons take it back, so the next open starts upright with its stepping buttons.
    if (current_FullScreenGallery == 1) FullScreenGallery();
    if (fullwindowActive) CloseFullWindowGallery();
    gallery_fullscreen = false;

    Show(VideoDescriptionPanel, false);
    Show(ContentButtonsPanel, true);
    // The bar stays on after closing; OpenStartPanel and PlayPerson hide it afterwards for that
    // reason.
    Show(NavigationPanel, true);
    Show(OneVideoDescription, true);
    Show(AllAudioPanel, false);
    Show(AudioDescriptionPanel, false);
    StopPlayingSound();
    for (Element* e : {TextPanel, PDFPanel, AllPreviewPanel, GalleryDescriptionPanel, AllGalleryPanel}) Show(e, false);
    for (Button* b : {LeftButtonImage, RightButtonImage, GalleryFullWindowButton}) Show(b, true);
    Show(ImageDescriptionOfEachImageC9, true);
    Show(CloseGalleryFullWindowButton, false);
    Show(GalleryFullScreenButton, false);

    ShowPair(PersonImageActive, PersonImageInactive, false);
    ShowPair(MapButtonImageActive, MapButtonImageInactive, false);
    ShowPair(FavoritesButtonImageActive, FavoritesButtonImageInactive, false);
    ShowPair(HomeButtonImageActive, HomeButtonImageInactive, false);
    // From here on Shown() no longer tells which list was open. A caller that needs to know asks
    // before closing, as OpenAboutThisApp does.
    for (Element* e : {PersonTargetPanel, HomePanel, MyFavouritesPanel, ImprintPanel, DataProtectionPanel}) Show(e, false);

    // The order matters: ReadyForOpening clears Search_Target and ReadyForTargeting sets it.
    // Swapped, the scan view would be left disarmed.
    ReadyForOpening();
    ReadyForTargeting();
    current_FullScreenVideo = 0;
    current_Right = 0;

    // Comes after ReadyForOpening, which hides these three. The inactive picture matches
    // ManualForScanFlag, which that step has set to false.
    if (objPTF && objPTF->ControlDesignApp.InfoScan == "1") {
        Show(ManualForScanButton, true);
        Show(ManualForScanInactiveImg, true);
        Show(ManualForScanActiveImg, false);
    }
}

// Puts the viewer's panels away and disarms the scan view. Running it twice is harmless, and
// OpenHomePanel and OpenPersonTargetPanel rely on that to disarm after CloseContent. The home,
// person and favourites panels are not touched.
void ModalWindow::ReadyForOpening() {
    Search_Target = false;
    Log("ReadyForOpening");
    Show(AllVideoPanel, false);
    if (objVPC) objVPC->DefaultVideoPlayerGameObjects();
    Show(VideoDescriptionPanel, false);
    // The inactive picture comes first in these pairs, so true means not selected, the reverse of
    // the navigation pairs.
    ShowPair(VideobuttonInactive, VideobuttonActive, true);
    ShowPair(AudiobuttonInactive, AudiobuttonActive, true);
    ShowPair(TextbuttonInactive, TextbuttonActive, true);
    ShowPair(GallerybuttonInactive, GallerybuttonActive, true);
    for (Element* e : {AllAudioPanel, AudioDescriptionPanel, TextPanel, PDFPanel, AllPreviewPanel, GalleryDescriptionPanel,
                       AllGalleryPanel, ImprintPanel, DataProtectionPanel, CategoryTargetPanel})
        Show(e, false);
    ShowPair(MapButtonImageActive, MapButtonImageInactive, false);
    HideMapControls();
    CloseTargetPasswordPanel();
    Show(ManualForScanButton, false);
    Show(ManualForScanPanel, false);
    Show(ManualForScanInactiveImg, false);
    Show(ManualForScanActiveImg, false);
    ManualForScanFlag = false;
}

// Strips the viewer of the last target's buttons, texts, rows and expanded descriptions, then arms
// the scan view as its last act.
void ModalWindow::ReadyForTargeting() {
    for (Button* b : {Videobutton, Audiobutton, Textbutton, Gallerybutton}) Show(b, false);
    for (Element* e : {VideobuttonInactive, VideobuttonActive, AudiobuttonInactive, AudiobuttonActive, TextbuttonInactive,
                       TextbuttonActive, GallerybuttonInactive, GallerybuttonActive})
        Show(e, false);
    // Without this, handlers added for the next target would run alongside those of the last one.
    if (Videobutton) Videobutton->onClick.RemoveAllListeners();
    if (Gallerybutton) Gallerybutton->onClick.RemoveAllListeners();
    for (Text* t : {VideoTextDescription, GalleryTextDescription, AudioTextDescription, TextDescriptionPreview})
        if (t) t->text.clear();

    for (Element* e : {ContentButtonsPanel, GalleryDescriptionPanel, TextPanel, PDFPanel, AudioDescriptionPanel,
                       VideoDescriptionPanel, KebabButtonPanel})
        Show(e, false);
    ShowPair(KebabIconInactive, KebabIconActive, true);
    // Has to agree with the hidden panel: left true, the next tap on the kebab button would close
    // a menu that is already gone.
    KebabPanelFlag = false;
    for (Button* b : {KebabFavouriteButton, KebabFavoriteButtonActiv, BackButton, WebButton, RouteButton}) Show(b, false);

    CollapseArea(CategoryShortDescription, ScrollbarGreyCategory, ImgCategoryDscPanel, DescOfCategoryPanelFlag);
    // The remembered height is reset together with the area itself, so that the flag, the stored
    // value and the layout agree.
    NewHeightCategoryPanelDesc = 95.85596f;
    if (CategoryShortDescription) SetHeight(&CategoryShortDescription->element(), NewHeightCategoryPanelDesc);
    ResetOneVideoDescription();
    CollapseArea(VideoBriefDescriptionC9, ScrollbarGreyVideo, DDImgVidDscPanel, DescOfVideoPanelFlag);
    NewHeightVideoPanelDesc = 90.1f;
    SetLowerEdge(VideoBriefDescriptionC9, -NewHeightVideoPanelDesc);
    if (VideoBriefDescriptionC9 && VideoBriefDescriptionC9->content) VideoBriefDescriptionC9->content->rt.anchoredPosition.y = 0;
    ResetOneAudioDescription();
    CollapseArea(AudioBriefDescriptionC9, ScrollbarGreyAudio, DDImgAudioDscPanel, DescAudioPanelFlag);
    NewHeightAudioDesc = 90.1f;
    SetLowerEdge(AudioBriefDescriptionC9, -NewHeightAudioDesc);
    CollapseArea(ImageDescriptionOfEachImageC9, ScrollbarGallery, ImgDescOfEachGallery, DescEachGalleryFlag);
    // Zero puts this area's lower edge right on its anchor, unlike the 90.1 of the other
    // descriptions.
    NewHeightEachGalleryDesc = 0;
    SetLowerEdge(ImageDescriptionOfEachImageC9, -NewHeightEachGalleryDesc);
    CollapseArea(BriefDescriptionGalleryC9, ScrollbarGreyGallery, ImgDescGallery, DescGalleryFlag);
    NewHeightGalleryDesc = 90.1f;
    SetLowerEdge(BriefDescriptionGalleryC9, -NewHeightGalleryDesc);

    Show(CategoryTargetPanel, false);
    Show(Blur, false);
    // Moved out before the children of AudioListContent are destroyed below; still under that
    // list, the image would go with them.
    if (AudioListContentWhiteImage && AudioDescriptionPanel) {
        AudioListContentWhiteImage->SetParent(AudioDescriptionPanel);
        AudioListContentWhiteImage->SetActive(false);
    }
    StopPlayingSound();
    DestroyChildren(AudioListContent);
    if (VideoListContent)
        for (int i = VideoListContent->ChildCount() - 1; i >= 0; --i) {
            Log("is it going or not");
            scene().Destroy(VideoListContent->GetChild(i));
        }
    TargetNameFound.clear();
    OnTargetFoundModalWindowBool = false;
    if (ARCamera) {
        ARCamera->SetLocalPosition({0, 0, 0});
        ARCamera->rt.localRotation = Quat::Identity();
    }
    // Reports are accepted from here on, after the old name and flag have been cleared above.
    Search_Target = true;
    ShowPair(ScanButtonImageActive, ScanButtonImageInactive, true);
}

// All four writes use the state from before the tap: with the flag false, the panel and the active
// picture appear and the flag becomes true. ReadyForOpening puts everything back to closed.
void ModalWindow::OpenManualForScanPanel() {
    const bool f = ManualForScanFlag;
    Show(ManualForScanInactiveImg, f);
    Show(ManualForScanActiveImg, !f);
    Show(ManualForScanPanel, !f);
    ManualForScanFlag = !f;
}

} // namespace zeko
