#pragma once
// The size a picture declares, read from its header before anything is decoded, and the limit no
// screen needs more than: a 69-byte PNG may declare 20,000 × 20,000 pixels, which a decoder would
// try to allocate (1.6 GB). Read from PNG, JPEG, GIF, BMP, WebP, QOI and SVG; a picture whose size
// cannot be read is refused too, since nothing would bound it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "engine/result.h"

namespace zeko::platform {

inline constexpr int kMaxPictureSide = 8192;
inline constexpr std::int64_t kMaxPicturePixels = std::int64_t(8192) * 4096;  // 128 MiB as RGBA

struct DeclaredSize {
    std::int64_t width = 0;
    std::int64_t height = 0;
};

// Reads up to `size` bytes at `offset` into `out`, returning how many it read.
using ReadAt = std::function<std::size_t(std::uint64_t offset, std::uint8_t* out, std::size_t size)>;

// The declared size, or an error saying why there is none.
Result<DeclaredSize> ReadDeclaredSize(const ReadAt& read);

// Refuses a picture beyond the limits or without a readable size; `source` names it in the error.
Result<void> CheckPictureLimits(std::span<const std::uint8_t> bytes, const std::string& source);
Result<void> CheckPictureFileLimits(const std::string& path);

} // namespace zeko::platform
