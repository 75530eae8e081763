#pragma once
// The engine's textures on an SDL renderer, uploaded once per version and dropped when unused.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/texture.h"
#include "platform/sdl/sdl_handles.h"

namespace zeko::platform {

struct UploadedTexture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    bool opaque = false;   // every pixel fully opaque, so drawing may skip blending
    // Every pixel the same colour, `colour`: drawn at any size, it is a filled rectangle.
    bool uniform = false;
    SDL_Color colour{};
};

class TextureCache {
public:
    explicit TextureCache(SDL_Renderer* renderer) : m_renderer(renderer) {}

    // The texture on the renderer; uploaded again when its version changed. Null texture for one
    // without pixels (a player's texture not yet filled). greenScreen keys out the green first.
    UploadedTexture Get(const std::shared_ptr<const Texture>& texture, bool greenScreen);

    // Pictures made by the platform itself (built-in pictures at a size, texts), by key.
    UploadedTexture Find(const std::string& key);
    UploadedTexture Store(const std::string& key, SurfacePtr surface, bool smooth);

    // Call once a frame is drawn: frees what no frame drew for a while.
    void EndFrame();

private:
    struct Entry {
        std::weak_ptr<const Texture> owner;
        std::uint64_t version = 0;
        UploadedTexture info;
        TexturePtr texture;
        std::uint64_t lastUsed = 0;
    };
    bool Upload(Entry& entry, const Texture& texture, bool greenScreen);

    SDL_Renderer* m_renderer;
    std::map<std::pair<const Texture*, bool>, Entry> m_textures;
    std::map<std::string, Entry, std::less<>> m_pictures;
    std::uint64_t m_frame = 1;
};

} // namespace zeko::platform
