#include "platform/sdl/texture_cache.h"

#include <vector>

#include "engine/log.h"
#include "platform/images/green_screen_key.h"

namespace zeko::platform {
namespace {

// About two seconds at 60 frames: long enough for a panel that flips off and on, short enough
// that pictures of closed screens do not pile up.
constexpr std::uint64_t kKeepFrames = 120;

bool AllOpaque(const std::vector<std::uint8_t>& rgba) {
    for (std::size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] != 255) return false;
    return true;
}

bool AllSame(const std::vector<std::uint8_t>& rgba) {
    for (std::size_t i = 4; i + 3 < rgba.size(); i += 4)
        if (rgba[i] != rgba[0] || rgba[i + 1] != rgba[1] || rgba[i + 2] != rgba[2] || rgba[i + 3] != rgba[3]) return false;
    return rgba.size() >= 4;
}

template <class Map>
void DropUnused(Map& map, std::uint64_t frame) {
    for (auto it = map.begin(); it != map.end();) {
        if (frame - it->second.lastUsed > kKeepFrames) {
            it = map.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace

bool TextureCache::Upload(Entry& entry, const Texture& texture, bool greenScreen) {
    const std::vector<std::uint8_t>* pixels = &texture.rgba;
    std::vector<std::uint8_t> keyed;
    if (greenScreen) {
        keyed = texture.rgba;
        KeyGreenScreen(keyed);
        pixels = &keyed;
    }
    if (!entry.texture || entry.info.width != texture.width || entry.info.height != texture.height) {
        // ARGB8888 is the software renderer's own format, so drawing needs no conversion.
        entry.texture.reset(SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                              texture.width, texture.height));
        if (!entry.texture) {
            LogError("Renderer: cannot make a " + std::to_string(texture.width) + "x" + std::to_string(texture.height) +
                     " texture for " + texture.source + ": " + SDL_GetError());
            return false;
        }
        SDL_SetTextureScaleMode(entry.texture.get(), SDL_ScaleModeLinear);
        entry.info = {entry.texture.get(), texture.width, texture.height, false};
    }
    std::vector<std::uint8_t> argb(pixels->size());
    SDL_ConvertPixels(texture.width, texture.height, SDL_PIXELFORMAT_RGBA32, pixels->data(), texture.width * 4,
                      SDL_PIXELFORMAT_ARGB8888, argb.data(), texture.width * 4);
    SDL_UpdateTexture(entry.texture.get(), nullptr, argb.data(), texture.width * 4);
    entry.info.opaque = AllOpaque(*pixels);
    entry.info.uniform = AllSame(*pixels);
    entry.info.colour = entry.info.uniform ? SDL_Color{(*pixels)[0], (*pixels)[1], (*pixels)[2], (*pixels)[3]} : SDL_Color{};
    SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
    entry.version = texture.version;
    return true;
}

UploadedTexture TextureCache::Get(const std::shared_ptr<const Texture>& texture, bool greenScreen) {
    if (!texture || texture->width <= 0 || texture->height <= 0 ||
        texture->rgba.size() < std::size_t(texture->width) * std::size_t(texture->height) * 4)
        return {};
    Entry& entry = m_textures[{texture.get(), greenScreen}];
    // A dead owner means another texture now lives at the same address.
    bool stale = entry.owner.lock() != texture || entry.version != texture->version || !entry.texture;
    if (stale) {
        entry.owner = texture;
        if (!Upload(entry, *texture, greenScreen)) {
            m_textures.erase({texture.get(), greenScreen});
            return {};
        }
    }
    entry.lastUsed = m_frame;
    return entry.info;
}

UploadedTexture TextureCache::Find(const std::string& key) {
    auto it = m_pictures.find(key);
    if (it == m_pictures.end()) return {};
    it->second.lastUsed = m_frame;
    return it->second.info;
}

UploadedTexture TextureCache::Store(const std::string& key, SurfacePtr surface, bool smooth) {
    if (!surface) return {};
    TexturePtr texture(SDL_CreateTextureFromSurface(m_renderer, surface.get()));
    if (!texture) {
        LogError("Renderer: cannot make a texture: " + std::string(SDL_GetError()));
        return {};
    }
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    Entry& entry = m_pictures[key];
    entry.info = {texture.get(), surface->w, surface->h, false};
    entry.texture = std::move(texture);
    entry.lastUsed = m_frame;
    return entry.info;
}

void TextureCache::EndFrame() {
    DropUnused(m_textures, m_frame);
    DropUnused(m_pictures, m_frame);
    ++m_frame;
}

} // namespace zeko::platform
