/*
 * Holds SDL textures in three maps: engine textures, pictures stored under a key, and scaled,
 * tinted copies for software renderers that can draw into textures. Get uploads again when the
 * owner or version differs, Store replaces what its key held, and Prepared copies from what either
 * of them returned. One counter gives each upload and copy its id, and that id is part of a copy's
 * key, so copies of replaced pixels stop matching. Lookups stamp entries with the current frame,
 * which EndFrame compares before moving on. Handed-out pointers last until their entry is replaced
 * or dropped.
 */
#include "platform/sdl/texture_cache.h"

#include <algorithm>
#include <vector>

#include "engine/log.h"
#include "platform/images/surface_texture.h"

namespace zeko::platform {
namespace {

// Whether every pixel of a 32-bit ARGB surface is opaque, and whether all are one colour.
struct PixelSummary {
    bool opaque = true;
    bool uniform = true;
    SDL_Color colour{};
};

PixelSummary Summarise(const SDL_Surface& surface) {
    PixelSummary s;
    // Must come before the read of the first pixel, which an empty surface does not have.
    if (surface.w <= 0 || surface.h <= 0) return {false, false, {}};
    const Uint32 first = *static_cast<const Uint32*>(surface.pixels);
    // Stops after the row in which both answers have become false, since no later pixel can turn
    // them back.
    for (int y = 0; y < surface.h && (s.opaque || s.uniform); ++y) {
        // The pitch counts bytes and may include padding, so the row is found in bytes before the
        // cast.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface.pixels) + y * surface.pitch);
        for (int x = 0; x < surface.w; ++x) {
            s.opaque = s.opaque && (row[x] >> 24) == 0xFF;
            s.uniform = s.uniform && row[x] == first;
        }
    }
    // Unpacks ARGB into SDL's r, g, b, a order: 0x80FF0000 becomes {255, 0, 0, 128}.
    if (s.uniform) s.colour = {Uint8(first >> 16), Uint8(first >> 8), Uint8(first), Uint8(first >> 24)};
    return s;
}

// Strips of whole 32-pixel tiles, one run of tiles a strip, that hold every pixel with some
// alpha; null when they would cover most of the picture anyway, or it is small.
std::shared_ptr<const std::vector<SDL_Rect>> ShowingStrips(const SDL_Surface& surface) {
    constexpr int kTile = 32;
    constexpr long long kWorthIt = 256 * 256;
    if ((long long)surface.w * surface.h < kWorthIt) return nullptr;
    // Rounded up, so a partial last tile has a column too: a width of 300 gives 10 columns, the
    // last 12 pixels wide.
    const int columns = (surface.w + kTile - 1) / kTile;
    std::vector<bool> visible(std::size_t(columns), false);
    auto strips = std::make_shared<std::vector<SDL_Rect>>();
    long long area = 0;
    for (int top = 0; top < surface.h; top += kTile) {
        const int bottom = std::min(surface.h, top + kTile);
        std::fill(visible.begin(), visible.end(), false);
        for (int y = top; y < bottom; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface.pixels) + y * surface.pitch);
            for (int x = 0; x < surface.w; ++x)
                if (row[x] >> 24) visible[std::size_t(x / kTile)] = true;
        }
        for (int c = 0; c < columns;) {
            if (!visible[std::size_t(c)]) {
                ++c;
                continue;
            }
            int end = c;
            while (end < columns && visible[std::size_t(end)]) ++end;
            // The right edge is cut at the surface: with columns 8 and 9 visible at width 300, the
            // strip runs from 256 to 300, not 320.
            const int x0 = c * kTile, x1 = std::min(surface.w, end * kTile);
            strips->push_back({x0, top, x1 - x0, bottom - top});
            area += (long long)(x1 - x0) * (bottom - top);
            c = end;
        }
    }
    // Strips over more than three quarters of the picture are not worth having: at 400 × 400 the
    // limit is 120000 pixels. A wholly see-through picture gives an empty list, not null, which
    // means there is nothing to copy.
    if (area * 4 > (long long)surface.w * surface.h * 3) return nullptr;
    return strips;
}

template <class Map>
void DropUnused(Map& map, std::uint64_t frame) {
    for (auto it = map.begin(); it != map.end();) {
        // The stamps come from the same counter and never run ahead of it, so the unsigned
        // difference cannot wrap. An entry last used in frame 10 survives the end of frame 130 and
        // goes at the end of frame 131.
        if (frame - it->second.lastUsed > TextureCache::kKeepFrames) {
            it = map.erase(it);
        } else {
            ++it;
        }
    }
}

