#pragma once
// A route's description file as text. Its byte-order mark names the encoding (UTF-8, UTF-16 or
// UTF-32, either byte order); a file without a mark is UTF-7. The store's texts carry the UTF-8
// mark, so only a file written some other way reaches the UTF-7 decoding. Decoding is ICU's.
#include <string>
#include <string_view>

namespace zeko {

struct DecodedText {
    std::string text;      // UTF-8; every sequence that does not decode is U+FFFD
    std::string encoding;  // the encoding decoded with ("UTF-8", "UTF-16LE", ..., "UTF-7")
    bool clean = true;     // false when some bytes did not decode
};

DecodedText DecodeDescriptionText(std::string_view bytes);

} // namespace zeko
