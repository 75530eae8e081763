/*
 * Holds one picture through loading, resizing and release, and keeps the shared byte count in
 * step. A picture arrives either through texture on the calling thread or through Finish from the
 * pool; both go through HoldNatural, which records its own size, and then Hold. Each start or
 * release raises the generation, so Finish can tell a late outcome from the current one.
 */
#include "screens/image_loader.h"

#include <algorithm>

#include "common/local_files.h"
#include "engine/services.h"

namespace zeko {

// Gives this picture's bytes back to the shared count.
ImageLoader::~ImageLoader() { Hold(nullptr); }

std::shared_ptr<const Texture> ImageLoader::texture(ImageCodec* codec) {
    if (m_done) return m_texture;
    if (!IsLocal()) {
        m_error = "not a local picture: " + m_address;
        return nullptr;
    }
    // A load in flight on the pool is overtaken: its outcome will carry an old generation.
    ++m_generation;
    if (m_cancelled) m_cancelled->store(true);
    m_loading = false;
    // Set before the attempt, so a missing or undecodable file is not tried again on every call.
    // An address that is not local returned earlier and stays open to the pool.
    m_done = true;
    const std::string path = LocalPath();
    if (!FileExists(path)) {
        m_error = kNotFound;
        return nullptr;
    }
    if (!codec) {
        m_error = "no picture decoder in this scene";
        return nullptr;
    }
    auto decoded = codec->DecodeFile(path);
    if (!decoded) {
        m_error = decoded.error();
        return nullptr;
    }
    (*decoded)->source = m_address;
    HoldNatural(*decoded);
    return m_texture;
}

void ImageLoader::Release() {
    ++m_generation;
    if (m_cancelled) m_cancelled->store(true);
    m_loading = false;
    if (m_done && !m_texture) return;  // a failed load stays failed
    m_done = false;
    Hold(nullptr);
}

bool ImageLoader::Finish(std::uint64_t generation, Result<std::shared_ptr<Texture>> outcome, std::int64_t countedBytes) {
    if (generation != m_generation || !m_loading) return false;
    m_loading = false;
    m_done = true;
    if (!outcome) {
        m_error = outcome.error();
        // False asks the caller to take back the bytes it counted; a failure with none counted
        // needs nothing more.
        return countedBytes == 0;
    }
    m_error.clear();
    (*outcome)->source = m_address;
    HoldNatural(*outcome, countedBytes);
    return true;
}

std::shared_ptr<Sprite> ImageLoader::MakeSprite(Vec2 pivot) {
    auto sprite = Sprite::FromTexture(m_texture, m_address, pivot);
    // Measured in the natural size, so the rectangle stays valid when Refit swaps in a smaller
    // copy.
    sprite->rect = {0, 0, float(m_naturalWidth), float(m_naturalHeight)};
    std::erase_if(m_sprites, [](const std::weak_ptr<Sprite>& s) { return s.expired(); });
    m_sprites.push_back(sprite);
    return sprite;
}

bool ImageLoader::HasSprites() const {
    return std::any_of(m_sprites.begin(), m_sprites.end(), [](const std::weak_ptr<Sprite>& s) { return !s.expired(); });
}

void ImageLoader::HoldNatural(std::shared_ptr<const Texture> texture, std::int64_t countedBytes) {
    if (texture) {
        m_naturalWidth = texture->width;
        m_naturalHeight = texture->height;
    }
    Hold(std::move(texture), countedBytes);
}

void ImageLoader::Refit(std::shared_ptr<Texture> copy) {
    copy->source = m_address;
    if (copy->width != m_naturalWidth || copy->height != m_naturalHeight) {
        copy->unitWidth = m_naturalWidth;
        copy->unitHeight = m_naturalHeight;
    }
    // Must run before Hold, which replaces the m_texture that the sprites are compared with.
    for (const std::weak_ptr<Sprite>& weak : m_sprites)
        if (auto sprite = weak.lock(); sprite && sprite->texture == m_texture) sprite->texture = copy;
    Hold(std::move(copy));
}

// Widened before multiplying: 30000 by 30000 pixels take 3,600,000,000 bytes, more than a 32-bit
// int holds.
std::int64_t PictureBytes(const Texture& texture) { return std::int64_t(texture.width) * texture.height * 4; }

void ImageLoader::Hold(std::shared_ptr<const Texture> texture, std::int64_t countedBytes) {
    if (m_heldBytes && m_bytes) m_heldBytes->fetch_sub(m_bytes);
    m_bytes = 0;
    m_texture = std::move(texture);
    if (m_texture && m_heldBytes) {
        m_bytes = PictureBytes(*m_texture);
        // Adds only what the worker has not counted: a 100 by 50 picture takes 20000 bytes, so
        // countedBytes of 20000 adds nothing and 0 adds all.
        if (m_bytes != countedBytes) m_heldBytes->fetch_add(m_bytes - countedBytes);
    }
}

} // namespace zeko
