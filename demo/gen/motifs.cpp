/*
 * Paints a picture from a recipe: PaintMotif finds the painter for the motif, runs it on the
 * canvas directly or through PaintFramed, and lays the caption over the result. The seed drives
 * the random choices, both through the generator handed to the painter and through the noise
 * functions. The remaining functions are building blocks for backgrounds, surface texture, wall
 * decoration and hill outlines, which work on a canvas or return points and keep no state.
 */
#include "motifs.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "motifs_internal.h"

namespace zeko::demo {

namespace {

using Painter = void (*)(Paint&);

// The key is the motif name used in a recipe. Sorted keys give MotifNames, and so the error text
// for an unknown motif, a stable order.
const std::map<std::string, Painter>& Painters()
{
    static const std::map<std::string, Painter> painters = {
        {"abstract", PaintAbstract}, {"castle", PaintCastle},       {"coin", PaintCoin},
        {"document", PaintDocument}, {"factory", PaintFactory},     {"garden", PaintGarden},
        {"hall", PaintHall},         {"landscape", PaintLandscape}, {"logo", PaintLogo},       {"map", PaintMap},
        {"portrait", PaintPortrait}, {"poster", PaintPoster},       {"stilllife", PaintStillLife},
        {"town", PaintTown},         {"vase", PaintVase},
    };
    return painters;
}

// Hangs the subject in a gilded frame on a lit gallery wall.
void PaintFramed(Canvas& canvas, Fonts& fonts, const PictureRecipe& recipe, Painter painter, Rng& rng)
{
    const float w = static_cast<float>(canvas.Width()), h = static_cast<float>(canvas.Height());
    // The seed picks the wall: 3 gives blue-grey, 4 red, 5 green, and so on in turn.
    Color wall = Rgb(0x6E7F86);
    if (recipe.seed % 3 == 1)
        wall = Rgb(0x8A3B3B);
    else if (recipe.seed % 3 == 2)
        wall = Rgb(0x4B5D4A);
    canvas.Shade([&](float x, float y) {
        // Light is strongest a quarter of the way down the middle, at 1.25 times the wall colour.
        // At the bottom centre the distance is 0.75, which leaves 1.25 - 0.675 = 0.575.
        float dx = (x - w * 0.5f) / w, dy = (y - h * 0.25f) / h;
        return Shade(wall, 1.25f - std::sqrt(dx * dx + dy * dy) * 0.9f);
    });
    CanvasGrain(canvas, recipe.seed + 7, 0.05f);

    // On a 960 by 720 canvas the frame is 39.6 wide and the painting 595.2 by 446.4, with its
    // corner at (182.4, 100.8).
    float frameW = std::min(w, h) * 0.055f;
    float innerW = w * 0.62f, innerH = h * 0.62f;
    float ix = (w - innerW) / 2, iy = h * 0.14f;
    // Cast shadow, frame with a bevel, then the painting itself.
    canvas.FillRect(ix - frameW + 10, iy - frameW + 14, innerW + 2 * frameW, innerH + 2 * frameW, {0, 0, 0, 0.35f});
    canvas.FillRect(ix - frameW, iy - frameW, innerW + 2 * frameW, innerH + 2 * frameW, Rgb(0xB88A3E));
    // This lighter shape covers just the top and left sides of the frame, with slanted corners, so
    // the light seems to come from the upper left. It has to be drawn over the darker rectangle.
    canvas.FillPolygon({{ix - frameW, iy - frameW}, {ix + innerW + frameW, iy - frameW}, {ix + innerW, iy}, {ix, iy},
                        {ix, iy + innerH}, {ix - frameW, iy + innerH + frameW}},
                       Rgb(0xE2BE6A));
    canvas.StrokePolyline({{ix - frameW * 0.5f, iy - frameW * 0.5f}, {ix + innerW + frameW * 0.5f, iy - frameW * 0.5f},
                           {ix + innerW + frameW * 0.5f, iy + innerH + frameW * 0.5f},
                           {ix - frameW * 0.5f, iy + innerH + frameW * 0.5f}, {ix - frameW * 0.5f, iy - frameW * 0.5f}},
                          frameW * 0.18f, Rgb(0x7A5722, 0.8f));

    // The painter gets a canvas of its own, so it can compose for the full area without knowing
    // about the frame. The size is cut to whole pixels, 595 by 446 in the example, and DrawImage
    // fits it to the exact opening.
    Canvas inner(static_cast<int>(innerW), static_cast<int>(innerH), 2);
    // The copy drops the frame and the caption for the painter; PaintMotif still sees the full
    // recipe and sets the caption over the finished wall.
    PictureRecipe bare = recipe;
    bare.frame = false;
    bare.caption.clear();
    Paint paint{inner, fonts, rng, bare};
    painter(paint);
    canvas.DrawImage(inner.Resolve(), inner.Width(), inner.Height(), ix, iy, innerW, innerH);

    // Spot light cone from above and a small museum label beside the frame.
    canvas.Modulate([&](float x, float y) {
        float dx = (x - w * 0.5f) / (w * 0.55f);
        float dy = (y - iy * 0.2f) / (h * 1.1f);
        return 0.82f + 0.3f * std::max(0.0f, 1 - (dx * dx + dy * dy));
    });
    float floorY = h * 0.92f;
    canvas.FillRect(0, floorY, w, h - floorY, Rgb(0x3A2C22));
    canvas.FillRect(0, floorY, w, 3, Rgb(0x1E1711));
    float labelX = ix + innerW + frameW + w * 0.03f, labelY = iy + innerH * 0.7f;
    if (labelX + w * 0.08f < w)
        canvas.FillRect(labelX, labelY, w * 0.07f, h * 0.05f, Rgb(0xF2EEE4));
}

} // namespace

void VerticalGradient(Canvas& canvas, Color top, Color bottom)
{
    const float h = static_cast<float>(canvas.Height());
    canvas.Shade([&](float, float y) { return Mix(top, bottom, y / h); });
}

void CanvasGrain(Canvas& canvas, uint32_t seed, float strength)
{
    // The noise values are centred on 0.5, so the factor varies around 1. As x is scaled far less
    // than y, 0.08 against 0.9, the streaks stretch about eleven times further across than down.
    canvas.Modulate([&](float x, float y) {
        // Brush streaks rather than per-pixel noise: it reads as paint and keeps the JPEGs small.
        float streak = Noise(x * 0.08f, y * 0.9f, seed);
        float blot = Noise(x * 0.02f, y * 0.02f, seed + 3);
        return 1.0f + strength * ((streak - 0.5f) * 1.4f + (blot - 0.5f) * 0.8f);
    });
}

// Pictures go only to the left of avoidLeft and to the right of avoidRight, with a margin of 2% of
// the width. On a canvas 1000 wide with avoidLeft at 300, the left strip runs from 20 to 280. A
// strip narrower than 8% of the width stays empty.
void WallHangings(Canvas& canvas, uint32_t seed, float top, float bottom, float avoidLeft, float avoidRight)
{
    // A generator of its own leaves the painter's random sequence undisturbed. Each draw below
    // advances it, so adding, removing or reordering one changes the later choices for the same
    // seed.
    Rng rng(seed * 7919u + 17u);
    const float w = static_cast<float>(canvas.Width()), h = static_cast<float>(canvas.Height());
    const uint32_t paints[] = {0xC8372D, 0x2D5FC8, 0xE8C547, 0x2E8B57, 0xF2F2F2, 0x151515, 0x8E44AD, 0xE67E22};
    // One or two pictures on each side, their sizes, places and shapes drawn from the seed.
    for (int side = 0; side < 2; ++side) {
        const float left = side == 0 ? w * 0.02f : avoidRight + w * 0.02f;
        const float right = side == 0 ? avoidLeft - w * 0.02f : w * 0.98f;
        if (right - left < w * 0.08f) continue;
        const int count = rng.Int(1, 2);
        for (int i = 0; i < count; ++i) {
            const float fw = std::min(right - left, rng.Range(w * 0.09f, w * 0.2f));
            const float fh = rng.Range(h * 0.12f, h * 0.26f);
            // Each picture has its own band of the wall: with top 100, bottom 500 and two
            // pictures, the bands start at 100 and 300. The max below keeps the random range valid
            // when a picture is taller than its band.
            const float band = (bottom - top) / count;
            const float x = rng.Range(left, right - fw), y = top + band * i + rng.Range(0, std::max(1.0f, band - fh));
            canvas.FillRect(x - w * 0.012f, y - w * 0.012f, fw + w * 0.024f, fh + w * 0.024f, Rgb(rng.Int(0, 1) ? 0xB08D3C : 0x3B2A1E));
            canvas.FillRect(x, y, fw, fh, Rgb(paints[rng.Int(0, 7)]));
            for (int k = rng.Int(3, 6); k > 0; --k) {
                const Color c = Rgb(paints[rng.Int(0, 7)]);
                // Kept inside the frame.
                const float r = rng.Range(0.08f, 0.3f) * std::min(fw, fh);
                // The radius is at most 0.3 of the shorter side, so there is room to keep the
                // centre at least r from the edges. For a picture 100 by 60, r lies between 4.8
                // and 18.
                const float sx = rng.Range(x + r, x + fw - r), sy = rng.Range(y + r, y + fh - r);
                switch (rng.Int(0, 2)) {
                case 0: canvas.FillCircle(sx, sy, r, c); break;
                case 1: canvas.FillPolygon({{sx, sy - r}, {sx + r, sy + r}, {sx - r, sy + r}}, c); break;
                default: canvas.StrokeLine({sx - r, sy}, {sx + r, sy + r * rng.Range(-1, 1)}, r * 0.3f, c); break;
                }
            }
        }
    }
}

// Offsets run from -1 to 1 across the canvas. The corners darken to 1 - 0.85 * strength and the
// middles of the edges to 1 - 0.35 * strength; near the centre, where the squared distance is
// below 0.3, nothing changes.
void Vignette(Canvas& canvas, float strength)
{
    const float w = static_cast<float>(canvas.Width()), h = static_cast<float>(canvas.Height());
    canvas.Modulate([&](float x, float y) {
        float dx = (x / w - 0.5f) * 2, dy = (y / h - 0.5f) * 2;
        return 1.0f - strength * std::clamp((dx * dx + dy * dy) * 0.5f - 0.15f, 0.0f, 1.0f);
    });
}

// Returns a shape ready to fill: 97 points along the hill line from left to right, then two
// corners 2 pixels below the canvas so no gap shows at the bottom. Frequency is counted over the
// full width, so the outline keeps its form at other canvas sizes.
std::vector<Point> Ridge(float width, float height, float base, float amplitude, float frequency, uint32_t seed)
{
    std::vector<Point> points;
    const int steps = 96;
    for (int i = 0; i <= steps; ++i) {
        float x = width * i / steps;
        points.push_back({x, base + amplitude * (Fbm(x * frequency / width, 0.5f, seed, 4) - 0.5f) * 2});
    }
    points.push_back({width, height + 2});
    points.push_back({0, height + 2});
    return points;
}

const std::vector<std::string>& MotifNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& [name, painter] : Painters())
            n.push_back(name);
        return n;
    }();
    return names;
}

