// The picture gallery of the viewer: preparation when a target opens, stepping, full window and
// full screen. The bodies come with the gallery.
#include "screens/modal_window.h"

namespace zeko {

void ModalWindow::PrepareGallery(int targetRow) {}
void ModalWindow::showGalleryPanel() {}
void ModalWindow::showGalleryPanelEmpty() {}
void ModalWindow::ChangeStateLengthOfEachGalleryDescPanel() {}
void ModalWindow::ChangeStateLengthGalleryDescPanel() {}
void ModalWindow::LeftButtonImageGoFunction() {}
void ModalWindow::RightButtonImageGoFunction() {}
void ModalWindow::FullWindowGallery() {}
void ModalWindow::CloseFullWindowGallery() {}
void ModalWindow::FullScreenGallery() {}

} // namespace zeko
