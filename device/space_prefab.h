#pragma once
// Marks a spacer element in a list, so that code can tell spacers from rows.
#include <memory>

#include "engine/component.h"

namespace zeko {

class SpacePrefab : public Component {
public:
    const char* Kind() const override { return "spacePrefab"; }
    std::unique_ptr<Component> Clone(const CloneMap&) const override { return std::make_unique<SpacePrefab>(); }
};

} // namespace zeko