// An unknown motif fails before anything is painted, and the message lists the known names.
Result<void> PaintMotif(Canvas& canvas, Fonts& fonts, const PictureRecipe& recipe)
{
    auto it = Painters().find(recipe.motif);
    if (it == Painters().end()) {
        std::string known;
        for (const std::string& n : MotifNames())
            known += (known.empty() ? "" : ", ") + n;
        return Error{"unknown picture motif \"" + recipe.motif + "\" (known: " + known + ")"};
    }
    // PaintFramed draws nothing from this generator itself, so the painter starts at the same
    // point of the sequence with or without a frame.
    Rng rng(recipe.seed);
    if (recipe.frame) {
        PaintFramed(canvas, fonts, recipe, it->second, rng);
    } else {
        Paint paint{canvas, fonts, rng, recipe};
        it->second(paint);
    }
    // A subcaption without a caption is not drawn, and the "logo" motif gets no caption band.
    if (!recipe.caption.empty() && recipe.motif != "logo") {
        const float w = static_cast<float>(canvas.Width()), h = static_cast<float>(canvas.Height());
        // With a subcaption on a canvas 720 high, the band is 187.2 high and starts at 532.8. The
        // shade is clear above it, begins at an alpha of 0.25 and reaches 0.75 at the bottom, so
        // light text stays readable.
        float band = h * (recipe.subcaption.empty() ? 0.2f : 0.26f);
        canvas.Shade([&](float, float y) {
            float t = std::clamp((y - (h - band)) / band, 0.0f, 1.0f);
            return Color{0.05f, 0.04f, 0.03f, y < h - band ? 0.0f : 0.25f + 0.5f * t};
        });
        float size = h * 0.065f;
        float y = h - band * 0.78f;
        // The caption has to be drawn first, because the value DrawText returns shifts the
        // subcaption down.
        y += DrawText(canvas, fonts, recipe.caption, w * 0.05f, y,
                      {Face::SerifBold, size, {1, 1, 1, 1}, Align::Left, w * 0.9f, true});
        DrawText(canvas, fonts, recipe.subcaption, w * 0.05f, y + size * 0.1f,
                 {Face::Sans, size * 0.58f, Rgb(0xF0E6D2), Align::Left, w * 0.9f, true});
    }
    return {};
}

} // namespace zeko::demo
