#include "screens/person_target_panel.h"

#include "screens/modal_window.h"
#include "sync/prepare_target_features.h"

namespace zeko {

void PersonTargetPanel::PersonButtonsDesign() {}

void PersonTargetPanel::GetPersonList(const std::string& filter) {
    if (!ObjModalWindow || ObjModalWindow->PersonLoadList || !ObjPTF || !ObjPTF->ReadyTargets) return;
    ObjModalWindow->strOpenPersonTargetPanelFilter = filter;
    ObjModalWindow->PersonLoadList = true;
    ObjModalWindow->PersonLoadList = false;
}

} // namespace zeko
