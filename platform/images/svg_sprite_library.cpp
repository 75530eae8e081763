/*
 * Finds built-in pictures by name and hands them out as sprites, drawing vector ones as late as it
 * can. Get goes through Load, which keeps an Entry for each picture it could read in m_entries;
 * Rasterise, Take and EnsurePixels look it up with Find, which does not load, so Get has to come
 * first for a name. An SVG entry keeps its text, from which EnsurePixels and Rasterise draw at
 * once and Take draws through the SpriteRasteriser. Names that cannot be loaded go into m_missing
 * and get m_fallback, which lives outside the map.
 */
#include "platform/images/svg_sprite_library.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <SDL_image.h>

#include "engine/log.h"
#include "platform/images/fallback_picture.h"
#include "platform/images/surface_texture.h"
#include "platform/images/svg_size.h"

namespace zeko::platform {
namespace {

constexpr int kMaxRasterSide = 8192;

// A file that cannot be opened gives empty text, which MakeVectorEntry then turns into an empty
// entry.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Width and height 0 ask for the document's own size. SDL reads `svg` in place, so the text must
// stay alive until the stream is closed; IMG_LoadSizedSVG_RW leaves closing it to the caller.
SurfacePtr LoadSvg(std::string_view svg, int width, int height) {
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), int(svg.size()));
    if (!rw) return nullptr;
    SurfacePtr surface(IMG_LoadSizedSVG_RW(rw, width, height));
    SDL_RWclose(rw);
    return surface;
}

// What the pixels of a drawing depend on besides its size: the document, the rasteriser's
// version and the build.
std::string DrawingKey(std::string_view name, std::string_view svg, std::string_view buildVersion) {
    const SDL_version* image = IMG_Linked_Version();
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(HashText(svg)));
    // The separator \x1f is a character IsSpriteName refuses, so a sprite name cannot run into the
    // next field.
    return std::string(name) + '\x1f' + hash + '\x1f' + std::to_string(image->major) + '.' + std::to_string(image->minor) + '.' +
           std::to_string(image->patch) + '\x1f' + std::string(buildVersion);
}

// Writes into the existing object rather than replacing it, so every holder of the shared texture
// gets the pixels, and the raised version marks the change.
void Fill(Texture& texture, const Texture& from) {
    texture.width = from.width;
    texture.height = from.height;
    texture.rgba = from.rgba;
    ++texture.version;
}

} // namespace

