#pragma once
// BooleanManager: when the application quits, clears the ready flags of the sync controller and
// the main screen controller, so that nothing of this run counts as ready in the next one.
#include "engine/behaviour.h"

namespace zeko {

class ModalWindow;
class PrepareTargetFeatures;

class BooleanManager final : public Behaviour {
public:
    PrepareTargetFeatures* InstancePTF = nullptr;
    ModalWindow* InstanceMW = nullptr;

    void OnApplicationQuit() override;
};

} // namespace zeko
