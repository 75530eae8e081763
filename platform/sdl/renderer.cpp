#include "platform/sdl/renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/images/green_screen_key.h"
#include "platform/images/svg_sprite_library.h"
#include "platform/sdl/draw_geometry.h"
#include "platform/text/text_engine.h"
#include "platform/text/text_rasteriser.h"

namespace zeko::platform {
namespace {

// Texts are drawn in bands of lines no taller than this, well inside every renderer's texture
// limit; a long text costs only the bands on screen.
constexpr int kTextBandHeight = 1024;

Uint8 Channel(float v) { return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
SDL_Color ToSdl(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }
SDL_FRect ToSdl(Rect r) { return {r.x, r.y, r.width, r.height}; }
bool IsTurned(float degrees) { return std::fabs(degrees) > 1e-3f; }
Vec2 PivotPoint(const DrawCommand& c) { return {c.rect.x + c.pivot.x * c.rect.width, c.rect.y + c.pivot.y * c.rect.height}; }

SDL_Rect SubRegion(SDL_Rect region, Rect fraction) {
    int x0 = region.x + int(std::lround(fraction.x * float(region.w)));
    int y0 = region.y + int(std::lround(fraction.y * float(region.h)));
    int x1 = region.x + int(std::lround((fraction.x + fraction.width) * float(region.w)));
    int y1 = region.y + int(std::lround((fraction.y + fraction.height) * float(region.h)));
    return {x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
}

LineAlign HorizontalOf(TextAnchor a) {
    switch (a) {
    case TextAnchor::UpperCenter: case TextAnchor::MiddleCenter: case TextAnchor::LowerCenter: return LineAlign::Center;
    case TextAnchor::UpperRight: case TextAnchor::MiddleRight: case TextAnchor::LowerRight: return LineAlign::Right;
    default: return LineAlign::Left;
    }
}

// 0 = top, 1 = middle, 2 = bottom.
int VerticalOf(TextAnchor a) {
    switch (a) {
    case TextAnchor::MiddleLeft: case TextAnchor::MiddleCenter: case TextAnchor::MiddleRight: return 1;
    case TextAnchor::LowerLeft: case TextAnchor::LowerCenter: case TextAnchor::LowerRight: return 2;
    default: return 0;
    }
}

// Passes that ask for a frame's built-in pictures and wait for them.
constexpr int kPicturePasses = 3;

Rect SpriteTarget(const DrawCommand& command) {
    const Sprite& sprite = *command.sprite;
    if (command.preserveAspect && sprite.rect.height > 0)
        return FitAspect(command.rect, command.pivot, sprite.rect.width / sprite.rect.height);
    return command.rect;
}

} // namespace

Renderer::Renderer(SDL_Renderer* renderer, TextEngine& text, SvgSpriteLibrary* sprites)
    : m_renderer(renderer), m_text(text), m_sprites(sprites), m_cache(renderer) {}

void Renderer::Render(const std::vector<DrawCommand>& commands, Color clearColor) {
    SDL_GetRendererOutputSize(m_renderer, &m_outputWidth, &m_outputHeight);
    ++m_frames;
    m_clip.Clear();
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_Color clear = ToSdl(clearColor);
    SDL_SetRenderDrawColor(m_renderer, clear.r, clear.g, clear.b, clear.a);
    // Drawing what a later opaque rectangle paints over is wasted work (and so is the clear under
    // a cover of the whole output); such commands only keep the clips in step.
    HiddenCommands hidden = FindHiddenCommands(commands, m_outputWidth, m_outputHeight);
    const auto deadline = m_pictureWait ? std::chrono::steady_clock::now() + *m_pictureWait
                                        : std::chrono::steady_clock::time_point::max();
    // A picture whose upload fails is asked for anew each pass, so the passes are bounded.
    for (int pass = 0; pass < kPicturePasses && RequestPictures(commands, hidden.hidden); ++pass)
        if (!m_sprites->WaitForPending(deadline)) break;
    m_clip.Clear();
    if (!hidden.clear) SDL_RenderClear(m_renderer);
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const DrawCommand& command = commands[i];
        switch (command.kind) {
        case DrawCommand::Kind::PushClip:
            m_clip.Push(command.rect);
            ApplyClip();
            continue;
        case DrawCommand::Kind::PopClip:
            m_clip.Pop();
            ApplyClip();
            continue;
        default:
            break;
        }
        if (hidden.hidden[i] || m_clip.HidesAll() || command.color.a <= 0) continue;
        switch (command.kind) {
        case DrawCommand::Kind::Sprite: DrawSprite(command); break;
        case DrawCommand::Kind::Texture: DrawTexture(command); break;
        case DrawCommand::Kind::Solid: Draw(command, nullptr, command.rect); break;
        case DrawCommand::Kind::Text: DrawText(command); break;
        default: break;
        }
    }
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_RenderFlush(m_renderer);
    m_cache.EndFrame();
}

bool Renderer::RequestPictures(const std::vector<DrawCommand>& commands, const std::vector<bool>& hidden) {
    if (!m_sprites) return false;
    m_pictureLate = false;
    m_clip.Clear();
    // The same commands as the drawing below reach SpriteSource, so exactly the pictures it
    // draws are asked for.
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const DrawCommand& command = commands[i];
        if (command.kind == DrawCommand::Kind::PushClip) m_clip.Push(command.rect);
        else if (command.kind == DrawCommand::Kind::PopClip) m_clip.Pop();
        if (command.kind != DrawCommand::Kind::Sprite || hidden[i] || m_clip.HidesAll() || command.color.a <= 0 ||
            !command.sprite || !command.sprite->texture)
            continue;
        SpriteSource(*command.sprite, SpriteTarget(command), command.material == kGreenScreenMaterial);
    }
    return m_pictureLate;
}

void Renderer::ApplyClip() {
    auto clip = m_clip.Current();
    SDL_RenderSetClipRect(m_renderer, clip ? &*clip : nullptr);
}

namespace {

// The size a texture's sprite rectangles count in: its own, or that of the picture a smaller copy stands for.
Vec2 UnitSize(const Texture& texture) {
    if (texture.unitWidth > 0 && texture.unitHeight > 0) return {float(texture.unitWidth), float(texture.unitHeight)};
    return {float(texture.width), float(texture.height)};
}

bool IsWhole(const Sprite& sprite) {
    const Vec2 units = UnitSize(*sprite.texture);
    return sprite.rect.x <= 0 && sprite.rect.y <= 0 && sprite.rect.width >= units.x && sprite.rect.height >= units.y;
}

} // namespace

Renderer::Source Renderer::SpriteSource(const Sprite& sprite, Rect target, bool greenScreen) {
    const Texture& texture = *sprite.texture;
    bool whole = IsWhole(sprite);
    // Built-in vector pictures are drawn for their rectangle, so they stay sharp at any size; that
    // holds for any sprite cut whole from such a picture's texture. Drawn at the size the copy
    // takes, so that it is not scaled by a pixel once more.
    SDL_Rect drawn = DrawnPixels(target);
    int w = drawn.w, h = drawn.h;
    if (whole && m_sprites && w > 0 && h > 0 && m_sprites->IsVectorTexture(texture)) {
        std::string key = "sprite\x1f" + texture.source + '\x1f' + std::to_string(w) + 'x' + std::to_string(h);
        UploadedTexture picture = m_cache.Find(key);
        if (!picture.texture) {
            RasterResult raster = m_sprites->Take(texture.source, w, h);
            if (raster.state == RasterState::Pending) {
                m_pictureLate = true;
                return {};
            }
            if (raster.state == RasterState::Ready) picture = m_cache.Store(key, std::move(raster.picture), true);
        }
        if (picture.texture) return {picture, {0, 0, picture.width, picture.height}};
    }
    // Drawn from the picture's own pixels: a part of it, or a picture that could not be drawn at its size.
    if (m_sprites) m_sprites->EnsurePixels(texture);
    Source source;
    source.picture = m_cache.Get(sprite.texture, greenScreen);
    // Sprite rectangles count from the bottom of the texture; SDL counts from the top.
    const Vec2 units = UnitSize(texture);
    const float sx = float(texture.width) / units.x, sy = float(texture.height) / units.y;
    int x0 = int(std::lround(sprite.rect.x * sx));
    int y0 = int(std::lround((units.y - (sprite.rect.y + sprite.rect.height)) * sy));
    source.region = {x0, y0, std::max(1, int(std::lround(sprite.rect.width * sx))),
                     std::max(1, int(std::lround(sprite.rect.height * sy)))};
    return source;
}

void Renderer::DrawSprite(const DrawCommand& command) {
    if (!command.sprite || !command.sprite->texture) {
        Draw(command, nullptr, command.rect);
        return;
    }
    const Sprite& sprite = *command.sprite;
    Rect target = SpriteTarget(command);
    Source source = SpriteSource(sprite, target, command.material == kGreenScreenMaterial);
    if (!source.picture.texture) return;
    NoteDrawnSize(command, target);
    Draw(command, &source, target);
}

void Renderer::NoteDrawnSize(const DrawCommand& command, Rect target) {
    const Sprite& sprite = *command.sprite;
    const Texture& texture = *sprite.texture;
    // Only a whole picture drawn whole has a size of its own to be decoded at; built-in ones are
    // drawn at their size already.
    if (!IsWhole(sprite) || command.fillAmount < 1 || (m_sprites && m_sprites->IsVectorTexture(texture))) return;
    SDL_Rect drawn = DrawnPixels(target);
    if (texture.drawnFrame != m_frames) texture.drawnWidth = texture.drawnHeight = 0;
    // Drawn twice in a frame, the larger size keeps both crisp.
    texture.drawnWidth = std::max(texture.drawnWidth, drawn.w);
    texture.drawnHeight = std::max(texture.drawnHeight, drawn.h);
    texture.drawnFrame = m_frames;
}

void Renderer::DrawTexture(const DrawCommand& command) {
    // Like a picture without a sprite, a raw image without a texture is a plain rectangle; a
    // texture whose pixels have not arrived yet (a player's) shows nothing.
    if (!command.texture) {
        Draw(command, nullptr, command.rect);
        return;
    }
    Source source;
    source.picture = m_cache.Get(command.texture, command.material == kGreenScreenMaterial);
    if (!source.picture.texture) return;
    // uv rectangles count from the bottom of the texture, as sprite rectangles do.
    Rect uv = command.uv;
    Rect fraction{uv.x, 1 - uv.y - uv.height, uv.width, uv.height};
    source.region = SubRegion({0, 0, source.picture.width, source.picture.height}, fraction);
    Draw(command, &source, command.rect);
}

void Renderer::Draw(const DrawCommand& command, const Source* source, Rect target) {
    float amount = std::clamp(command.fillAmount, 0.0f, 1.0f);
    if (amount <= 0 || target.width <= 0 || target.height <= 0) return;
    bool turned = IsTurned(command.rotationDegrees);
    if (amount < 1 && command.fillMethod == Image::FillMethod::Radial360) {
        DrawFan(command, source, target, RadialFillFan(target, amount));
        return;
    }
    SDL_Rect region = source ? source->region : SDL_Rect{};
    if (amount < 1) {
        FillCrop crop = CropForFill(target, command.fillMethod, amount);
        target = crop.target;
        if (source) region = SubRegion(region, crop.source);
    }
    SDL_Color tint = ToSdl(command.color);
    if (!source) {
        if (turned) {
            DrawFan(command, nullptr, target, {target.Center(), target.Min(), {target.x + target.width, target.y}, target.Max(),
                                               {target.x, target.y + target.height}, target.Min()});
            return;
        }
        SDL_SetRenderDrawBlendMode(m_renderer, tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(m_renderer, tint.r, tint.g, tint.b, tint.a);
        SDL_FRect rect = ToSdl(target);
        SDL_RenderFillRectF(m_renderer, &rect);
        return;
    }
    // A picture of one colour, scaled, is that colour: filling the rectangle gives the same
    // pixels without the software renderer's per-pixel stretching.
    if (source->picture.uniform && !turned) {
        SDL_Color c = source->picture.colour;
        auto mod = [](Uint8 a, Uint8 b) { return Uint8(unsigned(a) * unsigned(b) / 255); };
        SDL_Color fill{mod(c.r, tint.r), mod(c.g, tint.g), mod(c.b, tint.b), mod(c.a, tint.a)};
        SDL_FRect rect = ToSdl(target);
        // A copy smaller than a pixel draws nothing, where a fill would still draw one.
        if (int(rect.w) < 1 || int(rect.h) < 1) return;
        SDL_SetRenderDrawBlendMode(m_renderer, fill.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(m_renderer, fill.r, fill.g, fill.b, fill.a);
        SDL_RenderFillRectF(m_renderer, &rect);
        return;
    }
    UploadedTexture picture = source->picture;
    SDL_FRect rect = ToSdl(target);
    SDL_Rect drawn = DrawnPixels(target);
    bool tinted = (tint.r & tint.g & tint.b & tint.a) != 255;
    if (!turned && (tinted || drawn.w != region.w || drawn.h != region.h)) {
        // The software renderer scales and tints a picture pixel by pixel each time it draws it;
        // a copy scaled and tinted once costs that once, and then draws as a plain copy.
        UploadedTexture prepared = m_cache.Prepared(picture, region, drawn.w, drawn.h, tint);
        if (prepared.texture) {
            picture = prepared;
            region = {0, 0, drawn.w, drawn.h};
            rect.w = float(drawn.w);
            rect.h = float(drawn.h);
            tint = {255, 255, 255, 255};
        }
    }
    SDL_Texture* texture = picture.texture;
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    // Opaque pictures drawn opaque need no blending, which the software renderer does per pixel.
    bool solid = picture.opaque && tint.a == 255;
    SDL_SetTextureBlendMode(texture, solid ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (turned) {
        Vec2 pivot = PivotPoint(command);
        SDL_FPoint centre{pivot.x - target.x, pivot.y - target.y};
        SDL_RenderCopyExF(m_renderer, texture, &region, &rect, -command.rotationDegrees, &centre, SDL_FLIP_NONE);
    } else if (SDL_Rect at = DrawnPixels({rect.x, rect.y, rect.w, rect.h});
               picture.shows && region.x == 0 && region.y == 0 && region.w == picture.width && region.h == picture.height &&
               at.w == picture.width && at.h == picture.height) {
        CopyWhole(picture, at);
    } else {
        SDL_RenderCopyF(m_renderer, texture, &region, &rect);
    }
}

// Triangles from points[0] to each pair of neighbours, turned about the pivot and textured by
// where each point falls in `target`.
void Renderer::DrawFan(const DrawCommand& command, const Source* source, Rect target, const std::vector<Vec2>& points) {
    if (points.size() < 3) return;
    SDL_Color tint = ToSdl(command.color);
    Vec2 pivot = PivotPoint(command);
    bool turned = IsTurned(command.rotationDegrees);
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(points.size());
    for (Vec2 p : points) {
        SDL_Vertex v{};
        Vec2 at = turned ? RotateAbout(p, pivot, command.rotationDegrees) : p;
        v.position = {at.x, at.y};
        v.color = tint;
        if (source) {
            float fx = (p.x - target.x) / target.width, fy = (p.y - target.y) / target.height;
            v.tex_coord = {(float(source->region.x) + fx * float(source->region.w)) / float(source->picture.width),
                           (float(source->region.y) + fy * float(source->region.h)) / float(source->picture.height)};
        }
        vertices.push_back(v);
    }
    SDL_Texture* texture = source ? source->picture.texture : nullptr;
    if (texture) {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    } else {
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    }
    // One triangle per call: SDL 2.26's software renderer takes two triangles of one call that
    // share an edge for a rectangle, and drops them when they are not (a square turned by 45°).
    for (int i = 1; i + 1 < int(points.size()); ++i) {
        int triangle[] = {0, i, i + 1};
        SDL_RenderGeometry(m_renderer, texture, vertices.data(), int(vertices.size()), triangle, 3);
    }
}

void Renderer::DrawText(const DrawCommand& command) {
    if (command.text.empty()) return;
    float wrap = command.wrap ? command.rect.width : 0;
    const TextLayout& layout = m_text.LayOut(command.text, command.style, wrap);
    if (layout.width <= 0 || layout.height <= 0) return;
    LineAlign align = HorizontalOf(command.alignment);
    SDL_Color rgb = ToSdl(Color{command.color.r, command.color.g, command.color.b, 1});
    std::string key = "text\x1f" + TextKey(command.text, command.style, m_text.PixelSize(command.style.fontSize), WrapPixels(wrap)) +
                      '\x1f' + std::to_string(m_text.scale()) + '\x1f' + std::to_string(int(align)) + '\x1f' +
                      std::to_string(rgb.r) + ',' + std::to_string(rgb.g) + ',' + std::to_string(rgb.b) + '#';

    const Rect& r = command.rect;
    float freeX = r.width - float(layout.width), freeY = r.height - float(layout.height);
    float x = r.x + (align == LineAlign::Left ? 0 : align == LineAlign::Center ? freeX / 2 : freeX);
    int vertical = VerticalOf(command.alignment);
    float y = r.y + (vertical == 0 ? 0 : vertical == 1 ? freeY / 2 : freeY);
    // Whole pixels keep the glyphs as sharp as they were drawn.
    x = std::round(x);
    y = std::round(y);
    bool turned = IsTurned(command.rotationDegrees);
    Vec2 pivot = PivotPoint(command);

    std::vector<TextBand> bands = SplitIntoBands(layout, kTextBandHeight);
    for (std::size_t i = 0; i < bands.size(); ++i) {
        const TextBand& band = bands[i];
        SDL_FRect target{x, y + float(band.top), float(layout.width), float(band.height)};
        if (!turned && !IsVisible(target)) continue;
        std::string bandKey = key + std::to_string(i);
        UploadedTexture picture = m_cache.Find(bandKey);
        if (!picture.texture) picture = m_cache.Store(bandKey, RasteriseText(layout, band, command.color, align), false);
        if (!picture.texture) continue;
        SDL_SetTextureColorMod(picture.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(picture.texture, Channel(command.color.a));
        if (turned) {
            SDL_FPoint centre{pivot.x - target.x, pivot.y - target.y};
            SDL_RenderCopyExF(m_renderer, picture.texture, nullptr, &target, -command.rotationDegrees, &centre, SDL_FLIP_NONE);
        } else {
            // Whole pixels at the picture's own size (the text was laid out and placed so).
            CopyWhole(picture, DrawnPixels({target.x, target.y, target.w, target.h}));
        }
    }
}

void Renderer::CopyWhole(const UploadedTexture& picture, SDL_Rect at) {
    if (!picture.shows) {
        SDL_RenderCopy(m_renderer, picture.texture, nullptr, &at);
        return;
    }
    // Blending a see-through pixel leaves what is under it, so only the strips that show are copied.
    for (const SDL_Rect& strip : *picture.shows) {
        SDL_Rect to{at.x + strip.x, at.y + strip.y, strip.w, strip.h};
        SDL_RenderCopy(m_renderer, picture.texture, &strip, &to);
    }
}

bool Renderer::IsVisible(const SDL_FRect& target) const {
    SDL_Rect area{0, 0, m_outputWidth, m_outputHeight};
    if (auto clip = m_clip.Current()) area = *clip;
    return target.x < float(area.x + area.w) && target.x + target.w > float(area.x) && target.y < float(area.y + area.h) &&
           target.y + target.h > float(area.y);
}

} // namespace zeko::platform
