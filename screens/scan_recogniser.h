#pragma once
// The image recognition behind the scan view, as the main screen expects it: while the scan view
// is armed (`Search_Target`), the recogniser looks at the camera picture and may report one
// recognised target by its id (column 0 of the target table). ScanRecognition asks it once a frame
// and hands a hit to `ModalWindow::CallOnTargetFoundModalWindow`.
#include <optional>
#include <string>

#include "engine/behaviour.h"

namespace zeko {

class ModalWindow;

class ScanRecogniser {
public:
    virtual ~ScanRecogniser() = default;
    // The id of a target recognised in the current camera picture, if any.
    virtual std::optional<std::string> Recognise() = 0;
};

// The desktop has no camera: it never recognises anything.
class DesktopScanRecogniser final : public ScanRecogniser {
public:
    std::optional<std::string> Recognise() override { return std::nullopt; }
};

// Sits beside the camera element; asks the recogniser only while the scan view is armed.
class ScanRecognition final : public Behaviour {
public:
    ModalWindow* objMW = nullptr;
    ScanRecogniser* recogniser = nullptr;

    void Update() override;
};

} // namespace zeko
