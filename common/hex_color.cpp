/*
 * Parses a hex colour after trimming, so blank text never becomes a lone "#".
 */
#include "common/hex_color.h"

#include <string>

#include "common/text_trim.h"

namespace zeko {

std::optional<Color> ParseHexColor(std::string_view hex) {
    hex = Trim(hex);
    if (hex.empty()) return std::nullopt;
    return Color::ParseHtml("#" + std::string(hex));
}

} // namespace zeko