bool IsSpriteName(std::string_view name) {
    return !name.empty() && name.size() <= 128 && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

SvgSpriteLibrary::SvgSpriteLibrary(std::string folder, SpriteLibraryOptions options)
    : m_folder(std::move(folder)), m_options(std::move(options)) {
    m_fallback = MakeVectorEntry(std::string(kMissingPictureName), std::string(MissingPictureSvg()));
}

SvgSpriteLibrary::Entry SvgSpriteLibrary::MakeVectorEntry(std::string name, std::string svg) {
    Entry entry;
    entry.key = DrawingKey(name, svg, m_options.buildVersion);
    // The size comes from the document's root, so nothing is drawn yet; only a document that
    // gives its size in another way is drawn to learn it (and keeps those pixels).
    if (auto size = NaturalSvgSize(svg)) {
        // Created empty and then given its size: a 64×32 picture states its dimensions while
        // `rgba` lacks the 8192 bytes EnsurePixels looks for.
        entry.texture = Texture::Create(0, 0, name);
        entry.texture->width = size->width;
        entry.texture->height = size->height;
    } else if (SurfacePtr natural = LoadSvg(svg, 0, 0); natural) {
        if (auto texture = TextureFromSurface(natural.get(), name)) entry.texture = texture.value();
    } else {
        return {};
    }
    if (!entry.texture) return {};
    entry.svg = std::make_shared<const std::string>(std::move(svg));
    entry.sprite = Sprite::FromTexture(entry.texture, name);
    entry.sprite->builtin = true;
    return entry;
}

// Leaves `svg` null, which is how Rasterise, Take and IsVectorTexture tell a raster picture.
// Pixels that cannot be converted are replaced by a 1×1 texture, so the sprite still has one.
SvgSpriteLibrary::Entry SvgSpriteLibrary::MakeRasterEntry(std::string name, SurfacePtr natural) {
    Entry entry;
    auto texture = TextureFromSurface(natural.get(), name);
    entry.texture = texture ? texture.value() : Texture::Create(1, 1, name);
    entry.sprite = Sprite::FromTexture(entry.texture, name);
    entry.sprite->builtin = true;
    return entry;
}

const SvgSpriteLibrary::Entry* SvgSpriteLibrary::Load(std::string_view name) {
    // Map nodes do not move, so the returned pointer stays valid while later pictures are added.
    if (auto it = m_entries.find(name); it != m_entries.end()) return &it->second;
    if (!IsSpriteName(name) || m_missing.contains(name)) return nullptr;

    std::filesystem::path base = std::filesystem::path(m_folder) / std::string(name);
    std::filesystem::path svgPath = base;
    svgPath += ".svg";
    std::filesystem::path pngPath = base;
    pngPath += ".png";
    std::error_code error;
    // An SVG wins over a PNG of the same name, and the PNG is not tried when the SVG fails. The
    // error_code overloads keep a file system error from throwing.
    if (std::filesystem::is_regular_file(svgPath, error)) {
        if (Entry entry = MakeVectorEntry(std::string(name), ReadFile(svgPath)); entry.sprite)
            return &m_entries.emplace(std::string(name), std::move(entry)).first->second;
        LogError("Sprites: cannot read " + svgPath.string() + ": " + IMG_GetError());
    } else if (std::filesystem::is_regular_file(pngPath, error)) {
        if (SurfacePtr natural{IMG_Load(pngPath.string().c_str())})
            return &m_entries.emplace(std::string(name), MakeRasterEntry(std::string(name), std::move(natural))).first->second;
        LogError("Sprites: cannot read " + pngPath.string() + ": " + IMG_GetError());
    }
    return nullptr;
}

const SvgSpriteLibrary::Entry* SvgSpriteLibrary::Find(std::string_view name) const {
    if (name == kMissingPictureName) return &m_fallback;
    auto it = m_entries.find(name);
    return it == m_entries.end() ? nullptr : &it->second;
}

std::shared_ptr<Sprite> SvgSpriteLibrary::Get(std::string_view name) {
    if (name == kMissingPictureName) return m_fallback.sprite;
    if (const Entry* entry = Load(name)) return entry->sprite;
    // emplace reports a new name just the first time, so a missing picture asked for again and
    // again is logged once.
    if (m_missing.emplace(name).second)
        LogError("Sprites: there is no built-in picture \"" + std::string(name) + "\" in " + m_folder +
                 "; showing the fallback picture instead");
    return m_fallback.sprite;
}

// Looks for a file without opening it or loading an entry, so true does not promise that the
// picture can be drawn.
bool SvgSpriteLibrary::Has(std::string_view name) const {
    if (m_entries.find(name) != m_entries.end()) return true;
    if (!IsSpriteName(name)) return false;
    std::filesystem::path base = std::filesystem::path(m_folder) / std::string(name);
    std::error_code error;
    return std::filesystem::is_regular_file(base.string() + ".svg", error) ||
           std::filesystem::is_regular_file(base.string() + ".png", error);
}

bool SvgSpriteLibrary::IsVectorTexture(const Texture& texture) const {
    const Entry* entry = Find(texture.source);
    // Compares addresses, since another texture may carry the same source text.
    return entry && entry->svg && entry->texture.get() == &texture;
}

bool SvgSpriteLibrary::EnsurePixels(const Texture& texture) {
    const std::size_t bytes = std::size_t(texture.width) * std::size_t(texture.height) * 4;
    if (texture.rgba.size() >= bytes) return true;
    if (!IsVectorTexture(texture)) return false;
    const Entry* entry = Find(texture.source);
    SurfacePtr natural = Rasterise(texture.source, texture.width, texture.height);
    if (natural) {
        if (auto filled = TextureFromSurface(natural.get(), texture.source)) {
            // `texture` is const, but IsVectorTexture has shown that the entry holds this same
            // object, so writing through the entry fills it.
            Fill(*entry->texture, *filled.value());
            return true;
        }
    }
    LogError("Sprites: cannot draw " + texture.source + ": " + IMG_GetError());
    return false;
}

SurfacePtr SvgSpriteLibrary::Rasterise(std::string_view name, int width, int height) {
    const Entry* entry = Find(name);
    if (!entry || !entry->svg) return nullptr;
    // Each side is limited on its own: 10000×100 becomes 8192×100. The lower limit matters because
    // LoadSvg takes 0 as the document's own size.
    width = std::clamp(width, 1, kMaxRasterSide);
    height = std::clamp(height, 1, kMaxRasterSide);
    auto sized = WithRootSize(*entry->svg, width, height);
    return sized ? LoadSvg(*sized, width, height) : nullptr;
}

SpriteRasteriser& SvgSpriteLibrary::Rasteriser() {
    if (!m_rasteriser) {
        std::filesystem::path folder = m_options.cacheFolder.empty() ? std::filesystem::path()
                                                                      : std::filesystem::path(m_options.cacheFolder) / "pictures";
        m_rasteriser = std::make_unique<SpriteRasteriser>(folder, m_options.workers);
    }
    return *m_rasteriser;
}

RasterResult SvgSpriteLibrary::Take(std::string_view name, int width, int height) {
    const Entry* entry = Find(name);
    if (!entry || !entry->svg) return {RasterState::Failed, nullptr};
    width = std::clamp(width, 1, kMaxRasterSide);
    height = std::clamp(height, 1, kMaxRasterSide);
    // Built after the clamp, so requests for 9000×10 and 8192×10 share one key.
    std::string key = entry->key + '\x1f' + std::to_string(width) + 'x' + std::to_string(height);
    return Rasteriser().Take(key, entry->svg, width, height);
}

bool SvgSpriteLibrary::WaitForPending(std::chrono::steady_clock::time_point deadline) {
    // Without a rasteriser nothing has been queued, so the answer is true and none gets started.
    return !m_rasteriser || m_rasteriser->WaitForPending(deadline);
}

SpriteRasteriser::Counts SvgSpriteLibrary::rasterCounts() const {
    return m_rasteriser ? m_rasteriser->counts() : SpriteRasteriser::Counts{};
}

} // namespace zeko::platform
