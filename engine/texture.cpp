/*
 * Creates shared textures with zeroed pixels, and sprites that cover a whole texture.
 */
#include "engine/texture.h"

namespace zeko {

std::shared_ptr<Texture> Texture::Create(int width, int height, std::string source) {
    auto texture = std::make_shared<Texture>();
    // Negative sizes become 0 here; cast to size_t below, they would turn into huge counts.
    texture->width = width > 0 ? width : 0;
    texture->height = height > 0 ? height : 0;
    texture->rgba.assign(size_t(texture->width) * size_t(texture->height) * 4, 0);
    texture->source = std::move(source);
    return texture;
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<const Texture> texture, std::string name, Vec2 pivot) {
    auto sprite = std::make_shared<Sprite>();
    // Must come before the move, which leaves `texture` null.
    if (texture) sprite->rect = {0, 0, float(texture->width), float(texture->height)};
    sprite->texture = std::move(texture);
    sprite->pivot = pivot;
    sprite->name = std::move(name);
    return sprite;
}

} // namespace zeko
