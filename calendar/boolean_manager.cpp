/*
 * On quit, lowers the ready, update and refresh flags of whichever controllers are set; a null
 * pointer skips that controller's part.
 */
#include "calendar/boolean_manager.h"

#include "screens/modal_window.h"
#include "sync/prepare_target_features.h"

namespace zeko {

void BooleanManager::OnApplicationQuit() {
    if (InstanceMW) InstanceMW->ReadyFilesModalWindows = false;
    if (InstancePTF) {
        InstancePTF->boolFlagUPDATE = false;
        InstancePTF->boolRefresh = false;
        InstancePTF->ReadyTargets = false;
        InstancePTF->ReadyTargetsMultiApp = false;
    }
}

} // namespace zeko
