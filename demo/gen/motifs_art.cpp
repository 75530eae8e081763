// Portraits, the exhibition hall, modern art and event posters.
#include <algorithm>
#include <cmath>

#include "motifs_internal.h"

namespace zeko::demo {

namespace {

// Paints the portrait, the hall, the abstract, the poster and the logo, each built back to front
// on p.canvas, so a later call covers what lies under it. Sizes are mostly shares of the canvas
// width and height. The portrait takes its variety from the seed, by remainders and by Hash2 with
// a different second argument per trait; the abstract and the poster draw from p.rng, where one
// extra draw changes the values that follow. The hall paints a second, smaller canvas and copies
// it in. EllipsePoints supplies outlines for ellipses that need a shader, which FillPolygon
// accepts.
std::vector<Point> EllipsePoints(float cx, float cy, float rx, float ry, int steps = 64)
{
    std::vector<Point> points;
    for (int i = 0; i < steps; ++i) {
        float a = i / static_cast<float>(steps) * 6.2831853f;
        points.push_back({cx + std::cos(a) * rx, cy + std::sin(a) * ry});
    }
    return points;
}

} // namespace

void PaintPortrait(Paint& p)
{
    const float w = p.w(), h = p.h();
    const uint32_t hairs[] = {0x2B1D14, 0x5A3A22, 0x8C6A3F, 0x3A3A3A, 0xB8B2A6};
    const uint32_t skins[] = {0xE7C3A0, 0xD9AE8A, 0xC99570, 0xEBCFB5};
    const uint32_t clothes[] = {0x2E3A5C, 0x5C2E2E, 0x2F4A3A, 0x3B3B3B, 0x6A4B7A};
    // Dividing the seed before taking the remainder lets the three choices change at different
    // rates. Seed 17 gives hair 2, skin 3 (17 / 5 = 3) and clothing 0 (17 / 3 = 5, then % 5). An
    // accent in the recipe replaces the clothing colour alone.
    Color hair = Rgb(hairs[p.recipe.seed % 5]);
    Color skin = Rgb(skins[(p.recipe.seed / 5) % 4]);
    Color cloth = p.Accent(clothes[(p.recipe.seed / 3) % 5]);
    bool longHair = p.recipe.seed % 2 == 1;
    // Each sitter has a place, a collar and a wall of their own.
    const uint32_t seed = p.recipe.seed;
    const uint32_t walls[] = {0x4A3B2E, 0x2E3B4A, 0x3B4A2E, 0x4A2E3B, 0x5A5040};
    // Scaling by 4.99 rather than 5 keeps the index inside the five walls even for a hash of
    // exactly 1.
    const Color wall = Rgb(walls[int(Hash2(int(seed), 6, 5) * 4.99f)]);
    const float lightX = w * (0.2f + 0.6f * Hash2(int(seed), 7, 5)), lightY = h * (0.15f + 0.4f * Hash2(int(seed), 8, 5));
    p.canvas.Shade([&](float x, float y) {
        float dx = (x - lightX) / w, dy = (y - lightY) / h;
        // The wall is brightest at the light point, factor 1.35, and has fallen to 0.6 half a
        // canvas away.
        return Shade(wall, 1.35f - std::sqrt(dx * dx + dy * dy) * 1.5f);
    });
    float cx = w * (0.39f + 0.22f * Hash2(int(seed), 1, 5));
    float headY = h * (0.34f + 0.11f * Hash2(int(seed), 2, 5));
    float headR = std::min(w, h) * (0.12f + 0.06f * Hash2(int(seed), 3, 5));
    // Hung before the sitter is painted, and kept out of a band half the canvas wide around the
    // head.
    WallHangings(p.canvas, p.recipe.seed, h * 0.06f, h * 0.62f, cx - w * 0.25f, cx + w * 0.25f);
    // The mass of long hair goes down before garment and face so that it falls behind them; the
    // strips beside the face follow later.
    if (longHair)
        p.canvas.FillPolygon({{cx - headR * 1.2f, headY - headR * 0.3f}, {cx + headR * 1.2f, headY - headR * 0.3f},
                              {cx + headR * 1.35f, headY + headR * 2.0f}, {cx - headR * 1.35f, headY + headR * 2.0f}},
                             Shade(hair, 0.85f));
    // Shoulders and garment.
    p.canvas.FillPolygon(EllipsePoints(cx, h * 1.02f, w * (0.26f + 0.16f * Hash2(int(seed), 9, 5)), h * 0.38f), [&](float x, float y) {
        return Shade(cloth, 0.7f + 0.45f * std::max(0.0f, 1 - std::abs(x - cx * 0.9f) / (w * 0.4f)));
    });
    // The neck reaches from 0.7 to 1.6 headR below the head's centre. Its top is hidden once the
    // head, which ends at 1.0, is painted over it.
    p.canvas.FillRect(cx - headR * 0.38f, headY + headR * 0.7f, headR * 0.76f, headR * 0.9f, Shade(skin, 0.82f));
    // One value picks among three collars: below 0.34 a pointed one, below 0.67 the ruff,
    // otherwise the chain. In the last two the i * i term lowers the outer pieces, so the pleat at
    // i = 4 sits 0.16 headR below the middle one.
    const float collar = Hash2(int(seed), 4, 5);
    if (collar < 0.34f) {
        p.canvas.FillPolygon({{cx - headR * 0.9f, headY + headR * 1.45f}, {cx, headY + headR * 2.1f}, {cx + headR * 0.9f, headY + headR * 1.45f},
                              {cx + headR * 0.5f, headY + headR * 1.3f}, {cx, headY + headR * 1.7f}, {cx - headR * 0.5f, headY + headR * 1.3f}},
                             Rgb(0xF1ECE0));
    } else if (collar < 0.67f) {
        // A ruff of pleats.
        for (int i = -4; i <= 4; ++i)
            p.canvas.FillEllipse(cx + i * headR * 0.2f, headY + headR * (1.55f + 0.01f * float(i * i)), headR * 0.13f, headR * 0.2f,
                                 Rgb(i % 2 ? 0xF1ECE0 : 0xD8D0C0));
    } else {
        // A chain with a brooch.
        for (int i = -5; i <= 5; ++i)
            p.canvas.FillCircle(cx + i * headR * 0.13f, headY + headR * (1.5f + 0.012f * float(i * i)), headR * 0.045f, Rgb(0xD4AF37));
        p.canvas.FillCircle(cx, headY + headR * 1.95f, headR * 0.16f, Rgb(0xD4AF37));
        p.canvas.FillCircle(cx, headY + headR * 1.95f, headR * 0.09f, Rgb(0x8E1E1A));
    }
    p.canvas.FillPolygon(EllipsePoints(cx, headY, headR * 0.82f, headR), [&](float x, float y) {
        // The highlight lies up and to the left of the centre, at 1.12. At the right edge of the
        // face, level with its centre, the factor is down to about 0.72.
        float dx = (x - cx + headR * 0.3f) / headR, dy = (y - headY + headR * 0.2f) / headR;
        return Shade(skin, 1.12f - std::sqrt(dx * dx + dy * dy) * 0.35f);
    });
    // The cap of hair reaches down to the head's centre line, so it must come before the eyes and
    // brows or it would cover the brows.
    p.canvas.FillPolygon(EllipsePoints(cx, headY - headR * 0.55f, headR * 0.9f, headR * 0.55f), hair);
    // The strips start at the middle of the cap and end 0.85 headR below the head's centre for
    // long hair, 0.05 for short.
    p.canvas.FillRect(cx - headR * 0.9f, headY - headR * 0.55f, headR * 0.2f, headR * (longHair ? 1.4f : 0.6f), hair);
    p.canvas.FillRect(cx + headR * 0.7f, headY - headR * 0.55f, headR * 0.2f, headR * (longHair ? 1.4f : 0.6f), hair);
    for (int side : {-1, 1}) {
        p.canvas.FillEllipse(cx + side * headR * 0.33f, headY - headR * 0.02f, headR * 0.11f, headR * 0.06f, Rgb(0xF4EEE6));
        p.canvas.FillCircle(cx + side * headR * 0.33f, headY - headR * 0.02f, headR * 0.05f, Rgb(0x3A2A1E));
        p.canvas.StrokeLine({cx + side * headR * 0.2f, headY - headR * 0.17f}, {cx + side * headR * 0.46f, headY - headR * 0.15f},
                            headR * 0.04f, Shade(hair, 0.9f));
    }
    if (Hash2(int(seed), 5, 5) > 0.6f) {
        for (int side : {-1, 1})
            p.canvas.StrokeEllipse(cx + side * headR * 0.33f, headY - headR * 0.02f, headR * 0.2f, headR * 0.15f, headR * 0.035f, Rgb(0x2A2420));
        // The bridge spans the gap between the lenses: their centres are 0.33 headR out and their
        // half width is 0.2, which leaves 0.13 on either side.
        p.canvas.StrokeLine({cx - headR * 0.13f, headY - headR * 0.04f}, {cx + headR * 0.13f, headY - headR * 0.04f}, headR * 0.035f,
                            Rgb(0x2A2420));
    }
    p.canvas.StrokePolyline({{cx, headY}, {cx - headR * 0.06f, headY + headR * 0.3f}, {cx + headR * 0.05f, headY + headR * 0.33f}},
                            headR * 0.03f, Shade(skin, 0.7f));
    p.canvas.StrokePolyline({{cx - headR * 0.2f, headY + headR * 0.52f}, {cx, headY + headR * 0.56f}, {cx + headR * 0.2f, headY + headR * 0.52f}},
                            headR * 0.04f, Rgb(0xA0524A));
    // A multiple of four is even, so a beard falls to every second short-haired seed. It reaches
    // from 0.45 to 1.15 headR below the centre and so overhangs the chin at 1.0.
    if (!longHair && p.recipe.seed % 4 == 0)
        p.canvas.FillPolygon(EllipsePoints(cx, headY + headR * 0.8f, headR * 0.55f, headR * 0.35f), Shade(hair, 0.95f));
    CanvasGrain(p.canvas, p.recipe.seed, 0.08f);
    // Fine craquelure of an old varnish.
    p.canvas.Modulate([&](float x, float y) {
        float n = Noise(x * 0.09f, y * 0.09f, p.recipe.seed + 11);
        // Darkening where the noise is almost exactly 0.5 traces its contour lines, which gives
        // thin cracks: 0.508 is darkened, 0.52 is not. A wider tolerance makes thicker cracks.
        return std::abs(n - 0.5f) < 0.012f ? 0.85f : 1.0f;
    });
    Vignette(p.canvas, 0.4f);
}

// A room in one-point perspective: the back wall is a rectangle, and ceiling, floor and side walls
// are quadrilaterals joining its corners to those of the canvas. What hangs or stands in the room
// is painted after these surfaces.
void PaintHall(Paint& p)
{
    const float w = p.w(), h = p.h();
    Color wall = p.Accent(0xE9E4DA);
    float bx0 = w * 0.28f, bx1 = w * 0.72f, by0 = h * 0.22f, by1 = h * 0.66f;
    p.canvas.Clear(Shade(wall, 0.8f));
    p.canvas.FillPolygon({{0, 0}, {w, 0}, {bx1, by0}, {bx0, by0}}, Rgb(0xF7F5F0));
    for (int i = 1; i < 4; ++i) {
        // Here t runs from the back wall's top edge at 0 to the canvas edge at 1. At t = 0.25 a
        // light strip starts at x = 0.21 w and y = 0.165 h, and it is 0.03 deep in t.
        float t = i / 4.0f;
        p.canvas.FillPolygon({{bx0 + (0 - bx0) * t, by0 * (1 - t)}, {bx1 + (w - bx1) * t, by0 * (1 - t)},
                              {bx1 + (w - bx1) * (t + 0.03f), by0 * (1 - t - 0.03f)}, {bx0 + (0 - bx0) * (t + 0.03f), by0 * (1 - t - 0.03f)}},
                             Rgb(0xFFFBE8));
    }
    p.canvas.FillPolygon({{0, 0}, {bx0, by0}, {bx0, by1}, {0, h}}, Shade(wall, 0.9f));
    p.canvas.FillPolygon({{w, 0}, {bx1, by0}, {bx1, by1}, {w, h}}, Shade(wall, 0.82f));
    p.canvas.FillRect(bx0, by0, bx1 - bx0, by1 - by0, wall);
    p.canvas.FillPolygon({{0, h}, {bx0, by1}, {bx1, by1}, {w, h}}, [&](float x, float y) {
        float t = (y - by1) / (h - by1);
        // Dividing by 0.2 + t makes the planks run towards the middle of the back wall, from 0.008
        // w wide there to 0.048 w in front. Adding 100 keeps the fmod argument positive left of
        // the centre; the first 6% of a plank is its dark seam.
        float plank = std::fmod((x - w / 2) / (0.2f + t) / (w * 0.04f) + 100, 1.0f);
        return Shade(Rgb(0xA47448), 0.85f + 0.15f * (plank < 0.06f ? 0.0f : 1.0f) + 0.1f * Noise(x * 0.02f, y * 0.3f, 3));
    });
    // Paintings: one on the back wall, two on each side wall in perspective.
    const uint32_t canvases[] = {0x6F8FAF, 0xB0643A, 0x3E5B2E, 0xD9A631, 0x8A3B5C};
    // t0 and t1 are depths along the side wall, 0 at the back wall and 1 at the canvas edge. On
    // the left, 0.15 and 0.45 give x = 0.238 w and 0.154 w.
    auto sidePainting = [&](bool left, float t0, float t1, uint32_t color) {
        float xA = left ? bx0 * (1 - t0) : bx1 + (w - bx1) * t0;
        float xB = left ? bx0 * (1 - t1) : bx1 + (w - bx1) * t1;
        auto top = [&](float x) { return left ? by0 * x / bx0 + 0.2f * h * (1 - x / bx0) : by0 * (w - x) / (w - bx1) + 0.2f * h * (1 - (w - x) / (w - bx1)); };
        float yA = top(xA) + (by1 - by0) * 0.2f, yB = top(xB) + (by1 - by0) * 0.2f;
        // hA and hB come out as 1 - t, so the height factor 2 - hA grows towards the viewer: 1.15
        // at depth 0.15 and 1.45 at 0.45.
        float hA = (left ? xA / bx0 : (w - xA) / (w - bx1)), hB = (left ? xB / bx0 : (w - xB) / (w - bx1));
        float sA = (by1 - by0) * 0.45f * (2 - hA), sB = (by1 - by0) * 0.45f * (2 - hB);
        p.canvas.FillPolygon({{xA, yA - sA * 0.3f}, {xB, yB - sB * 0.3f}, {xB, yB + sB * 0.7f}, {xA, yA + sA * 0.7f}}, Rgb(0xB88A3E));
        // The inset carries a sign: on the left wall xB is less than xA, so ix is negative and
        // still moves both edges inwards.
        float ix = (xB - xA) * 0.08f;
        p.canvas.FillPolygon({{xA + ix, yA - sA * 0.22f}, {xB - ix, yB - sB * 0.22f}, {xB - ix, yB + sB * 0.62f}, {xA + ix, yA + sA * 0.62f}},
                             Rgb(color));
    };
    // The paintings step through the palette from the seed; seed 7 takes entries 2, 3, 4 and 0.
    sidePainting(true, 0.15f, 0.45f, canvases[p.recipe.seed % 5]);
    sidePainting(true, 0.6f, 0.85f, canvases[(p.recipe.seed + 1) % 5]);
    sidePainting(false, 0.15f, 0.45f, canvases[(p.recipe.seed + 2) % 5]);
    sidePainting(false, 0.6f, 0.85f, canvases[(p.recipe.seed + 3) % 5]);
    float pw = (bx1 - bx0) * 0.42f, ph = (by1 - by0) * 0.45f, px = w / 2 - pw / 2, py = by0 + (by1 - by0) * 0.2f;
    p.canvas.FillRect(px - 8, py - 8, pw + 16, ph + 16, Rgb(0xB88A3E));
    Canvas art(static_cast<int>(pw), static_cast<int>(ph), 1);
    PictureRecipe inner;
    inner.motif = "landscape";
    inner.seed = p.recipe.seed + 5;
    // Paint holds references, so art and inner must outlive innerPaint. The inner accent stays 0,
    // which keeps the room's wall colour out of the landscape, while p.rng is shared with the
    // outer picture.
    Paint innerPaint{art, p.fonts, p.rng, inner};
    PaintLandscape(innerPaint);
    p.canvas.DrawImage(art.Resolve(), art.Width(), art.Height(), px, py, pw, ph);
    // A bench and a visitor give the room its scale.
    p.canvas.FillRect(w * 0.38f, h * 0.8f, w * 0.24f, h * 0.035f, Rgb(0x3B2A1E));
    p.canvas.FillRect(w * 0.4f, h * 0.835f, w * 0.02f, h * 0.05f, Rgb(0x2A1E15));
    p.canvas.FillRect(w * 0.58f, h * 0.835f, w * 0.02f, h * 0.05f, Rgb(0x2A1E15));
    // The visitor is measured in h alone, so the figure keeps its proportions on a wider canvas.
    // The feet end at 0.92 h, below the bench legs at 0.885 h, which places the visitor nearer.
    float vx = w * 0.66f, vy = h * 0.62f;
    p.canvas.FillEllipse(vx, vy, h * 0.025f, h * 0.03f, Rgb(0x2B2523));
    p.canvas.FillPolygon({{vx - h * 0.05f, vy + h * 0.2f}, {vx - h * 0.035f, vy + h * 0.03f}, {vx + h * 0.035f, vy + h * 0.03f}, {vx + h * 0.05f, vy + h * 0.2f}},
                         Rgb(0x8C3B2A));
    p.canvas.FillRect(vx - h * 0.03f, vy + h * 0.2f, h * 0.022f, h * 0.1f, Rgb(0x2B2523));
    p.canvas.FillRect(vx + h * 0.008f, vy + h * 0.2f, h * 0.022f, h * 0.1f, Rgb(0x2B2523));
    Vignette(p.canvas, 0.25f);
}

void PaintAbstract(Paint& p)
{
    const float w = p.w(), h = p.h();
    p.canvas.Shade([&](float x, float y) { return Shade(Rgb(0xEFE8DA), 0.95f + 0.06f * Noise(x * 0.05f, y * 0.05f, p.recipe.seed)); });
    const uint32_t colors[] = {0xC8302B, 0x1F4E8C, 0xE9B425, 0x1C1C1C, 0x3C7A5B};
    for (int i = 0; i < 3; ++i) {
        float x = p.rng.Range(0.1f, 0.9f) * w, y = p.rng.Range(0.1f, 0.9f) * h;
        float r = p.rng.Range(0.08f, 0.2f) * std::min(w, h);
        // Circles, rectangles and triangle start at different palette offsets, so the five colours
        // are all used: seed 0 gives circles 0 to 2, rectangles 2 to 4 and the triangle 4.
        p.canvas.FillCircle(x, y, r, Rgb(colors[(p.recipe.seed + i) % 5], 0.92f));
    }
    for (int i = 0; i < 3; ++i) {
        float x = p.rng.Range(0, 0.8f) * w, y = p.rng.Range(0, 0.8f) * h;
        p.canvas.FillRect(x, y, p.rng.Range(0.1f, 0.35f) * w, p.rng.Range(0.05f, 0.3f) * h, Rgb(colors[(p.recipe.seed + i + 2) % 5], 0.88f));
    }
    p.canvas.FillPolygon({{w * 0.55f, h * 0.9f}, {w * 0.85f, h * 0.9f}, {w * 0.7f, h * 0.55f}}, Rgb(colors[(p.recipe.seed + 4) % 5]));
    for (int i = 0; i < 4; ++i) {
        float y = p.rng.Range(0.1f, 0.9f) * h;
        // Starting in the left 30% and ending in the right 30%, a line always crosses the middle
        // of the picture. Its thickness does not scale with the canvas.
        p.canvas.StrokeLine({p.rng.Range(0, 0.3f) * w, y}, {p.rng.Range(0.7f, 1) * w, y + p.rng.Range(-0.2f, 0.2f) * h},
                            p.rng.Range(3, 9), Rgb(0x1C1C1C));
    }
    CanvasGrain(p.canvas, p.recipe.seed, 0.05f);
}

void PaintPoster(Paint& p)
{
    const float w = p.w(), h = p.h();
    Color base = p.Accent(0x164C73);
    // The mixing factor is 0 at the top left corner, 1 at the bottom right and 0.5 on the diagonal
    // between the other two.
    p.canvas.Shade([&](float x, float y) { return Mix(Shade(base, 1.25f), Shade(base, 0.55f), (x / w + y / h) / 2); });
    for (int i = 0; i < 5; ++i) {
        float r = std::min(w, h) * p.rng.Range(0.15f, 0.45f);
        p.canvas.FillCircle(p.rng.Range(0, w), p.rng.Range(0, h), r, {1, 1, 1, 0.07f});
    }
    p.canvas.StrokeLine({w * 0.07f, h * 0.18f}, {w * 0.3f, h * 0.18f}, h * 0.012f, Rgb(0xF2C14E));
    // The caption band shows the title; the poster adds the museum's name above it.
    DrawText(p.canvas, p.fonts, "MUSEUMSVERBUND WENDELSTADT", w * 0.07f, h * 0.08f,
             {Face::SansBold, h * 0.045f, {1, 1, 1, 0.9f}, Align::Left, 0, false});
    float cx = w * 0.72f, cy = h * 0.45f, r = std::min(w, h) * 0.22f;
    p.canvas.FillCircle(cx, cy, r, Rgb(0xF2C14E, 0.95f));
    // The dark disc's farthest edge lies about 0.87 r from the gold disc's centre, so an unbroken
    // gold rim of uneven width remains.
    p.canvas.FillCircle(cx + r * 0.25f, cy - r * 0.1f, r * 0.6f, Shade(base, 0.8f));
}

} // namespace zeko::demo

