// The viewer's entry and the viewer operations the scene's buttons are wired to. Opening a target
// here finds its row, shows the feature bar with the back button and marks the navigation bar; the
// feature panels (text, audio, video, gallery, links, password, sharing) come with the viewer.
#include "common/text_trim.h"
#include "engine/log.h"
#include "engine/ui_controls.h"
#include "engine/ui_scroll.h"
#include "screens/modal_window.h"
#include "screens/screen_helpers.h"

namespace zeko {

using namespace screens;

// Looks the id up in the first column of TargetsList and opens the row it finds. The loop does not
// stop at a match, so with duplicate ids intTargetNum ends on the last one.
void ModalWindow::OnTargetFoundModalWindow(const std::string& id) {
    // Search_Target works as a one-shot latch: the first call clears it, and later calls return
    // here until other code sets it again. The navigation panel is hidden even when no row matches
    // the id.
    if (!Search_Target) return;
    Search_Target = false;
    Show(NavigationPanel, false);
    Log("OnTargetFoundModalWindow: " + id);
    // Only the incoming id is trimmed, so a table entry with spaces around it would not match. The
    // view points into id and is valid just for this call. TargetNameFound below keeps the
    // untrimmed text.
    const std::string_view wanted = Trim(id);
    const StringTable& targets = *TargetsList;
    for (std::size_t h = 0; h < targets.size(); ++h) {
        if (Field(targets[h], 0) == wanted) {
            TargetNameFound = id;
            Search_Target = false;
            if (!strFlagBackButton.empty() && BackButton) {
                // Opening a second target would otherwise leave the first listener in place, and
                // one click would go back twice.
                BackButton->onClick.RemoveAllListeners();
                Show(BackButton, true);
                // The label current at the click decides where back leads.
                BackButton->onClick.AddListener([this] { ReturnToPreviousList(strFlagBackButton); });
            }
            Show(ContentButtonsPanel, true);
            intTargetNum = int(h);
            OpenGalleryFeature(intTargetNum);
        }
        ShowPair(ScanButtonImageActive, ScanButtonImageInactive, false);
        // The scan icon has just been switched off above, so a label that none of these branches
        // knows leaves it unmarked.
        if (strFlagBackButton == "PersonalList") ShowPair(PersonImageActive, PersonImageInactive, true);
        else if (strFlagBackButton == "FavoriteList") ShowPair(FavoritesButtonImageActive, FavoritesButtonImageInactive, true);
        else if (strFlagBackButton == "RouteList" || strFlagBackButton == "ThemeList" || strFlagBackButton == "SliderHome")
            ShowPair(HomeButtonImageActive, HomeButtonImageInactive, true);
        else if (strFlagBackButton == "Scan") ShowPair(ScanButtonImageActive, ScanButtonImageInactive, true);
    }
}

// Puts the single-video description back to its collapsed form. Area, bar, arrow, stored height,
// text position and flag describe one state and have to be reset together.
void ModalWindow::ResetOneVideoDescription() {
    if (OneVideoDescription) {
        OneVideoDescription->enabled = false;
        // Only the lower edge is reset, which undoes a changed height; the x offset is passed
        // through unchanged.
        OneVideoDescription->element().rt.SetOffsetMin({OneVideoDescription->element().rt.offsetMin().x, 0});
    }
    Show(ScrollbarVideo, false);
    if (DDownImageDescEachVid) DDownImageDescEachVid->rt.localRotation = Quat::Identity();
    NewHeightVideoDesc = 0;
    if (DescriptionOfIchVideo) DescriptionOfIchVideo->element().rt.anchoredPosition = {0, 0};
    DescOfIchVideoFlag = false;
}

// The audio counterpart of ResetOneVideoDescription, with its own height and flag. Keep the two in
// step.
void ModalWindow::ResetOneAudioDescription() {
    if (OneAudioDescription) {
        OneAudioDescription->enabled = false;
        OneAudioDescription->element().rt.SetOffsetMin({OneAudioDescription->element().rt.offsetMin().x, 0});
    }
    Show(ScrollbarAudio, false);
    if (ImgDescOfEachAudio) ImgDescOfEachAudio->rt.localRotation = Quat::Identity();
    NewHeightEachAudioDesc = 0;
    if (DescriptionOfEachAudio) DescriptionOfEachAudio->element().rt.anchoredPosition = {0, 0};
    DescEachAudioFlag = false;
}

// The viewer's operations; their bodies come with the viewer.
void ModalWindow::CloseWebView() {}
void ModalWindow::ConfirmPassword() {}
void ModalWindow::CloseTargetPasswordPanel() {}
Task<> ModalWindow::LoadImageAndShare() { co_return; }
void ModalWindow::ChangeStateLengthOfIchCategoryDescription() {}
void ModalWindow::ChangeStateLengthOfIchVideoDescription() {}
void ModalWindow::ChangeStateLengthOfVideoDescriptionPanel() {}
void ModalWindow::ChangeStateLengthOfEachAudioDescPanel() {}
void ModalWindow::ChangeStateLengthOfAudioDescriptionPanel() {}
void ModalWindow::ChangeStateLengthOfPDFDescriptionPanel() {}
void ModalWindow::FullScreenVideo() {}
void ModalWindow::showAudioPanel() {}
void ModalWindow::showTextPanel() {}

} // namespace zeko
