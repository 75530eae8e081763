#pragma once
// Shared by the platform tests: where the source tree is, capturing the log, and small builders.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/draw_list.h"
#include "engine/log.h"

namespace zeko::platform::test {

inline std::filesystem::path SourceDir() {
    const char* dir = std::getenv("ZEKO_SOURCE_DIR");
    return dir ? dir : ZEKO_TEST_SOURCE_DIR;
}
inline std::string SpritesDir() { return (SourceDir() / "assets" / "sprites").string(); }

// A folder in the build tree for pictures the tests leave behind for people to look at.
inline std::filesystem::path OutputDir() {
    std::filesystem::path dir = ZEKO_TEST_OUTPUT_DIR;
    std::filesystem::create_directories(dir);
    return dir;
}

class LogCapture {
public:
    LogCapture() : m_id(AddLogSink([this](LogLevel level, std::string_view line) {
        (level == LogLevel::Error ? errors : plain).emplace_back(line);
    })) {}
    ~LogCapture() { RemoveLogSink(m_id); }
    int ErrorsContaining(std::string_view part) const {
        int n = 0;
        for (const auto& e : errors) n += e.find(part) != std::string::npos;
        return n;
    }
    std::vector<std::string> errors, plain;

private:
    int m_id;
};

inline DrawCommand Solid(Rect rect, Color color) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Solid;
    c.rect = rect;
    c.color = color;
    return c;
}

inline DrawCommand Clip(Rect rect) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::PushClip;
    c.rect = rect;
    return c;
}

inline DrawCommand Unclip() {
    DrawCommand c;
    c.kind = DrawCommand::Kind::PopClip;
    return c;
}

// A raw texture's picture (uv counts from the bottom left, as in the engine).
inline DrawCommand TextureCommand(std::shared_ptr<Texture> texture, Rect rect, Rect uv = {0, 0, 1, 1}) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Texture;
    c.texture = std::move(texture);
    c.rect = rect;
    c.uv = uv;
    return c;
}

inline DrawCommand SpriteCommand(std::shared_ptr<const Sprite> sprite, Rect rect, Color tint = Color::White()) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Sprite;
    c.sprite = std::move(sprite);
    c.rect = rect;
    c.color = tint;
    return c;
}

inline DrawCommand TextCommand(std::string text, Rect rect, float fontSize, Color color = Color::Black(),
                               TextAnchor alignment = TextAnchor::UpperLeft) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Text;
    c.text = std::move(text);
    c.rect = rect;
    c.color = color;
    c.style.font = "DejaVu Sans";
    c.style.fontSize = fontSize;
    c.alignment = alignment;
    return c;
}

// Channels of an 0xAARRGGBB pixel.
struct Rgba {
    int r, g, b, a;
};
inline Rgba Channels(std::uint32_t p) { return {int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF), int(p >> 24)}; }

} // namespace zeko::platform::test

#include "platform/sdl/offscreen_canvas.h"

namespace zeko::platform::test {

// The bounding box of every pixel that differs from `background` (0xAARRGGBB); empty when none.
inline SDL_Rect InkBounds(const OffscreenCanvas& canvas, std::uint32_t background) {
    int x0 = canvas.width(), y0 = canvas.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (canvas.PixelAt(x, y) != background) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) return {0, 0, 0, 0};
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

} // namespace zeko::platform::test
