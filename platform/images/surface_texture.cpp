/*
 * Carries pixels between SDL surfaces and textures, whose rows are packed at four bytes a pixel
 * while a surface's may be padded. TextureFromSurface copies into a new texture,
 * SurfaceOverTexture borrows a texture's memory, and ScaledTexture chains the two around a linear
 * stretch. ArgbSurfaceOf makes an independent ARGB8888 copy, with the green screen keyed out on
 * request.
 */
#include "platform/images/surface_texture.h"

#include <cstring>
#include <vector>

#include "platform/images/green_screen_key.h"

namespace zeko::platform {

Result<std::shared_ptr<Texture>> TextureFromSurface(SDL_Surface* surface, std::string source) {
    if (!surface) return Error{"no picture"};
    // The conversion makes a new surface, so the caller keeps its own. RGBA32 means the bytes R,
    // G, B, A in memory order on any machine.
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) return Error{std::string("cannot convert the picture: ") + SDL_GetError()};
    auto texture = Texture::Create(rgba->w, rgba->h, std::move(source));
    texture->rgba.resize(std::size_t(rgba->w) * std::size_t(rgba->h) * 4);
    std::size_t rowBytes = std::size_t(rgba->w) * 4;
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(texture->rgba.data() + std::size_t(y) * rowBytes, static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch,
                    rowBytes);
    return texture;
}

SurfacePtr SurfaceOverTexture(const Texture& texture) {
    // SDL cannot know how long the borrowed buffer is, so it is checked here: 2 × 2 needs 16
    // bytes. The texture must outlive the surface and keep its buffer in place.
    if (texture.width <= 0 || texture.height <= 0 ||
        texture.rgba.size() < std::size_t(texture.width) * std::size_t(texture.height) * 4)
        return nullptr;
    // SDL only reads through this surface here, so dropping const is safe.
    return SurfacePtr(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(texture.rgba.data()), texture.width,
                                                         texture.height, 32, texture.width * 4, SDL_PIXELFORMAT_RGBA32));
}

Result<std::shared_ptr<Texture>> ScaledTexture(const Texture& texture, int width, int height) {
    SurfacePtr from = SurfaceOverTexture(texture);
    if (!from) return Error{"cannot scale " + texture.source + ": the texture holds no pixels"};
    // Has the same format as the source because SDL_SoftStretchLinear does not convert between
    // formats.
    SurfacePtr to(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!to || SDL_SoftStretchLinear(from.get(), nullptr, to.get(), nullptr) != 0)
        return Error{"cannot scale " + texture.source + " to " + std::to_string(width) + "x" + std::to_string(height) + ": " +
                     SDL_GetError()};
    return TextureFromSurface(to.get(), texture.source);
}

SurfacePtr ArgbSurfaceOf(const Texture& texture, bool greenScreen) {
    if (texture.width <= 0 || texture.height <= 0 ||
        texture.rgba.size() < std::size_t(texture.width) * std::size_t(texture.height) * 4)
        return nullptr;
    const std::uint8_t* pixels = texture.rgba.data();
    std::vector<std::uint8_t> keyed;
    if (greenScreen) {
        // Keying changes the pixels in place, so it works on a copy and the texture stays as it
        // was.
        keyed = texture.rgba;
        KeyGreenScreen(keyed);
        pixels = keyed.data();
    }
    SurfacePtr argb(SDL_CreateRGBSurfaceWithFormat(0, texture.width, texture.height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!argb) return nullptr;
    const Uint32 order = texture.order == Texture::Order::Bgra ? SDL_PIXELFORMAT_BGRA32 : SDL_PIXELFORMAT_RGBA32;
    // Reads packed rows of width × 4 bytes and writes rows at the surface's own pitch, so padding
    // there does no harm.
    if (SDL_ConvertPixels(texture.width, texture.height, order, pixels, texture.width * 4,
                          SDL_PIXELFORMAT_ARGB8888, argb->pixels, argb->pitch) != 0)
        return nullptr;
    return argb;
}

} // namespace zeko::platform
