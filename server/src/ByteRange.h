#pragma once
// A request's Range header against a file of known size, answered as HTTP says: one range of
// bytes, the last byte clamped to the end of the file, a range that starts past the end
// unsatisfiable (416). Anything else (several ranges, another unit, bad syntax) is ignored and
// the whole file is sent, as a server may do.
#include <cstddef>
#include <string_view>

namespace zeko::server {

struct ByteRange {
    enum class Kind { Whole, Part, Unsatisfiable };
    Kind kind = Kind::Whole;
    size_t first = 0;   // Part: the first byte, and the count, both within the file
    size_t length = 0;
};

ByteRange ResolveRange(std::string_view header, size_t fileSize);

} // namespace zeko::server
