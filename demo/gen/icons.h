#pragma once
// Flat line icons for the design records: navigation, feature buttons, menus and the multi-room bar.
#include <string>
#include <vector>

#include "canvas.h"
#include "engine/result.h"

namespace zeko::demo {

const std::vector<std::string>& IconNames();

// Draws the named icon centred on a transparent square canvas in colour c.
Result<void> PaintIcon(Canvas& canvas, const std::string& name, Color c);

} // namespace zeko::demo
