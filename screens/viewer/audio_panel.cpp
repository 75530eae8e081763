// The audio feature's preparation and panels; they come with the media panels.
#include "screens/modal_window.h"

namespace zeko {

void ModalWindow::PrepareAudio(int targetRow) {}
void ModalWindow::showAudioPanel() {}
void ModalWindow::showAudioPanelEmpty() {}

} // namespace zeko