// Both flags are needed, because MakePrepared draws into a target texture. A failed query counts
// as no, which turns prepared copies off.
bool IsSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) &&
           (info.flags & SDL_RENDERER_TARGETTEXTURE);
}

} // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, std::size_t preparedBudget)
    : m_renderer(renderer), m_prepares(IsSoftware(renderer)), m_preparedBudget(preparedBudget) {}

// Fills the entry's SDL texture and its info from the engine's pixels. On false the entry may be
// half set up, so Get erases it.
bool TextureCache::Upload(Entry& entry, const Texture& texture, bool greenScreen) {
    // A film's frames arrive in the renderer's own layout, already keyed: one copy, no pass over the pixels.
    const bool frame = texture.order == Texture::Order::Bgra && !greenScreen;
    SurfacePtr argb;
    if (!frame) {
        argb = ArgbSurfaceOf(texture, greenScreen);
        if (!argb) {
            LogError("Renderer: cannot convert the pixels of " + texture.source + ": " + SDL_GetError());
            return false;
        }
    }
    // A new version of the same size rewrites the existing SDL texture, so pointers handed out
    // earlier stay good; only a change of size makes a new one.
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
        entry.info = {entry.texture.get(), texture.width, texture.height, false, false, {}, 0, nullptr};
    }
    if (frame) {
        SDL_UpdateTexture(entry.texture.get(), nullptr, texture.rgba.data(), texture.width * 4);
        // The frame path makes no pass over the pixels, so opacity is taken from the texture's own
        // flag and uniform stays false.
        entry.info.opaque = texture.opaque;
        entry.info.uniform = false;
    } else {
        SDL_UpdateTexture(entry.texture.get(), nullptr, argb->pixels, argb->pitch);
        PixelSummary summary = Summarise(*argb);
        entry.info.opaque = summary.opaque;
        entry.info.uniform = summary.uniform;
        entry.info.colour = summary.colour;
        entry.info.shows = m_prepares && !summary.opaque ? ShowingStrips(*argb) : nullptr;
    }
    // A new id even when the SDL texture is reused: copies made from the old pixels no longer
    // match and age out in EndFrame.
    entry.info.id = m_nextId++;
    SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
    entry.version = texture.version;
    return true;
}

