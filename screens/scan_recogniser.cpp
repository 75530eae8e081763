#include "screens/scan_recogniser.h"

#include "screens/modal_window.h"

namespace zeko {

void ScanRecognition::Update() {
    if (!objMW || !recogniser || !objMW->Search_Target) return;
    if (auto id = recogniser->Recognise()) objMW->CallOnTargetFoundModalWindow(*id);
}

} // namespace zeko
