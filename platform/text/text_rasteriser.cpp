/*
 * Groups laid-out lines into bands by height and draws one band into its own transparent picture.
 * Each segment is rendered by SDL_ttf in its colour, converted to ARGB8888 if needed and blended
 * pixel by pixel at its aligned place. A band holds only line indices and pixel extents, so
 * drawing needs the same layout that the bands were split from.
 */
#include "platform/text/text_rasteriser.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace zeko::platform {
namespace {

// Values outside 0 to 1 are clamped first, so the cast cannot wrap around; 0.5 gives 128.
Uint8 Channel(float v) { return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

// "Over" with straight alpha. SDL's own blend would darken the edges of glyphs drawn onto a
// transparent picture, because it treats the destination as opaque.
void Compose(SDL_Surface* glyphs, SDL_Surface* target, int x, int y) {
    for (int row = 0; row < glyphs->h; ++row) {
        int ty = y + row;
        // Rows and columns outside the target are skipped, since glyph pictures may reach past the
        // band or the measured width.
        if (ty < 0 || ty >= target->h) continue;
        // The pitch counts bytes and may include padding, so rows are found by byte offset before
        // the cast to 32-bit pixels.
        auto* src = reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(glyphs->pixels) + row * glyphs->pitch);
        auto* dst = reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(target->pixels) + ty * target->pitch);
        for (int col = 0; col < glyphs->w; ++col) {
            int tx = x + col;
            if (tx < 0 || tx >= target->w) continue;
            std::uint32_t s = src[col];
            std::uint32_t sa = s >> 24;
            if (sa == 0) continue;
            std::uint32_t d = dst[tx];
            std::uint32_t da = d >> 24;
            if (sa == 255 || da == 0) {
                dst[tx] = s;
                continue;
            }
            // The share of the old pixel that still shows through. With sa 128 over an opaque
            // pixel, keep is 127 and a is 255, so a channel of 255 over 0 becomes 128. As sa is
            // above 0 here, the division by a is defined.
            std::uint32_t keep = da * (255 - sa) / 255;
            std::uint32_t a = sa + keep;
            auto mix = [&](int shift) {
                std::uint32_t sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
                return ((sc * sa + dc * keep) / a) << shift;
            };
            dst[tx] = (a << 24) | mix(16) | mix(8) | mix(0);
        }
    }
}

} // namespace

std::vector<TextBand> SplitIntoBands(const TextLayout& layout, int maxHeight) {
    std::vector<TextBand> bands;
    for (int i = 0; i < int(layout.lines.size()); ++i) {
        const LaidOutLine& line = layout.lines[size_t(i)];
        int bottom = line.top + line.height;
        // With maxHeight 100 and 40-pixel lines at 0, 40 and 80, the first two share a band of
        // height 80; the third would end at 120 and opens a new band at 80.
        if (!bands.empty() && bottom - bands.back().top <= maxHeight) {
            bands.back().endLine = i + 1;
            bands.back().height = std::max(bands.back().height, bottom - bands.back().top);
            continue;
        }
        bands.push_back({i, i + 1, line.top, line.height});
    }
    return bands;
}

SurfacePtr RasteriseText(const TextLayout& layout, const TextBand& band, Color color, LineAlign align) {
    SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, std::max(1, layout.width), std::max(1, band.height), 32,
                                                     SDL_PIXELFORMAT_ARGB8888));
    if (!target) return target;
    SDL_FillRect(target.get(), nullptr, 0);
    for (int i = band.firstLine; i < band.endLine && i < int(layout.lines.size()); ++i) {
        const LaidOutLine& line = layout.lines[size_t(i)];
        int free = layout.width - line.width;
        int offset = align == LineAlign::Left ? 0 : align == LineAlign::Center ? free / 2 : free;
        for (const LaidOutSegment& segment : line.segments) {
            // The caller's colour is drawn fully opaque, while a segment's own colour keeps its
            // alpha.
            Color c = segment.color.value_or(Color{color.r, color.g, color.b, 1});
            SDL_Color sdlColor{Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
            SurfacePtr glyphs(TTF_RenderUTF8_Blended(segment.font, segment.text.c_str(), sdlColor));
            if (!glyphs) continue;
            if (glyphs->format->format != SDL_PIXELFORMAT_ARGB8888)
                glyphs.reset(SDL_ConvertSurfaceFormat(glyphs.get(), SDL_PIXELFORMAT_ARGB8888, 0));
            // Segment y counts from the top of the whole text, so the band's top is taken off.
            if (glyphs) Compose(glyphs.get(), target.get(), offset + segment.x, segment.y - band.top);
        }
    }
    return target;
}

} // namespace zeko::platform
