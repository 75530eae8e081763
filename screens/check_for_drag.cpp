/*
 * Hides the navigation panel when a drag begins while a scrollbar is active, and shows it again
 * some time after the drag ends. Beginning a drag cancels the return still pending from an earlier
 * one.
 */
#include "screens/check_for_drag.h"

#include "engine/element.h"
#include "engine/log.h"
#include "engine/state.h"
#include "screens/modal_window.h"

namespace zeko {

void CheckForDrag::OnBeginDrag(PointerEventData&) {
    isDrag = true;
    // A drag within the two seconds keeps the bar hidden: the pending return is dropped.
    StopAllTasks();
    bool scrollable = false;
    // One active bar is enough; bars that are not set are skipped.
    for (const Element* bar : {HomePanelScrollbar, PersonTargetScrollbar, FavouriteScrollbar})
        if (bar && bar->activeInHierarchy()) scrollable = true;
    if (scrollable) {
        if (objMW && objMW->NavigationPanel) objMW->NavigationPanel->SetActive(false);
        Log("Scrollbar is active");
    } else {
        Log("Scrollbar is not active");
    }
}

void CheckForDrag::OnEndDrag(PointerEventData&) {
    isDrag = false;
    // The return is scheduled even if this drag hid nothing, because the drag's start may have
    // cancelled an earlier one.
    StartTask(ShowNavigationLater());
}

Task<> CheckForDrag::ShowNavigationLater() {
    co_await WaitForSeconds(kReturnSeconds);
    if (objMW && objMW->NavigationPanel) objMW->NavigationPanel->SetActive(true);
}

void CheckForDrag::DescribeState(StateWriter& out) const { out.Field("isDrag", isDrag); }

} // namespace zeko
