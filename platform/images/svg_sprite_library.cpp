#include "platform/images/svg_sprite_library.h"

#include <algorithm>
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

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

SurfacePtr LoadSvg(std::string_view svg, int width, int height) {
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), int(svg.size()));
    if (!rw) return nullptr;
    SurfacePtr surface(IMG_LoadSizedSVG_RW(rw, width, height));
    SDL_RWclose(rw);
    return surface;
}

} // namespace

bool IsSpriteName(std::string_view name) {
    return !name.empty() && name.size() <= 128 && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

SvgSpriteLibrary::SvgSpriteLibrary(std::string folder) : m_folder(std::move(folder)) {
    std::string svg(MissingPictureSvg());
    SurfacePtr natural = LoadSvg(svg, 0, 0);
    m_fallback = MakeEntry(std::string(kMissingPictureName), std::move(svg), std::move(natural));
}

SvgSpriteLibrary::Entry SvgSpriteLibrary::MakeEntry(std::string name, std::string svg, SurfacePtr natural) {
    Entry entry;
    entry.svg = std::move(svg);
    auto texture = TextureFromSurface(natural.get(), name);
    std::shared_ptr<Texture> pixels = texture ? texture.value() : Texture::Create(1, 1, name);
    if (!texture) pixels->rgba.assign(4, 0);
    entry.sprite = Sprite::FromTexture(pixels, name);
    entry.sprite->builtin = true;
    return entry;
}

const SvgSpriteLibrary::Entry* SvgSpriteLibrary::Load(std::string_view name) {
    if (auto it = m_entries.find(name); it != m_entries.end()) return &it->second;
    if (!IsSpriteName(name) || m_missing.contains(name)) return nullptr;

    std::filesystem::path base = std::filesystem::path(m_folder) / std::string(name);
    std::filesystem::path svgPath = base;
    svgPath += ".svg";
    std::filesystem::path pngPath = base;
    pngPath += ".png";
    std::error_code error;
    if (std::filesystem::is_regular_file(svgPath, error)) {
        std::string svg = ReadFile(svgPath);
        if (SurfacePtr natural = LoadSvg(svg, 0, 0))
            return &m_entries.emplace(std::string(name), MakeEntry(std::string(name), std::move(svg), std::move(natural))).first->second;
        LogError("Sprites: cannot read " + svgPath.string() + ": " + IMG_GetError());
    } else if (std::filesystem::is_regular_file(pngPath, error)) {
        if (SurfacePtr natural{IMG_Load(pngPath.string().c_str())})
            return &m_entries.emplace(std::string(name), MakeEntry(std::string(name), {}, std::move(natural))).first->second;
        LogError("Sprites: cannot read " + pngPath.string() + ": " + IMG_GetError());
    }
    return nullptr;
}

std::shared_ptr<Sprite> SvgSpriteLibrary::Get(std::string_view name) {
    if (name == kMissingPictureName) return m_fallback.sprite;
    if (const Entry* entry = Load(name)) return entry->sprite;
    if (m_missing.emplace(name).second)
        LogError("Sprites: there is no built-in picture \"" + std::string(name) + "\" in " + m_folder +
                 "; showing the fallback picture instead");
    return m_fallback.sprite;
}

bool SvgSpriteLibrary::Has(std::string_view name) const {
    if (m_entries.find(name) != m_entries.end()) return true;
    if (!IsSpriteName(name)) return false;
    std::filesystem::path base = std::filesystem::path(m_folder) / std::string(name);
    std::error_code error;
    return std::filesystem::is_regular_file(base.string() + ".svg", error) ||
           std::filesystem::is_regular_file(base.string() + ".png", error);
}

bool SvgSpriteLibrary::IsVectorTexture(const Texture& texture) const {
    const Entry* entry = &m_fallback;
    if (texture.source != kMissingPictureName) {
        auto it = m_entries.find(texture.source);
        if (it == m_entries.end()) return false;
        entry = &it->second;
    }
    return !entry->svg.empty() && entry->sprite->texture.get() == &texture;
}

SurfacePtr SvgSpriteLibrary::Rasterise(std::string_view name, int width, int height) {
    const Entry* entry = &m_fallback;
    if (name != kMissingPictureName) {
        auto it = m_entries.find(name);
        if (it == m_entries.end()) return nullptr;
        entry = &it->second;
    }
    if (entry->svg.empty()) return nullptr;
    width = std::clamp(width, 1, kMaxRasterSide);
    height = std::clamp(height, 1, kMaxRasterSide);
    auto sized = WithRootSize(entry->svg, width, height);
    return sized ? LoadSvg(*sized, width, height) : nullptr;
}

} // namespace zeko::platform
