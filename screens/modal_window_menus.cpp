// The hamburger and kebab menus and the menu entries.
#include <utility>

#include "engine/log.h"
#include "engine/services.h"
#include "engine/ui_controls.h"
#include "engine/ui_misc.h"
#include "screens/modal_window.h"
#include "screens/screen_helpers.h"
#include "screens/video_player_control.h"
#include "sync/prepare_target_features.h"

namespace zeko {

using namespace screens;

namespace {

// An animator reads false and ignores writes while its element is hidden, so inverting a hidden
// menu's parameter changes nothing.
void InvertOpen(Element* panel) {
    if (!panel) return;
    if (auto* animator = panel->GetComponent<Animator>()) animator->SetBool("open", !animator->GetBool("open"));
}

}  // namespace

void ModalWindow::ChangeStateHamburgerButton() {
    const DesignApp* design = objPTF ? &objPTF->ControlDesignApp : nullptr;
    if (HamburgerPanelFlag) {
        if (design) TintIfSet(ImageOf(HamburgerButton), design->HomeFormaColor);
        InvertOpen(HamburgerButtonPanel);
        Show(ImageHamburger, true);
        Show(ImageHamburgerActive, false);
        HamburgerPanelFlag = false;
        StartTask(waitHamburger());
    } else {
        if (design) TintIfSet(ImageOf(HamburgerButton), design->AppMenuColorActiv);
        Show(HamburgerButtonPanel, true);
        Show(ImageHamburger, false);
        Show(ImageHamburgerActive, true);
        InvertOpen(HamburgerButtonPanel);
        HamburgerPanelFlag = true;
    }
}

// Toggling a closed menu open and shut again would leave its invisible panel over the screen for
// the half second of its delay, taking the taps meant for what is under it, and toggling an open
// menu twice would leave it flagged open with its panel gone.
void ModalWindow::CloseHamburgerMenu() {
    if (HamburgerPanelFlag) ChangeStateHamburgerButton();
}

void ModalWindow::ResetHamburgerRoomDesign() {
    if (objPTF) TintIfSet(ImageOf(HamburgerButton), objPTF->ControlDesignApp.HomeFormaColor);
    InvertOpen(HamburgerButtonPanel);
    Show(ImageHamburger, true);
    Show(ImageHamburgerActive, false);
    HamburgerPanelFlag = false;
    StartTask(waitHamburger());
}

Task<> ModalWindow::waitHamburger() {
    co_await WaitForSeconds(0.5f);
    Show(HamburgerButtonPanel, false);
}

void ModalWindow::ChangeStateKebabButton() {
    const bool f = KebabPanelFlag;
    Show(KebabButtonPanel, !f);
    Show(KebabIconInactive, f);
    Show(KebabIconActive, !f);
    KebabPanelFlag = !f;
}

void ModalWindow::OpenAboutThisApp() {
    if (Shown(HomePanel)) strFlagBackButton = "SliderHome";
    else if (Shown(ScanButtonImageActive)) strFlagBackButton = "Scan";
    else if (Shown(PersonTargetPanel)) strFlagBackButton = "PersonalList";
    else if (Shown(MyFavouritesPanel)) strFlagBackButton = "FavoriteList";
    // The close steps close the menu the entry was chosen from.
    CloseContentNoActivCamera();
    // Without a target marked as the about-this-app target the entry opens nothing.
    if (!TargetsListTargetsDemo.empty() && !TargetsListTargetsDemo.front()[0].empty())
        OnTargetFoundModalWindow(TargetsListTargetsDemo.front()[0]);
    Search_Target = false;
    Show(BackButton, true);
    Show(CategoryTargetPanel, false);
    Show(ImprintPanel, false);
    Show(DataProtectionPanel, false);
    Show(PersonTargetPanel, false);
}

namespace {

// The platform's opener takes http, https and mailto addresses and logs and ignores any other.
void OpenAddress(Scene& scene, const std::string& address) {
    if (UrlOpener* urls = scene.services().urls) urls->Open(address);
    else Log("no address opener in this scene: " + address);
}

}  // namespace

void ModalWindow::OpenAppRate() {
    ChangeStateHamburgerButton();
    StartTask(waitHamburger());
    OpenAddress(scene(), objPTF ? objPTF->ControlDesignApp.HamburgerMenuAppBewerten03Google : std::string());
}

void ModalWindow::OpenKontakt() {
    OpenAddress(scene(), objPTF ? objPTF->ControlDesignApp.HamburgerMenuKontaktWEB04Label : std::string());
}

std::string ModalWindow::ListUnderTextPanel() const {
    if (Shown(MyFavouritesPanel)) return "FavoriteList";
    if (Shown(PersonTargetPanel)) return "PersonalList";
    return {};
}

void ModalWindow::CloseTextPanel(Element* panel) {
    // Opened over the favourites or the person list, closing goes back to that list.
    const std::string from = std::exchange(strTextPanelOpenedOver, {});
    if (from == "FavoriteList") CloseImprintAndDataProtectionfromMyFavourites();
    else if (from == "PersonalList") CloseImprintAndDataProtectionfromPerson();
    else if (panel == ImprintPanel) CloseImprintPanel();
    else CloseDataProtectionPanel();
}

void ModalWindow::OpenImprint() {
    strTextPanelOpenedOver = ListUnderTextPanel();
    if (objVPC) objVPC->PauseVideo();
    ChangeStateHamburgerButton();
    HideMapControls();
    Show(ImprintPanel, true);
    Show(DataProtectionPanel, false);
    HamburgerPanelFlag = false;
    StartTask(waitHamburger());
}

void ModalWindow::OpenDataProtection() {
    strTextPanelOpenedOver = ListUnderTextPanel();
    if (objVPC) objVPC->PauseVideo();
    ChangeStateHamburgerButton();
    HideMapControls();
    Show(DataProtectionPanel, true);
    Show(ImprintPanel, false);
    HamburgerPanelFlag = false;
    StartTask(waitHamburger());
}

void ModalWindow::CloseImprintPanel() { Show(ImprintPanel, false); }

void ModalWindow::CloseDataProtectionPanel() { Show(DataProtectionPanel, false); }

void ModalWindow::CloseImprintAndDataProtectionfromMyFavourites() { OpenMyFavouritesPanel(); }

void ModalWindow::CloseImprintAndDataProtectionfromPerson() { OpenPersonTargetPanel(""); }

} // namespace zeko
