#pragma once
// Colours of the design records: hexadecimal without '#' ("164C73", "FF000080"); the '#' is put
// in front and the text read in HTML colour notation.
#include <optional>
#include <string_view>

#include "engine/math.h"

namespace zeko {

// Surrounding white space is ignored; an empty or malformed value gives no colour.
std::optional<Color> ParseHexColor(std::string_view hex);

} // namespace zeko
