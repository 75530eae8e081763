#pragma once
// PersonTargetPanel, the person list controller; so far only the design hook the sync calls.
#include "engine/behaviour.h"

namespace zeko {

class PersonTargetPanel final : public Behaviour {
public:
    // Styles the person list buttons from the room design; the list comes with its own screen.
    void PersonButtonsDesign();

    const char* DescribeName() const override { return "PersonTargetPanel"; }
};

} // namespace zeko