UploadedTexture TextureCache::Get(const std::shared_ptr<const Texture>& texture, bool greenScreen) {
    // Four bytes a pixel are required, so a 2 × 2 texture needs 16; fewer would let the upload
    // read past the buffer.
    if (!texture || texture->width <= 0 || texture->height <= 0 ||
        texture->rgba.size() < std::size_t(texture->width) * std::size_t(texture->height) * 4)
        return {};
    // The flag is part of the key, so one texture can be held both plain and with its green
    // removed.
    Entry& entry = m_textures[{texture.get(), greenScreen}];
    // A dead owner means another texture now lives at the same address.
    bool stale = entry.owner.lock() != texture || entry.version != texture->version || !entry.texture;
    if (stale) {
        // Held weakly, so the cache does not keep the engine's texture alive.
        entry.owner = texture;
        if (!Upload(entry, *texture, greenScreen)) {
            // Without the entry the next Get tries afresh, and old pixels are not passed off as
            // the new version.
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

// Each failure returns before the map is touched, so the picture already stored under the key
// stays.
UploadedTexture TextureCache::Store(const std::string& key, SurfacePtr surface, bool smooth) {
    if (!surface) return {};
    // In the renderer's own format, as uploads are: a picture in another one (SDL_image's RGBA)
    // is converted pixel by pixel on every draw.
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        surface.reset(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        if (!surface) {
            LogError("Renderer: cannot convert a picture: " + std::string(SDL_GetError()));
            return {};
        }
    }
    TexturePtr texture(SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, surface->w, surface->h));
    if (!texture || SDL_UpdateTexture(texture.get(), nullptr, surface->pixels, surface->pitch) != 0) {
        LogError("Renderer: cannot make a texture: " + std::string(SDL_GetError()));
        return {};
    }
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    PixelSummary summary = Summarise(*surface);
    Entry& entry = m_pictures[key];
    entry.info = {texture.get(), surface->w, surface->h, summary.opaque, summary.uniform, summary.colour, m_nextId++, nullptr};
    if (m_prepares && !summary.opaque) entry.info.shows = ShowingStrips(*surface);
    // Lets go of the texture the key held before, so results returned earlier for this key must
    // not be drawn any more.
    entry.texture = std::move(texture);
    entry.lastUsed = m_frame;
    return entry.info;
}

UploadedTexture TextureCache::Prepared(const UploadedTexture& source, SDL_Rect region, int width, int height, SDL_Color tint) {
    if (!m_prepares || !source.texture || source.id == 0 || width <= 0 || height <= 0) return {};
    // One byte a channel, red highest: {255, 128, 0, 255} packs to 0xFF8000FF.
    Uint32 packedTint = Uint32(tint.r) << 24 | Uint32(tint.g) << 16 | Uint32(tint.b) << 8 | tint.a;
    auto [it, first] = m_prepared.try_emplace(PreparedKey{source.id, region.x, region.y, region.w, region.h, width, height, packedTint});
    PreparedEntry& entry = it->second;
    entry.lastUsed = m_frame;
    if (entry.texture) return entry.info;
    // The first request leaves just a placeholder; the second makes the copy, even within the same
    // frame. If that fails the placeholder stays, and each later request tries again.
    if (first || !MakePrepared(entry, source, region, width, height, tint)) return {};
    return entry.info;
}

bool TextureCache::MakePrepared(PreparedEntry& entry, const UploadedTexture& source, SDL_Rect region, int width, int height,
                                SDL_Color tint) {
    std::size_t bytes = std::size_t(width) * std::size_t(height) * 4;
    // Room is made before the texture is created. The entry being filled has no texture yet, so
    // MakeRoom cannot pick it and the reference to it stays valid.
    if (!MakeRoom(bytes)) return false;
    TexturePtr texture(SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height));
    if (!texture) return false;
    SDL_Texture* previous = SDL_GetRenderTarget(m_renderer);
    if (SDL_SetRenderTarget(m_renderer, texture.get()) != 0) return false;
    // Unblended, so the copy holds the scaled and tinted pixels themselves, alpha included. The
    // output's own viewport and clip come back with it.
    SDL_SetTextureBlendMode(source.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(source.texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(source.texture, tint.a);
    SDL_Rect whole{0, 0, width, height};
    int copied = SDL_RenderCopy(m_renderer, source.texture, &region, &whole);
    // Restored before the result is looked at, so a failed copy does not leave later drawing going
    // into this texture.
    SDL_SetRenderTarget(m_renderer, previous);
    if (copied != 0) return false;
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    // A tint with alpha below 255 makes even an opaque source see-through.
    entry.info = {texture.get(), width, height, source.opaque && tint.a == 255, false, {}, m_nextId++, nullptr};
    // A tint keeps what is see-through; a copy of the whole picture at its size keeps where it is.
    if (region.x == 0 && region.y == 0 && region.w == source.width && region.h == source.height && width == source.width &&
        height == source.height)
        entry.info.shows = source.shows;
    entry.texture = std::move(texture);
    entry.bytes = bytes;
    // Counted only on success, and the same number is given back when the entry is dropped.
    m_preparedBytes += bytes;
    return true;
}

bool TextureCache::MakeRoom(std::size_t bytes) {
    // Checked first, so a copy that could never fit does not push out the others.
    if (bytes > m_preparedBudget) return false;
    while (m_preparedBytes + bytes > m_preparedBudget) {
        auto oldest = m_prepared.end();
        for (auto it = m_prepared.begin(); it != m_prepared.end(); ++it) {
            const PreparedEntry& e = it->second;
            // Placeholders free nothing and copies used in this frame may still be needed, so both
            // are passed over. Among equally old copies the first in key order goes.
            if (e.texture && e.lastUsed < m_frame && (oldest == m_prepared.end() || e.lastUsed < oldest->second.lastUsed)) oldest = it;
        }
        if (oldest == m_prepared.end()) return false;
        m_preparedBytes -= oldest->second.bytes;
        m_prepared.erase(oldest);
    }
    return true;
}

std::size_t TextureCache::preparedCount() const {
    std::size_t n = 0;
    // Placeholders without a texture are not counted.
    for (const auto& [key, entry] : m_prepared) n += entry.texture != nullptr;
    return n;
}

void TextureCache::EndFrame() {
    DropUnused(m_textures, m_frame);
    DropUnused(m_pictures, m_frame);
    // Not done by DropUnused, because the bytes have to be given back too; a placeholder gives
    // back 0.
    for (auto it = m_prepared.begin(); it != m_prepared.end();) {
        if (m_frame - it->second.lastUsed > kKeepFrames) {
            m_preparedBytes -= it->second.bytes;
            it = m_prepared.erase(it);
        } else {
            ++it;
        }
    }
    // Last, so that the entries above are measured against the frame just drawn.
    ++m_frame;
}

} // namespace zeko::platform