namespace zeko::demo {

void PaintLogo(Paint& p)
{
    const float w = p.w(), h = p.h();
    Color ink = p.Accent(0x164C73);
    // A light ink is meant for a dark bar behind the transparent ground: the emblem is then drawn
    // as a ring with the temple inside, so the bar's colour shows through, and the line below the
    // name is the ink a little faded rather than darkened.
    const bool light = 0.2126f * ink.r + 0.7152f * ink.g + 0.0722f * ink.b > 0.6f;
    // An emblem of a temple front in a disc, then the name and the line below it.
    float r = h * 0.38f, cx = h * 0.5f, cy = h * 0.5f;
    Color temple{1, 1, 1, 1};
    if (light) {
        // Pulling the radius in by half the stroke width puts the ring's outer edge at r, the same
        // size as the filled disc.
        p.canvas.StrokeEllipse(cx, cy, r - h * 0.02f, r - h * 0.02f, h * 0.04f, ink);
        temple = ink;
    } else {
        p.canvas.FillCircle(cx, cy, r, ink);
    }
    p.canvas.FillPolygon({{cx - r * 0.62f, cy - r * 0.22f}, {cx, cy - r * 0.62f}, {cx + r * 0.62f, cy - r * 0.22f}}, temple);
    for (int i = 0; i < 4; ++i)
        p.canvas.FillRect(cx - r * 0.5f + i * r * 0.31f, cy - r * 0.12f, r * 0.14f, r * 0.5f, temple);
    // The base's lower corners lie about 0.82 r from the centre, inside the ring's inner edge at
    // roughly 0.89 r, so the temple fits both forms of the emblem.
    p.canvas.FillRect(cx - r * 0.62f, cy + r * 0.42f, r * 1.24f, r * 0.12f, temple);
    float tx = h * 1.05f;
    float titleH = DrawText(p.canvas, p.fonts, p.recipe.caption, tx, h * 0.16f, {Face::SerifBold, h * 0.26f, ink, Align::Left, w - tx, false});
    Color line = light ? Color{ink.r, ink.g, ink.b, 0.78f} : Shade(ink, 0.8f);
    // The height returned for the name sets where this line starts, so it moves down with a taller
    // name.
    DrawText(p.canvas, p.fonts, p.recipe.subcaption, tx, h * 0.16f + titleH, {Face::Sans, h * 0.13f, line, Align::Left, w - tx, false});
}

} // namespace zeko::demo
