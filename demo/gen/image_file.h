#pragma once
// Writes resolved canvases as JPEG or PNG files through SDL_image.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "canvas.h"
#include "engine/result.h"

namespace zeko::demo {

Result<void> SaveJpeg(const Canvas& canvas, const std::filesystem::path& path, int quality = 78);
Result<void> SavePng(const Canvas& canvas, const std::filesystem::path& path);

} // namespace zeko::demo
