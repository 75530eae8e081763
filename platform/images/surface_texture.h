#pragma once
// Conversions between SDL surfaces and the engine's RGBA textures (top row first).
#include <memory>
#include <string>

#include "engine/result.h"
#include "engine/texture.h"
#include "platform/sdl/sdl_handles.h"

namespace zeko::platform {

Result<std::shared_ptr<Texture>> TextureFromSurface(SDL_Surface* surface, std::string source);

// A surface that borrows the texture's pixels; it must not outlive the texture.
SurfacePtr SurfaceOverTexture(const Texture& texture);

// The texture's pixels scaled to width × height with SDL's linear stretch, the one the software
// renderer scales a drawn picture with.
Result<std::shared_ptr<Texture>> ScaledTexture(const Texture& texture, int width, int height);

// A copy of the texture's pixels in ARGB8888, the software renderer's own format, with the green
// keyed out first when asked; null for a texture without (enough) pixels.
SurfacePtr ArgbSurfaceOf(const Texture& texture, bool greenScreen);

} // namespace zeko::platform
