#pragma once
// Draws the engine's draw list with an SDL renderer (a window's or an offscreen one).
#include <vector>

#include "engine/draw_list.h"
#include "platform/sdl/clip_stack.h"
#include "platform/sdl/texture_cache.h"

namespace zeko::platform {

class SvgSpriteLibrary;
class TextEngine;

class Renderer : public RenderTarget {
public:
    // Texts are laid out by `text` at its scale; built-in vector pictures are redrawn crisp at
    // their drawn size by `sprites` (may be null: then their textures are scaled).
    Renderer(SDL_Renderer* renderer, TextEngine& text, SvgSpriteLibrary* sprites);

    // Clears, draws and flushes; presenting a window is the caller's step.
    void Render(const std::vector<DrawCommand>& commands, Color clearColor) override;

private:
    struct Source {
        UploadedTexture picture;
        SDL_Rect region{};   // the part of the picture to draw, in its pixels, y down
    };
    void DrawSprite(const DrawCommand& command);
    void DrawTexture(const DrawCommand& command);
    void DrawText(const DrawCommand& command);
    // A picture (or, without one, the command's colour) into `target`, with the command's fill,
    // rotation and tint.
    void Draw(const DrawCommand& command, const Source* source, Rect target);
    void DrawFan(const DrawCommand& command, const Source* source, Rect target, const std::vector<Vec2>& points);
    void ApplyClip();
    // Whether a rectangle reaches into the clip (or the output when nothing is clipped).
    bool IsVisible(const SDL_FRect& target) const;
    Source SpriteSource(const Sprite& sprite, Rect target, bool greenScreen);

    SDL_Renderer* m_renderer;
    TextEngine& m_text;
    SvgSpriteLibrary* m_sprites;
    TextureCache m_cache;
    ClipStack m_clip;
    int m_outputWidth = 0, m_outputHeight = 0;
};

} // namespace zeko::platform
