#include "screens/person_target_panel.h"

namespace zeko {

void PersonTargetPanel::PersonButtonsDesign() {}

} // namespace zeko
