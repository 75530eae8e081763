/*
 * Passes a click on to onClick while the button is interactable; copies do not take over the
 * onClick listeners.
 */
#include "engine/ui_controls.h"

namespace zeko {

void Button::OnPointerClick(PointerEventData&) {
    if (interactable) onClick.Invoke();
}

std::unique_ptr<Component> Button::Clone(const CloneMap&) const {
    auto copy = std::make_unique<Button>();
    copy->interactable = interactable;
    copy->enabled = enabled;
    return copy;
}

} // namespace zeko
