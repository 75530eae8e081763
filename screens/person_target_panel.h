#pragma once
// PersonTargetPanel, the person list controller. So far it holds the design hook the sync calls
// and the start of a load (the filter remembered for the back label); the rows come with the
// person list's own screen.
#include <string>

#include "engine/behaviour.h"

namespace zeko {

class ModalWindow;
class PrepareTargetFeatures;

class PersonTargetPanel final : public Behaviour {
public:
    PrepareTargetFeatures* ObjPTF = nullptr;
    ModalWindow* ObjModalWindow = nullptr;

    // Styles the person list buttons from the room design; the list comes with its own screen.
    void PersonButtonsDesign();
    // filter is "" (all) or one capital letter. Does nothing while a load runs or before the
    // store is ready.
    void GetPersonList(const std::string& filter);

    const char* DescribeName() const override { return "PersonTargetPanel"; }
};

} // namespace zeko
