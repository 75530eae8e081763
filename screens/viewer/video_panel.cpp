// The video feature's preparation and panels; they come with the media panels.
#include "screens/modal_window.h"

namespace zeko {

void ModalWindow::PrepareVideo(int targetRow) {}
void ModalWindow::showVideoPanel(int index, const std::string& location, int kind, bool demo, int displayMode) {}
void ModalWindow::showVideoPanelEmpty() {}
void ModalWindow::FullScreenVideo() {}

} // namespace zeko
