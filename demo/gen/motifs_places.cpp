// Landscapes and buildings: river valley, castle, old town, cloth mill, park.
#include <algorithm>
#include <cmath>

#include "motifs_internal.h"

namespace zeko::demo {

namespace {

// Fades from top to horizon, then adds a glow around the sun. The power of 1.3 holds the top
// colour longer: halfway down the mix is about 0.41, not 0.5. At and below horizonY the fade stays
// at the horizon colour, so callers paint their ground over it afterwards. horizonY must be above
// zero.
void Sky(Paint& p, Color top, Color horizon, float horizonY, Point sun, Color glow)
{
    const float w = p.w();
    p.canvas.Shade([&](float x, float y) {
        Color c = Mix(top, horizon, std::pow(std::clamp(y / horizonY, 0.0f, 1.0f), 1.3f));
        // Both distances are divided by the width, which keeps the glow round on a canvas that is
        // not square. At a fifth of the width from the sun, g is exp(-0.72), about 0.49, so the
        // glow gets about 39 percent.
        float dx = (x - sun.x) / w, dy = (y - sun.y) / w;
        float g = std::exp(-(dx * dx + dy * dy) * 18.0f);
        return Mix(c, glow, g * 0.8f);
    });
}

void Clouds(Paint& p, float maxY, int count, Color color)
{
    for (int i = 0; i < count; ++i) {
        float cx = p.rng.Range(0, p.w()), cy = p.rng.Range(p.h() * 0.05f, maxY);
        float s = p.rng.Range(0.05f, 0.11f) * p.w();
        for (int k = 0; k < 6; ++k)
            p.canvas.FillEllipse(cx + p.rng.Range(-1.6f, 1.6f) * s, cy + p.rng.Range(-0.3f, 0.3f) * s,
                                 s * p.rng.Range(0.6f, 1.1f), s * p.rng.Range(0.25f, 0.45f), color);
    }
}

void Tree(Canvas& canvas, Rng& rng, float x, float baseY, float size, Color leaves)
{
    canvas.StrokeLine({x, baseY}, {x, baseY - size * 0.8f}, size * 0.12f, Rgb(0x4A3424));
    for (int k = 0; k < 5; ++k) {
        float ox = rng.Range(-0.35f, 0.35f) * size, oy = rng.Range(-1.25f, -0.75f) * size;
        canvas.FillEllipse(x + ox, baseY + oy, size * rng.Range(0.3f, 0.45f), size * rng.Range(0.3f, 0.42f),
                           Shade(leaves, rng.Range(0.8f, 1.15f)));
    }
}

void Hills(Paint& p, float horizon, int layers, Color far, Color near)
{
    for (int i = 0; i < layers; ++i) {
        // Layers go from back to front, so nearer hills cover the feet of those behind. With four
        // layers t is 0, 1/3, 2/3 and 1, and the base drops from the horizon to 55 percent of the
        // way down. The max keeps a single layer from dividing by zero.
        float t = static_cast<float>(i) / std::max(1, layers - 1);
        float base = horizon + (p.h() - horizon) * t * 0.55f;
        Color c = Mix(far, near, t);
        auto ridge = Ridge(p.w(), p.h(), base, p.h() * (0.09f - 0.04f * t), 2.5f + 2 * t, p.recipe.seed * 13 + i);
        p.canvas.FillPolygon(ridge, [&](float, float y) { return Shade(c, 1.08f - (y - base) / p.h() * 0.5f); });
    }
}

} // namespace

void PaintLandscape(Paint& p)
{
    const float w = p.w(), h = p.h();
    float horizon = h * p.rng.Range(0.45f, 0.55f);
    bool evening = p.recipe.seed % 2 == 0;
    Color top = evening ? Rgb(0x3E5A88) : Rgb(0x6F9FD0);
    Color low = evening ? Rgb(0xF2B36D) : Rgb(0xE9E2C8);
    Point sun{w * p.rng.Range(0.55f, 0.8f), horizon * 0.7f};
    Sky(p, top, low, horizon, sun, evening ? Rgb(0xFFD89A) : Rgb(0xFFF6DA));
    p.canvas.FillCircle(sun.x, sun.y, w * 0.035f, evening ? Rgb(0xFFE2A8, 0.9f) : Rgb(0xFFFBEA, 0.85f));
    Clouds(p, horizon * 0.6f, 4, {1, 0.97f, 0.92f, 0.28f});
    Hills(p, horizon, 4, Rgb(0x8FA7B8), p.Accent(0x3E5B2E));

    // The river runs from the foreground into the valley.
    std::vector<Point> river;
    float mid = w * p.rng.Range(0.35f, 0.6f);
    // The left bank is collected from the bottom edge upward, and the next loop returns down the
    // right bank to close the outline. Both loops must use the same centre line and run in
    // opposite directions. The factor 1 - t narrows the half width from 0.21 w in front to 0.01 w
    // in the valley and fades out the bends.
    for (int i = 0; i <= 20; ++i) {
        float t = i / 20.0f;
        float y = h - (h - horizon * 1.12f) * t;
        float cx = mid + std::sin(t * 5.0f + p.recipe.seed) * w * 0.12f * (1 - t);
        river.push_back({cx - w * (0.2f * (1 - t) + 0.01f), y});
    }
    for (int i = 20; i >= 0; --i) {
        float t = i / 20.0f;
        float y = h - (h - horizon * 1.12f) * t;
        float cx = mid + std::sin(t * 5.0f + p.recipe.seed) * w * 0.12f * (1 - t);
        river.push_back({cx + w * (0.2f * (1 - t) + 0.01f), y});
    }
    // Water mirrors the sky upside down: the low sky colour near the horizon, and 80 percent of
    // the top colour at the bottom edge.
    p.canvas.FillPolygon(river, [&](float, float y) { return Mix(low, top, (y - horizon) / (h - horizon) * 0.8f); });
    for (int i = 0; i < 12; ++i) {
        float x = p.rng.Range(0, w), base = p.rng.Range(horizon * 1.15f, h * 0.98f);
        if (std::abs(x - mid) < w * 0.18f)
            continue;
        // Nearer trees are larger. With the horizon at half height, a tree at 0.6 h gets size
        // 0.041 h and one at 0.9 h gets 0.074 h.
        Tree(p.canvas, p.rng, x, base, h * 0.05f * (0.6f + (base - horizon) / h * 2.2f), Rgb(0x2F4F25));
    }
    // Grain and vignette come last so that they lie over the whole picture; anything painted later
    // would stand out.
    CanvasGrain(p.canvas, p.recipe.seed, 0.07f);
    Vignette(p.canvas, 0.25f);
}

void PaintCastle(Paint& p)
{
    const float w = p.w(), h = p.h();
    float horizon = h * 0.62f;
    Sky(p, Rgb(0x7FA7CF), Rgb(0xEFE3C8), horizon, {w * 0.2f, h * 0.25f}, Rgb(0xFFF4D6));
    Clouds(p, h * 0.35f, 5, {1, 1, 1, 0.3f});
    Hills(p, horizon, 2, Rgb(0x9DB0BC), Rgb(0x6E8A5A));
    // Castle hill.
    std::vector<Point> hill{{w * 0.12f, h}, {w * 0.3f, h * 0.58f}, {w * 0.5f, h * 0.52f}, {w * 0.72f, h * 0.6f}, {w * 0.92f, h}};
    p.canvas.FillPolygon(hill, Rgb(0x55703F));
    Color stone = p.Accent(0xC9B89A);
    float baseY = h * 0.56f;
    p.canvas.FillRect(w * 0.3f, baseY - h * 0.16f, w * 0.4f, h * 0.16f, stone);
    // Each 0.03 w step has 0.018 w of stone and a gap of 0.012 w. The blocks reach 0.001 h into
    // the wall so that no seam shows. The last one, from 0.69 w, sticks out past the wall's end at
    // 0.7 w, but the right tower is drawn later and covers it.
    for (float x = w * 0.3f; x < w * 0.7f; x += w * 0.03f)
        p.canvas.FillRect(x, baseY - h * 0.185f, w * 0.018f, h * 0.026f, stone);
    struct Tower { float x, width, height; };
    // x and width are fractions of the canvas width, height a fraction of the canvas height above
    // baseY. The middle tower tops out at 0.14 h and its roof at 0.02 h.
    for (Tower t : {Tower{0.27f, 0.08f, 0.3f}, Tower{0.46f, 0.1f, 0.42f}, Tower{0.66f, 0.07f, 0.26f}}) {
        float tx = w * t.x, tw = w * t.width, top = baseY - h * t.height;
        p.canvas.FillRect(tx, top, tw, baseY - top, Shade(stone, 0.92f));
        p.canvas.FillRect(tx + tw * 0.62f, top, tw * 0.38f, baseY - top, Shade(stone, 0.75f));
        p.canvas.FillPolygon({{tx - tw * 0.12f, top}, {tx + tw * 0.5f, top - h * 0.12f}, {tx + tw * 1.12f, top}}, Rgb(0x8C3B2A));
        for (int k = 0; k < 3; ++k)
            p.canvas.FillEllipse(tx + tw * 0.5f, top + (baseY - top) * (0.2f + 0.25f * k), tw * 0.12f, tw * 0.2f, Rgb(0x2B2A2E));
    }
    // The gate lies within the middle tower, which spans 0.46 to 0.56 w, so it has to be painted
    // after the towers.
    p.canvas.FillPolygon({{w * 0.48f, baseY}, {w * 0.48f, baseY - h * 0.07f}, {w * 0.5f, baseY - h * 0.09f},
                          {w * 0.52f, baseY - h * 0.07f}, {w * 0.52f, baseY}},
                         Rgb(0x30261E));
    for (int i = 0; i < 10; ++i)
        Tree(p.canvas, p.rng, p.rng.Range(0, w), p.rng.Range(h * 0.75f, h), h * 0.07f, Rgb(0x2E4A24));
    CanvasGrain(p.canvas, p.recipe.seed, 0.06f);
    Vignette(p.canvas, 0.2f);
}

void PaintTown(Paint& p)
{
    const float w = p.w(), h = p.h();
    float street = h * 0.78f;
    Sky(p, Rgb(0x86AFD6), Rgb(0xF4E7CC), street, {w * 0.8f, h * 0.2f}, Rgb(0xFFF3D0));
    Clouds(p, h * 0.3f, 4, {1, 1, 1, 0.35f});
    const uint32_t plaster[] = {0xE8D7B0, 0xD9A47A, 0xEFE9DC, 0xBFCFB5, 0xE3C07A, 0xC9D6DF};
    float x = -w * 0.02f;
    int index = 0;
    while (x < w) {
        // Width and roof line are drawn for the tower too, although it replaces the one and
        // ignores the other, so it uses up as many random numbers as a house.
        float hw = w * p.rng.Range(0.11f, 0.16f);
        float wallTop = street - h * p.rng.Range(0.22f, 0.34f);
        // The fourth building is the clock tower. Three houses take 0.33 to 0.48 w and the row
        // starts at -0.02 w, so its left edge falls between 0.31 and 0.46 w.
        bool tower = index == 3;
        Color wall = Rgb(plaster[(index + p.recipe.seed) % 6]);
        if (tower) {
            hw = w * 0.09f;
            float top = h * 0.16f;
            p.canvas.FillRect(x, top, hw, street - top, Rgb(0xCDB89A));
            p.canvas.FillPolygon({{x - hw * 0.05f, top}, {x + hw * 0.5f, top - h * 0.13f}, {x + hw * 1.05f, top}}, Rgb(0x4C6B5F));
            p.canvas.FillCircle(x + hw / 2, top + h * 0.06f, hw * 0.22f, Rgb(0xF6F1E3));
            p.canvas.StrokeLine({x + hw / 2, top + h * 0.06f}, {x + hw / 2, top + h * 0.035f}, 2, Rgb(0x222222));
            p.canvas.StrokeLine({x + hw / 2, top + h * 0.06f}, {x + hw * 0.64f, top + h * 0.06f}, 2, Rgb(0x222222));
        } else {
            p.canvas.FillRect(x, wallTop, hw, street - wallTop, wall);
            p.canvas.FillPolygon({{x - hw * 0.04f, wallTop}, {x + hw / 2, wallTop - hw * 0.75f}, {x + hw * 1.04f, wallTop}},
                                 Rgb(index % 2 ? 0x9C3D2C : 0x7A3B2E));
            bool timbered = (index + p.recipe.seed) % 2 == 0;
            int rows = std::max(2, static_cast<int>((street - wallTop) / (h * 0.08f)));
            for (int r = 0; r < rows; ++r) {
                float wy = wallTop + (street - wallTop) * (r + 0.25f) / rows;
                for (int c = 0; c < 3; ++c) {
                    float wx = x + hw * (0.14f + c * 0.29f);
                    // A hash decides on the light instead of p.rng, so the windows do not change
                    // the random widths of later houses. r * 3 + c gives each window of a house
                    // its own cell; about three in ten are lit.
                    bool lit = Hash2(index, r * 3 + c, p.recipe.seed) > 0.7f;
                    p.canvas.FillRect(wx, wy, hw * 0.16f, h * 0.045f, lit ? Rgb(0xF2D27A) : Rgb(0x3B4A5C));
                }
                if (timbered)
                    p.canvas.StrokeLine({x, wy - h * 0.012f}, {x + hw, wy - h * 0.012f}, 3, Rgb(0x4B3322));
            }
            if (timbered) {
                p.canvas.StrokeLine({x + 1, wallTop}, {x + 1, street}, 3, Rgb(0x4B3322));
                p.canvas.StrokeLine({x + hw - 1, wallTop}, {x + hw - 1, street}, 3, Rgb(0x4B3322));
                p.canvas.StrokeLine({x, wallTop}, {x + hw * 0.3f, street - (street - wallTop) * 0.4f}, 3, Rgb(0x4B3322));
            }
            p.canvas.FillRect(x + hw * 0.4f, street - h * 0.08f, hw * 0.2f, h * 0.08f, Rgb(0x5A3B26));
        }
        x += hw;
        ++index;
    }
    // Paving comes after the houses. Above the street the callback returns a fully transparent
    // colour, which keeps what is already painted. The noise cells are about 8 units wide and 5
    // high.
    p.canvas.Shade([&](float px, float py) {
        if (py < street)
            return Color{0, 0, 0, 0};
        float cob = Noise(px * 0.12f, py * 0.2f, p.recipe.seed);
        return Shade(Rgb(0x8A8178), 0.75f + cob * 0.4f);
    });
    CanvasGrain(p.canvas, p.recipe.seed, 0.05f);
    Vignette(p.canvas, 0.22f);
}

void PaintFactory(Paint& p)
{
    const float w = p.w(), h = p.h();
    float ground = h * 0.8f;
    Sky(p, Rgb(0x9AA5AE), Rgb(0xE4DCCB), ground, {w * 0.3f, h * 0.3f}, Rgb(0xF6EEDC));
    Color brick = p.Accent(0x9B4B35);
    float top = h * 0.42f;
    float chimneyX = w * 0.72f;
    p.canvas.FillPolygon({{chimneyX, ground}, {chimneyX + w * 0.012f, h * 0.1f}, {chimneyX + w * 0.058f, h * 0.1f},
                          {chimneyX + w * 0.07f, ground}},
                         Shade(brick, 0.85f));
    for (int i = 0; i < 3; ++i)
        p.canvas.FillRect(chimneyX + w * 0.008f, h * (0.14f + 0.06f * i), w * 0.055f, h * 0.012f, Rgb(0x3A3330));
    // Nine puffs drift right and upward while growing from 0.03 w to 0.126 w. The last centre, at
    // 1.035 w, lies beyond the edge, so the smoke leaves the picture.
    for (int i = 0; i < 9; ++i) {
        float s = w * (0.03f + 0.012f * i);
        p.canvas.FillEllipse(chimneyX + w * 0.035f + i * w * 0.035f, h * 0.08f - i * h * 0.008f, s, s * 0.6f,
                             {0.85f, 0.85f, 0.85f, 0.28f});
    }
    p.canvas.FillRect(w * 0.06f, top, w * 0.62f, ground - top, brick);
    // Six saw-tooth bays share the hall's width. The glass is painted second, over the right end
    // of each dark roof.
    for (int i = 0; i < 6; ++i) {
        float sx = w * 0.06f + i * w * 0.62f / 6;
        float sw = w * 0.62f / 6;
        p.canvas.FillPolygon({{sx, top}, {sx + sw * 0.8f, top - h * 0.09f}, {sx + sw, top - h * 0.09f}, {sx + sw, top}},
                             Rgb(0x4E4A48));
        p.canvas.FillPolygon({{sx + sw * 0.8f, top - h * 0.09f}, {sx + sw, top - h * 0.09f}, {sx + sw, top}, {sx + sw * 0.85f, top}},
                             Rgb(0xBFD3DD, 0.8f));
    }
    for (int r = 0; r < 2; ++r) {
        for (int i = 0; i < 8; ++i) {
            float wx = w * (0.085f + i * 0.074f), wy = top + (ground - top) * (0.2f + r * 0.42f);
            float ww = w * 0.045f, wh = (ground - top) * 0.28f;
            p.canvas.FillRect(wx, wy, ww, wh, Rgb(0x2E3440));
            p.canvas.FillEllipse(wx + ww / 2, wy, ww / 2, ww * 0.35f, Rgb(0x2E3440));
            p.canvas.StrokeLine({wx + ww / 2, wy}, {wx + ww / 2, wy + wh}, 2, Rgb(0x8C8C8C));
        }
    }
    // Brickwork scales the brightness of what is already there, so it must follow the wall and
    // precede the sign. Outside the hall the factor is 1. Odd rows shift by 0.02 w, half a brick.
    // On a 1000 by 1000 canvas, the point (110, 455) is in row 25, shifts to 130 and lands in
    // brick 3, which gets a factor between 0.92 and 1.07; joints get 1.25.
    p.canvas.Modulate([&](float x, float y) {
        if (y < top || y > ground || x < w * 0.06f || x > w * 0.68f)
            return 1.0f;
        int row = static_cast<int>(y / (h * 0.018f));
        float offset = (row % 2) * w * 0.02f;
        bool mortar = std::fmod(y, h * 0.018f) < 1.2f || std::fmod(x + offset, w * 0.04f) < 1.2f;
        return mortar ? 1.25f : 0.92f + 0.15f * Hash2(static_cast<int>((x + offset) / (w * 0.04f)), row, 9);
    });
    DrawText(p.canvas, p.fonts, "TUCHFABRIK", w * 0.37f, top + (ground - top) * 0.04f,
             {Face::SerifBold, h * 0.05f, Rgb(0xF1E6CF), Align::Center, 0, false});
    p.canvas.FillRect(0, ground, w, h - ground, Rgb(0x6B6256));
    CanvasGrain(p.canvas, p.recipe.seed, 0.05f);
    Vignette(p.canvas, 0.25f);
}

void PaintGarden(Paint& p)
{
    const float w = p.w(), h = p.h();
    float horizon = h * 0.45f;
    Sky(p, Rgb(0x79A8D8), Rgb(0xEAF0E6), horizon, {w * 0.75f, h * 0.15f}, Rgb(0xFFFDF0));
    Hills(p, horizon, 2, Rgb(0x9FB7A8), Rgb(0x5F8A4A));
    p.canvas.FillPolygon({{0, horizon + h * 0.05f}, {w, horizon + h * 0.03f}, {w, h}, {0, h}}, p.Accent(0x6E9F4E));
    // A gravel path to a small pavilion, with flower beds on both sides.
    p.canvas.FillPolygon({{w * 0.46f, horizon + h * 0.08f}, {w * 0.54f, horizon + h * 0.08f}, {w * 0.8f, h}, {w * 0.2f, h}},
                         Rgb(0xD8C9A8));
    float px = w * 0.5f, py = horizon + h * 0.08f;
    p.canvas.FillRect(px - w * 0.06f, py - h * 0.12f, w * 0.12f, h * 0.12f, Rgb(0xF3EEE2));
    p.canvas.FillPolygon({{px - w * 0.08f, py - h * 0.12f}, {px, py - h * 0.2f}, {px + w * 0.08f, py - h * 0.12f}}, Rgb(0x5C7B8A));
    for (int k = -1; k <= 1; ++k)
        p.canvas.FillRect(px + k * w * 0.035f - w * 0.008f, py - h * 0.1f, w * 0.016f, h * 0.1f, Rgb(0xC9C0AE));
    const uint32_t blossoms[] = {0xD8445A, 0xF2C14E, 0xF7F4EA, 0xB05BC4, 0xEE7B3A};
    for (int i = 0; i < 260; ++i) {
        float t = p.rng.Range(0, 1);
        float y = horizon + h * 0.1f + t * (h - horizon - h * 0.1f);
        // Half widths of 0.04 w and 0.3 w match the two ends of the path polygon above, so change
        // them together. At t = 0.5 the path takes 0.17 w on each side, and with the margin,
        // blossoms closer than 0.19 w to the middle are skipped. Roughly 160 of the 260 remain.
        float pathHalf = w * (0.04f + 0.26f * t);
        float x = p.rng.Range(0, w);
        if (std::abs(x - w * 0.5f) < pathHalf + w * 0.02f)
            continue;
        float r = h * (0.004f + 0.012f * t);
        // Int includes both ends, so 0 to 4 covers the five colours; a longer list needs a higher
        // bound.
        p.canvas.FillCircle(x, y, r, Rgb(blossoms[p.rng.Int(0, 4)]));
    }
    for (int i = 0; i < 6; ++i)
        Tree(p.canvas, p.rng, p.rng.Range(0, w), horizon + h * p.rng.Range(0.04f, 0.1f), h * 0.09f, Rgb(0x35602C));
    CanvasGrain(p.canvas, p.recipe.seed, 0.05f);
    Vignette(p.canvas, 0.2f);
}

} // namespace zeko::demo
