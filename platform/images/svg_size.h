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

struct SvgPixelSize {
    int width = 0, height = 0;
};

// The size in pixels that SDL_image gives the document when asked for no size (its root's width
// and height in plain numbers or "px", rounded up), read without drawing it; nullopt when the root
// says it in another way (other units, a view box only), which only drawing can tell.
std::optional<SvgPixelSize> NaturalSvgSize(std::string_view svg);

} // namespace zeko::platform
