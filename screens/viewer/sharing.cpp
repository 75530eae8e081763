// The main menu's "App teilen": the recommendation text with the store link of the design, handed
// with the app's picture to the share sheet.
#include "device/share_app.h"
#include "engine/log.h"
#include "screens/modal_window.h"
#include "sync/prepare_target_features.h"

namespace zeko {

void ModalWindow::ClickShare() { StartTask(LoadImageAndShare()); }

Task<> ModalWindow::LoadImageAndShare() {
    strShareText = "Ich habe eine spannende App gefunden.\n\nDu kannst die App hier downloaden:\n";
    co_await NextFrame();
    if (objPTF) strShareText += objPTF->ControlDesignApp.HamburgerMenuAppTeilen02Google;
    if (objShareApp) objShareApp->ShareWithText(strShareText);
    else Log("share: no share component in this scene");
}

} // namespace zeko
