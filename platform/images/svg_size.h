#pragma once
// Sizing of SVG documents for SDL_image, whose rasteriser keeps the document's aspect ratio.
#include <optional>
#include <string>
#include <string_view>

namespace zeko::platform {

// The document with its root element sized width × height and stretched to fill it exactly
// (preserveAspectRatio="none"), so a picture drawn into any rectangle is rasterised for it.
// Nullopt when the text has no <svg> root element.
std::optional<std::string> WithRootSize(std::string_view svg, int width, int height);

} // namespace zeko::platform
