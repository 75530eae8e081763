#pragma once
// The renderer's pictures: the engine's textures uploaded once per version, the platform's own
// pictures by key, and (on software renderers) copies ready to draw at the size and tint they are
// drawn with; all dropped when unused.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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
    // Names these pixels: every upload gets a new one, so a scaled copy never outlives its source.
    std::uint64_t id = 0;
    // On software renderers, for a picture that is mostly see-through (a frame of corners, an icon
    // with a wide margin): the strips of it that hold every pixel that shows. Drawn at its own
    // size, copying only these gives the same pixels. Null: copy it whole.
    std::shared_ptr<const std::vector<SDL_Rect>> shows;
};

class TextureCache {
public:
    // About two seconds at 60 frames: long enough for a panel that flips off and on, short enough
    // that pictures of closed screens do not pile up.
    static constexpr std::uint64_t kKeepFrames = 120;
    // The prepared copies' share of memory: six full 1080 × 1920 screens.
    static constexpr std::size_t kPreparedBudget = std::size_t(6) * 1080 * 1920 * 4;

    explicit TextureCache(SDL_Renderer* renderer, std::size_t preparedBudget = kPreparedBudget);

    // The texture on the renderer; uploaded again when its version changed. Null texture for one
    // without pixels (a player's texture not yet filled). greenScreen keys out the green first.
    UploadedTexture Get(const std::shared_ptr<const Texture>& texture, bool greenScreen);

    // Pictures made by the platform itself (built-in pictures at a size, texts), by key.
    UploadedTexture Find(const std::string& key);
    UploadedTexture Store(const std::string& key, SurfacePtr surface, bool smooth);

    // `region` of an uploaded picture scaled to width × height and tinted by the renderer itself,
    // as a tinted, scaled draw does it before it blends; drawn untinted and unscaled, the copy
    // gives those pixels with the renderer's plain copy, which is many times faster. A software
    // renderer scales and tints pixel by pixel on every draw; other renderers do it for free and
    // get null. Null too the first time a size and tint are asked for (one that changes every
    // frame, as in a zoom or a fade, is not worth a copy) and while the copies would pass the budget.
    UploadedTexture Prepared(const UploadedTexture& source, SDL_Rect region, int width, int height, SDL_Color tint);
    std::size_t preparedBytes() const { return m_preparedBytes; }
    std::size_t preparedCount() const;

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
    struct PreparedKey {
        std::uint64_t source;
        int x, y, w, h, width, height;
        Uint32 tint;
        auto operator<=>(const PreparedKey&) const = default;
    };
    struct PreparedEntry {
        TexturePtr texture;   // null while the size has been asked for only once
        UploadedTexture info;
        std::size_t bytes = 0;
        std::uint64_t lastUsed = 0;
    };
    bool Upload(Entry& entry, const Texture& texture, bool greenScreen);
    bool MakePrepared(PreparedEntry& entry, const UploadedTexture& source, SDL_Rect region, int width, int height, SDL_Color tint);
    // Frees the least recently drawn copies not drawn in this frame until `bytes` more fit.
    bool MakeRoom(std::size_t bytes);

    SDL_Renderer* m_renderer;
    bool m_prepares = false;   // a software renderer that can draw into textures
    std::size_t m_preparedBudget;
    std::size_t m_preparedBytes = 0;
    std::map<std::pair<const Texture*, bool>, Entry> m_textures;
    std::map<std::string, Entry, std::less<>> m_pictures;
    std::map<PreparedKey, PreparedEntry> m_prepared;
    std::uint64_t m_frame = 1;
    std::uint64_t m_nextId = 1;
};

} // namespace zeko::platform
