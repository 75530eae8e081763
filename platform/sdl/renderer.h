#pragma once
// Draws the engine's draw list with an SDL renderer (a window's or an offscreen one).
#include <chrono>
#include <optional>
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

    // Clears, draws and flushes; presenting a window is the caller's step. Built-in pictures not
    // drawn at their size yet are drawn by workers meanwhile; the frame waits for them up to its
    // picture wait and goes without those still missing (the next frame has them).
    void Render(const std::vector<DrawCommand>& commands, Color clearColor) override;

    // How long a frame may wait for its pictures; nullopt (the default) waits until it has them
    // all, as a screenshot must.
    void SetPictureWait(std::optional<std::chrono::milliseconds> wait) { m_pictureWait = wait; }

private:
    struct Source {
        UploadedTexture picture;
        SDL_Rect region{};   // the part of the picture to draw, in its pixels, y down
    };
    // Asks for the built-in pictures of the commands that will be drawn; true when one is late.
    bool RequestPictures(const std::vector<DrawCommand>& commands, const std::vector<bool>& hidden);
    void DrawSprite(const DrawCommand& command);
    void DrawTexture(const DrawCommand& command);
    void DrawText(const DrawCommand& command);
    // A picture (or, without one, the command's colour) into `target`, with the command's fill,
    // rotation and tint.
    void Draw(const DrawCommand& command, const Source* source, Rect target);
    void DrawFan(const DrawCommand& command, const Source* source, Rect target, const std::vector<Vec2>& points);
    // The whole picture at `at`, at its own size: only the strips that show when it has them.
    void CopyWhole(const UploadedTexture& picture, SDL_Rect at);
    void ApplyClip();
    // Whether a rectangle reaches into the clip (or the output when nothing is clipped).
    bool IsVisible(const SDL_FRect& target) const;
    Source SpriteSource(const Sprite& sprite, Rect target, bool greenScreen);
    // Writes on a content picture's texture the size it is drawn at, for its loader (Texture::drawnWidth).
    void NoteDrawnSize(const DrawCommand& command, Rect target);

    SDL_Renderer* m_renderer;
    TextEngine& m_text;
    SvgSpriteLibrary* m_sprites;
    TextureCache m_cache;
    ClipStack m_clip;
    int m_outputWidth = 0, m_outputHeight = 0;
    std::optional<std::chrono::milliseconds> m_pictureWait;
    bool m_pictureLate = false;   // a built-in picture asked for in this pass is still being drawn
    std::uint64_t m_frames = 0;   // frames rendered, for Texture::drawnFrame
};

} // namespace zeko::platform
