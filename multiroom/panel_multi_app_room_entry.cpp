// Entering a room of the group: the group screen steps aside for the main screen, and the sync
// controller loads the room (the single-room chain for its account and room). The group screen is
// left as it is, so that the way back finds it unchanged.
#include "common/confined_path.h"
#include "engine/element.h"
#include "engine/log.h"
#include "engine/ui_misc.h"
#include "multiroom/panel_multi_app.h"
#include "screens/home_page_swiper.h"
#include "screens/modal_window.h"
#include "sync/prepare_target_features.h"

namespace zeko {

namespace {

void SetCanvasDrawn(Element* element, bool drawn) {
    if (!element) return;
    if (auto* canvas = element->GetComponent<Canvas>()) canvas->enabled = drawn;
}

} // namespace

void PanelMultiApp::OpenRoom(std::string _ARUserID, std::string _ARroomID) {
    // The ids come from the server (the group table, a hit) and name the room's folder, which a
    // full run empties: an id that would lead out of the store enters nothing.
    for (const std::string* id : {&_ARUserID, &_ARroomID}) {
        if (auto checked = CheckNameSegment(*id); !checked) {
            LogError("PanelMultiApp: room " + _ARUserID + "_" + _ARroomID + " not entered: " + checked.error());
            // Nor is its target left to open in the next room entered.
            if (objMW) objMW->TopNewsTargetId.clear();
            return;
        }
    }
    Log("PanelMultiApp: OpenRoom " + _ARUserID + " " + _ARroomID);
    // Hidden again when the room's design is applied.
    if (WaitCanvas) WaitCanvas->SetActive(true);
    if (m_sync) {
        m_sync->ARUserID = _ARUserID;
        m_sync->ARroomID = _ARroomID;
        m_sync->goVelmorARKeyroomIDPublic = _ARroomID;
    }
    if (CanvasDownloadPanel) CanvasDownloadPanel->SetActive(true);
    SetCanvasDrawn(CanvasMultiApp, false);
    SetCanvasDrawn(MainCanvasHUD, true);
    SetCanvasDrawn(MarkerCanvas, true);
    if (m_sync) m_sync->prepareRefreshContent = false;
    if (objMW) {
        // The home pager builds its pages anew for the room.
        if (objMW->objHPS) objMW->objHPS->startReady = false;
        if (objMW->NavigationPanel) objMW->NavigationPanel->SetActive(true);
    }
    if (m_sync) m_sync->RefreshContent();
}

void PanelMultiApp::PMAcallOnTargetFound(std::string _IDTarget, std::string _ARUserID, std::string _ARroomID) {
    // The main screen opens the target once it is built on the room's store.
    if (objMW) objMW->TopNewsTargetId = _IDTarget;
    Log("PanelMultiApp: PMAcallOnTargetFound " + _IDTarget + " in room " + _ARroomID + " of account " + _ARUserID);
    OpenRoom(std::move(_ARUserID), std::move(_ARroomID));
}

} // namespace zeko
