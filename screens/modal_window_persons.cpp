// Opening the person list and a person from it; the list itself is PersonTargetPanel's.
#include "engine/log.h"
#include "engine/ui_controls.h"
#include "engine/ui_misc.h"
#include "multiroom/panel_multi_app.h"
#include "screens/modal_window.h"
#include "screens/person_target_panel.h"
#include "screens/screen_helpers.h"
#include "screens/video_player_control.h"

namespace zeko {

using namespace screens;

// Shows the person list over a closed viewer and plays a person by id. Both methods start with the
// close steps, which leave the scan view armed, and both disarm it afterwards: the list through
// ReadyForOpening, the person by clearing Search_Target. Opening the list also makes it the place
// the back button returns to.
void ModalWindow::OpenPersonTargetPanel(const std::string& filter) {
    Show(WaitForMapReadyPanel, false);
    CloseContentNoActivCamera();
    ReadyForOpening();
    strFlagBackButton = "PersonalList";
    Show(BackButton, false);
    if (PersonTargetContent) PersonTargetContent->rt.anchoredPosition = {0, 0};
    if (!Shown(HomePanel)) ShowPair(ScanButtonImageActive, ScanButtonImageInactive, false);
    if (objVPC && Shown(AllVideoPanel)) objVPC->PauseVideo();
    StopPlayingSound();
    if (objPMA && objPMA->CanvasMultiApp)
        if (auto* canvas = objPMA->CanvasMultiApp->GetComponent<Canvas>()) canvas->enabled = false;
    if (MainCanvasHUD) MainCanvasHUD->enabled = true;
    if (MarkerCanvas) MarkerCanvas->enabled = true;
    ShowPair(HomeButtonImageActive, HomeButtonImageInactive, false);
    ShowPair(PersonImageActive, PersonImageInactive, true);
    ShowPair(MapButtonImageActive, MapButtonImageInactive, false);
    ShowPair(FavoritesButtonImageActive, FavoritesButtonImageInactive, false);
    Show(PersonTargetPanel, true);
    HideMapControls();
    Show(ManualForScanButton, false);
    Show(ManualForScanPanel, false);
    Show(ManualForScanInactiveImg, false);
    Show(ManualForScanActiveImg, false);
    Show(ImprintPanel, false);
    Show(DataProtectionPanel, false);
    Show(MyFavouritesPanel, false);
    CloseTargetPasswordPanel();
    // The filter has an effect only while PersonLoadList is false; otherwise the list is shown as
    // it stands.
    if (!PersonLoadList && objPTP) objPTP->GetPersonList(filter);
}

void ModalWindow::PlayPerson(const std::string& id) {
    Log("PlayPerson!!!!!: " + id);
    CloseContentNoActivCamera();
    // The close steps have just shown the bar and, with InfoScan set to "1", the manual button.
    Show(NavigationPanel, false);
    Show(ManualForScanButton, false);
    HamburgerPanelFlag = false;
    StartTask(waitHamburger());
    OnTargetFoundModalWindow(id);
    // With this false, CallOnTargetFoundModalWindow drops camera reports while the person is open.
    Search_Target = false;
}

} // namespace zeko
