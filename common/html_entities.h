#pragma once
// Decoding of HTML character references in one pass: named ones (the HTML 4 set), decimal
// "&#228;" and hexadecimal "&#xE4;". A decoded '&' is never read again, so "&amp;auml;" gives
// "&auml;". References that are unknown, lack their ';' or name no valid code point stay as
// they are; tags and everything else pass through unchanged.
#include <string>
#include <string_view>

namespace zeko {

std::string DecodeHtmlEntities(std::string_view text);

} // namespace zeko
