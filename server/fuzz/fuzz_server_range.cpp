// Range headers against files of any size: a range answered is always inside the file.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "ByteRange.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    std::uint32_t fileSize;
    std::memcpy(&fileSize, data, sizeof fileSize);
    const std::string_view header(reinterpret_cast<const char*>(data) + 4, size - 4);
    // The remainder gives a size of 0 to 999, so even short offsets in the header can fall near
    // its end.
    for (const size_t file : {static_cast<size_t>(fileSize), static_cast<size_t>(fileSize % 1000), size_t{0}, SIZE_MAX}) {
        const auto range = zeko::server::ResolveRange(header, file);
        // Compares with file - range.first because first + length could wrap near SIZE_MAX;
        // testing first >= file beforehand keeps the subtraction from underflowing.
        if (range.kind == zeko::server::ByteRange::Kind::Part &&
            (range.length == 0 || range.first >= file || range.length > file - range.first)) {
            __builtin_trap();
        }
    }
    return 0;
}
