// The "Neu" tab: the bell's badge for the news count, and the notifications panel with its list.
#include "common/text_trim.h"
#include "engine/element.h"
#include "engine/ui_graphics.h"
#include "multiroom/panel_multi_app.h"
#include "sync/prepare_target_features.h"

namespace zeko {

// Ties the bell badge, the tab icon and the panel to one open flag in the notification list's
// slot. A count other than zero puts a sprite on the badge; opening the panel makes that badge
// transparent, resets the count and sends a new search. OpenNotificationPanel also closes a panel
// that is already open, so one tap handler serves both ways.
void PanelMultiApp::HandleBellImages() {
    if (!m_sync || !ui.BellUpdateImage) return;
    const int c = m_sync->intCountNotification;
    if (c == 0) return;
    ui.BellUpdateImage->color = Color::White();
    // Sprites 1 to 9 match the count and every other value takes sprite 10, so a count of 4 gives
    // sprite 4 and 12 gives sprite 10.
    ui.BellUpdateImage->sprite = ui.BellImages[c >= 1 && c <= 9 ? std::size_t(c) : 10];
}

void PanelMultiApp::OpenNotificationPanel() {
    if (!ui.NewsNotificationPanel) return;
    DeactivateTermineTab();
    // Emptied before the flag is tested, so the tap that closes the panel drops its elements too.
    ClearResultList(intNotificationList);
    if (ResultLists[intNotificationList].OpenPanelFLag) {
        CloseNotificationPanel();
        return;
    }
    CloseSearchPanel();
    ResultLists[intNotificationList].OpenPanelFLag = true;
    if (ui.NewsNotificationText) ui.NewsNotificationText->fontStyle = FontStyle::Bold;
    if (ui.BellUpdateImage) ui.BellUpdateImage->color = Color{1, 1, 1, 0};
    if (Image* tab = ui.Multiapp_NavigationbarImage_NeuDeActiv) {
        if (!IsBlank(Design().GDBottomNaviIconNeuActiv))
            LoadDesignPicture(Design().GDBottomNaviIconNeuActiv, tab);
        else
            tab->sprite = ui.BellImages[11];
    }
    if (m_sync) m_sync->ResetCountNotification();
    // Has to precede the search: it switches recycling off and drops the old rows while the answer
    // is awaited.
    ResetResultList(intNotificationList);
    FormFields form = {{"ARGrupeID", m_sync ? m_sync->ARGrupeID : std::string()},
                       {"goVelmorARKeyFlagSearch", "Notification"},
                       {"goSearchDateFirstTimeNotification", m_sync ? m_sync->strTimeStampFirstTimeInstall : std::string()}};
    SendSearch(intNotificationList, std::move(form));
    ui.NewsNotificationPanel->SetActive(true);
}

void PanelMultiApp::CloseNotificationPanel() {
    ResultLists[intNotificationList].OpenPanelFLag = false;
    if (ui.NewsNotificationText) ui.NewsNotificationText->fontStyle = FontStyle::Normal;
    if (Image* tab = ui.Multiapp_NavigationbarImage_NeuDeActiv) {
        if (!IsBlank(Design().GDBottomNaviIconNeuDeaActiv))
            LoadDesignPicture(Design().GDBottomNaviIconNeuDeaActiv, tab);
        else
            tab->sprite = ui.BellImages[0];
    }
    if (ui.NewsNotificationPanel) ui.NewsNotificationPanel->SetActive(false);
}

// Unlike a plain close, a panel that is not open keeps its tab icon here.
void PanelMultiApp::CloseNotificationPanelFromOther() {
    if (ResultLists[intNotificationList].OpenPanelFLag) {
        CloseNotificationPanel();
        return;
    }
    if (ui.NewsNotificationText) ui.NewsNotificationText->fontStyle = FontStyle::Normal;
    if (ui.NewsNotificationPanel) ui.NewsNotificationPanel->SetActive(false);
}

} // namespace zeko
