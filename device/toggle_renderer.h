#pragma once
// Switches the drawing of its own element on and off, for a control to call.
#include <memory>

#include "engine/component.h"

namespace zeko {

// What draws the element: its Canvas when it has one (drawing the whole subtree, deactivating
// nothing), otherwise its Image, RawImage and Text, which switch together.
class ToggleRenderer : public Component {
public:
    void ToggleVisibility();

    const char* Kind() const override { return "toggleRenderer"; }
    std::unique_ptr<Component> Clone(const CloneMap&) const override { return std::make_unique<ToggleRenderer>(*this); }
};

} // namespace zeko
