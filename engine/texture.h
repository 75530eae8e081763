#pragma once
// Pixel data and the sprites cut from it. Decoding and encoding live in platform/.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"

namespace zeko {

struct Texture {
    // Byte order of the pixels. Bgra is the renderer's own layout (ARGB8888 on little-endian
    // machines): a film's frames come that way so that drawing them needs no conversion.
    enum class Order { Rgba, Bgra };

    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width*height*4 bytes, top row first; may stay empty for textures owned by a player
    Order order = Order::Rgba;
    bool opaque = false;             // known to be fully opaque (a plain film's frames), so nothing checks the pixels
    std::uint64_t version = 0;       // bumped whenever the pixels change, so renderers re-upload
    std::string source;              // where it came from: a built-in name or an address
    // A copy decoded smaller than the picture it stands for keeps that picture's size here, the
    // size its sprites' rectangles count in, so layouts that read them do not change (0: width × height).
    int unitWidth = 0, unitHeight = 0;
    // The whole-pixel size a renderer last drew these pixels at, and a count of its frames that
    // drew them (main thread only): a loader decodes a content picture again at that size.
    mutable int drawnWidth = 0, drawnHeight = 0;
    mutable std::uint64_t drawnFrame = 0;
    static std::shared_ptr<Texture> Create(int width, int height, std::string source = {});
};

struct Sprite {
    std::shared_ptr<const Texture> texture;
    Rect rect;                 // in texture pixels (or its units, see Texture::unitWidth), origin bottom left
    Vec2 pivot{0.5f, 0.5f};
    std::string name;          // the built-in picture's name or the address it was loaded from
    bool builtin = false;      // built-in vector pictures are redrawn crisp at their drawn size
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<const Texture> texture, std::string name,
                                               Vec2 pivot = {0.5f, 0.5f});
};

} // namespace zeko
