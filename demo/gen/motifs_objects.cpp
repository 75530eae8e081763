// Collection objects: amphora, coin, still life, charter and old map.
#include <algorithm>
#include <cmath>

#include "motifs_internal.h"

namespace zeko::demo {

namespace {

// Half width of a vessel at height t (0 at the lip, 1 at the foot), as a share of its height.
float VesselProfile(float t, int kind)
{
    // Vessel and PaintTurningVessel take both outline and shading width from this profile, so a
    // change here alters them together. The tests rise in t and need upper bounds alone. The
    // amphora's belly is widest near t = 0.56, at 0.29 of the height, and its foot flares from
    // 0.07 to 0.145; the small jumps between branches form the ledges at lip, neck and foot.
    if (kind == 0) { // amphora
        if (t < 0.08f) return 0.13f;
        if (t < 0.28f) return 0.09f + 0.01f * std::sin(t * 20);
        if (t < 0.85f) return 0.09f + 0.2f * std::sin((t - 0.28f) / 0.57f * 3.14159f * 0.95f + 0.1f);
        return 0.07f + (t - 0.85f) * 0.5f;
    }
    // jug with a round belly
    if (t < 0.1f) return 0.1f;
    if (t < 0.25f) return 0.08f;
    // The sine is 0 at both ends of this stretch, so the belly joins the 0.08 neck without a step
    // and swells to 0.25 at t = 0.585.
    if (t < 0.92f) return 0.08f + 0.17f * std::sin((t - 0.25f) / 0.67f * 3.14159f);
    return 0.1f;
}

// Runs the outline down the left side and back up the right, fills it with a shader that supplies
// roundness and painted decoration, then strokes the handles on top. The top argument is the lip
// and top + height the foot, so callers place the vessel by choosing these two.
void Vessel(Canvas& canvas, float cx, float top, float height, int kind, Color body, Color band, uint32_t seed)
{
    std::vector<Point> outline;
    const int steps = 80;
    for (int i = 0; i <= steps; ++i) {
        float t = static_cast<float>(i) / steps;
        outline.push_back({cx - VesselProfile(t, kind) * height, top + t * height});
    }
    for (int i = steps; i >= 0; --i) {
        float t = static_cast<float>(i) / steps;
        outline.push_back({cx + VesselProfile(t, kind) * height, top + t * height});
    }
    canvas.FillPolygon(outline, [&](float x, float y) {
        float t = (y - top) / height;
        // The lower bound of one pixel keeps the division below from blowing up on a very small
        // vessel.
        float half = std::max(1.0f, VesselProfile(t, kind) * height);
        float u = std::clamp((x - cx) / half, -1.0f, 1.0f);
        // With u running from -1 at the left edge to 1 at the right, the light peaks at u = -0.35
        // with 1.2. It is about 0.89 at the left edge and falls to the floor of 0.45 at the right,
        // where the cosine is negative.
        float light = 0.45f + 0.75f * std::max(0.0f, std::cos((u + 0.35f) * 1.45f));
        Color c = body;
        // Black-figure zone with a meander and a dotted frieze.
        if (t > 0.42f && t < 0.66f)
            c = band;
        // This strip and the next are cut back out of the dark band, so they have to be tested
        // after it.
        if (t > 0.445f && t < 0.47f)
            c = body;
        if (t > 0.63f && t < 0.645f)
            c = body;
        if (t > 0.5f && t < 0.6f) {
            // The pattern repeats every 2 units, about 0.067 of the height. Adding 10 keeps the
            // fmod argument positive, because the widest point of either vessel reaches no further
            // than -8.7; a wider profile or a finer pattern needs a larger offset.
            float phase = std::fmod((x - cx) / height * 30 + 10, 2.0f);
            // A triangle wave from 1 down to 0 and back. At x = cx the phase is 0 and the wave 1,
            // so the clay line there lies at the zone's lower edge, from about t = 0.578 to 0.6.
            float zig = std::abs(phase - 1);
            if (std::abs((t - 0.5f) / 0.1f - zig) < 0.22f)
                c = body;
        }
        if (t > 0.76f && t < 0.78f)
            c = band;
        float wear = 0.92f + 0.12f * Noise(x * 0.05f, y * 0.05f, seed);
        return Shade(c, light * wear);
    });
    if (kind == 0) {
        for (int side : {-1, 1}) {
            std::vector<Point> handle;
            for (int i = 0; i <= 16; ++i) {
                // Over the half circle the handle leaves the neck 0.11 of the height from the
                // axis, bulges to 0.2 and returns to 0.11, while dropping from 0.12 to 0.32 of the
                // height. Its lower end thus lands on the belly.
                float a = i / 16.0f * 3.14159f;
                handle.push_back({cx + side * (0.11f * height + std::sin(a) * 0.09f * height),
                                  top + 0.12f * height + (1 - std::cos(a)) * 0.1f * height});
            }
            canvas.StrokePolyline(handle, height * 0.025f, Shade(body, 0.8f));
        }
    } else {
        // The jug has a single handle, placed on the right: it bulges to 0.26 of the height and
        // drops from 0.16 to 0.44.
        std::vector<Point> handle;
        for (int i = 0; i <= 16; ++i) {
            float a = i / 16.0f * 3.14159f;
            handle.push_back({cx + 0.1f * height + std::sin(a) * 0.16f * height, top + 0.16f * height + (1 - std::cos(a)) * 0.14f * height});
        }
        canvas.StrokePolyline(handle, height * 0.03f, Shade(body, 0.75f));
    }
}

} // namespace

void PaintVase(Paint& p)
{
    const float w = p.w(), h = p.h();
    Color wall = Rgb(0x2C3B45);
    p.canvas.Shade([&](float x, float y) {
        float dx = (x - w / 2) / w, dy = (y - h * 0.2f) / h;
        return Shade(wall, 1.5f - std::sqrt(dx * dx + dy * dy) * 1.3f);
    });
    float plinthTop = h * 0.8f;
    p.canvas.FillRect(w * 0.28f, plinthTop, w * 0.44f, h - plinthTop, Rgb(0xE9E4DA));
    p.canvas.FillRect(w * 0.28f, plinthTop, w * 0.44f, h * 0.02f, Rgb(0xFFFFFF));
    // The contact shadow goes down before the vessel so that the foot stands on it.
    p.canvas.FillEllipse(w / 2, plinthTop + 2, w * 0.14f, h * 0.02f, {0, 0, 0, 0.35f});
    // Even seeds show the amphora, odd seeds the jug.
    int kind = static_cast<int>(p.recipe.seed % 2);
    // The height is the distance from 0.14 h to the plinth, so the foot ends exactly on the
    // plinth's top.
    Vessel(p.canvas, w / 2, h * 0.14f, plinthTop - h * 0.14f, kind, p.Accent(0xC2683E), Rgb(0x1E1A17), p.recipe.seed);
    Vignette(p.canvas, 0.3f);
}

void PaintCoin(Paint& p)
{
    const float w = p.w(), h = p.h();
    p.canvas.Shade([&](float x, float y) {
        float n = Noise(x * 0.3f, y * 0.3f, p.recipe.seed);
        return Shade(Rgb(0x23324A), 0.8f + 0.25f * n);
    });
    Color metal = p.Accent(0xC99A4A);
    float cx = w / 2, cy = h / 2, r = std::min(w, h) * 0.38f;
    p.canvas.FillCircle(cx + r * 0.05f, cy + r * 0.07f, r, {0, 0, 0, 0.45f});
    auto metalShader = [&](float light) {
        // The returned shader outlives the call that made it, so it copies light, metal, centre
        // and radius. Capturing light by reference would leave it dangling, as it is a parameter
        // of the outer lambda.
        return [=, &p](float x, float y) {
            float dx = (x - cx) / r, dy = (y - cy) / r;
            // Before the noise, the factor is about 1.37 at the upper left rim and 0.73 at the
            // lower right, which matches the shadow cast to the lower right.
            float l = light * (1.05f - 0.45f * (dx + dy) * 0.5f) * (0.9f + 0.15f * Noise(x * 0.2f, y * 0.2f, p.recipe.seed + 1));
            return Shade(metal, l);
        };
    };
    std::vector<Point> disc;
    for (int i = 0; i < 120; ++i) {
        float a = i / 120.0f * 6.2831853f;
        // Five shallow waves move the edge between 0.985 r and 1.015 r, so the coin looks struck
        // by hand; the seed shifts where they fall.
        float wobble = 1 + 0.015f * std::sin(a * 5 + p.recipe.seed);
        disc.push_back({cx + std::cos(a) * r * wobble, cy + std::sin(a) * r * wobble});
    }
    p.canvas.FillPolygon(disc, metalShader(1.0f));
    p.canvas.StrokeEllipse(cx, cy, r * 0.86f, r * 0.86f, r * 0.03f, Shade(metal, 0.6f));
    for (int i = 0; i < 60; ++i) {
        float a = i / 60.0f * 6.2831853f;
        // The beads sit at 0.93 r, between the ring, which ends at 0.875 r, and the lowest point
        // of the wavy edge.
        p.canvas.FillCircle(cx + std::cos(a) * r * 0.93f, cy + std::sin(a) * r * 0.93f, r * 0.018f, Shade(metal, 1.3f));
    }
    // A ruler's profile in relief: a darker shadow edge below a lighter raised face.
    auto profile = [&](float ox, float oy) {
        float s = r * 0.55f;
        return std::vector<Point>{{cx - s * 0.3f + ox, cy + s * 0.9f + oy}, {cx - s * 0.45f + ox, cy + s * 0.2f + oy},
                                  {cx - s * 0.4f + ox, cy - s * 0.45f + oy}, {cx - s * 0.05f + ox, cy - s * 0.8f + oy},
                                  {cx + s * 0.35f + ox, cy - s * 0.65f + oy}, {cx + s * 0.45f + ox, cy - s * 0.25f + oy},
                                  {cx + s * 0.62f + ox, cy - s * 0.05f + oy}, {cx + s * 0.45f + ox, cy + s * 0.05f + oy},
                                  {cx + s * 0.5f + ox, cy + s * 0.3f + oy}, {cx + s * 0.3f + ox, cy + s * 0.45f + oy},
                                  {cx + s * 0.35f + ox, cy + s * 0.9f + oy}};
    };
    // The dark copy is shifted right and down and must be drawn first; the lit copy then leaves a
    // thin sliver of it as the shadow edge.
    p.canvas.FillPolygon(profile(r * 0.025f, r * 0.025f), Shade(metal, 0.55f));
    p.canvas.FillPolygon(profile(0, 0), metalShader(1.12f));
    // A caption switches the legend to the other wording; its own text is not put on the coin.
    const std::string legend = p.recipe.caption.empty() ? "WENDELSTADT" : "MONETA NOVA";
    for (size_t i = 0; i < legend.size(); ++i) {
        // With y pointing down, angles from 1.12 to 1.88 times pi pass over the top of the coin.
        // In the eleven letters of WENDELSTADT, i = 5 lands on 1.5 pi, the topmost point. The
        // divisor requires a legend of at least two letters.
        float a = 3.14159f * (1.12f + 0.76f * i / (legend.size() - 1));
        // Letters are taken byte by byte, so a legend must stay plain ASCII; a UTF-8 umlaut would
        // be torn into two halves.
        std::string letter(1, legend[i]);
        DrawText(p.canvas, p.fonts, letter, cx + std::cos(a) * r * 0.74f, cy + std::sin(a) * r * 0.74f - r * 0.06f,
                 {Face::SerifBold, r * 0.11f, Shade(metal, 0.5f), Align::Center, 0, false});
    }
    Vignette(p.canvas, 0.3f);
}

void PaintStillLife(Paint& p)
{
    const float w = p.w(), h = p.h();
    // Each still life has a wall, a table and a cloth of its own, the jug where the seed puts it.
    const int seed = int(p.recipe.seed);
    const uint32_t walls[] = {0x3A2F24, 0x24303A, 0x2F3A24, 0x3A2436};
    // The factor 3.99 holds the index at 3 or below even for a hash of 1.
    const Color wall = Rgb(walls[int(Hash2(seed, 4, 6) * 3.99f)]);
    p.canvas.Shade([&](float x, float y) {
        float dx = (x - w * 0.35f) / w, dy = (y - h * 0.3f) / h;
        return Shade(wall, 1.3f - std::sqrt(dx * dx + dy * dy) * 1.2f);
    });
    const float table = h * (0.62f + 0.1f * Hash2(seed, 5, 6));
    // Some are laid out the other way round, the jug on the left.
    const bool mirrored = Hash2(seed, 11, 6) > 0.5f;
    // Mirrors a position, not a width, so lengths are passed unchanged and a shape that needs its
    // left edge must work out which edge that now is.
    auto X = [&](float x) { return mirrored ? w - x : x; };
    const float jug = w * (0.62f + 0.24f * Hash2(seed, 1, 6));
    // The hangings keep 0.14 w clear on either side of the jug, with the band limited to 0.02 w to
    // 0.98 w. They are painted before table and vessel.
    WallHangings(p.canvas, p.recipe.seed, h * 0.04f, table - h * 0.36f, std::max(w * 0.02f, X(jug) - w * 0.14f),
                 std::min(w * 0.98f, X(jug) + w * 0.14f));
    p.canvas.FillRect(0, table, w, h - table, Rgb(0x5A3A22));
    const float clothLeft = w * 0.15f * Hash2(seed, 7, 6), clothRight = w * (0.6f + 0.2f * Hash2(seed, 8, 6));
    p.canvas.FillPolygon({{X(clothLeft), table}, {X(clothRight), table}, {X(clothRight + w * 0.07f), h}, {X(clothLeft - w * 0.05f), h}},
                         Rgb(0xE9E1CF));
    // Mirroring swaps the two edges. With w = 1000 and a cloth from 100 to 700 they become 900 and
    // 300, so the rectangle must start at the smaller one and keep its width of 600.
    p.canvas.FillRect(std::min(X(clothLeft), X(clothRight)), table, clothRight - clothLeft, h * 0.01f, Rgb(0xFFFFFF, 0.6f));
    // The top is 0.48 h above the table's edge but the jug is 0.5 h tall, so its foot stands 0.02
    // h down on the table top.
    Vessel(p.canvas, X(jug), table - h * 0.48f, h * 0.5f, 1, p.Accent(0x6F7F5A), Rgb(0x2B3324), p.recipe.seed);
    // The bowl and its fruit lie where the seed puts them, larger or smaller.
    const float shift = -0.12f + 0.2f * Hash2(seed, 2, 6);
    const float grow = 0.75f + 0.45f * Hash2(seed, 3, 6);
    p.canvas.FillEllipse(X(w * (0.38f + shift)), table - h * 0.02f, w * 0.22f * grow, h * 0.06f, Rgb(0xB98B4F));
    // A narrower, darker ellipse set slightly higher reads as the bowl's opening. The fruit is
    // drawn after it and so lies inside.
    p.canvas.FillEllipse(X(w * (0.38f + shift)), table - h * 0.045f, w * 0.2f * grow, h * 0.035f, Rgb(0x7A5730));
    struct Fruit { float x, y, r; uint32_t color; };
    for (Fruit f : {Fruit{0.3f, 0.56f, 0.07f, 0xB3262A}, Fruit{0.42f, 0.55f, 0.075f, 0xD9A631}, Fruit{0.36f, 0.5f, 0.065f, 0x8AA13A},
                    Fruit{0.5f, 0.6f, 0.05f, 0xC2452D}, Fruit{0.2f, 0.63f, 0.045f, 0xE0B23A}}) {
        // Fruit positions are scaled about the bowl's centre at 0.38 and a base line at 0.68, so
        // the pile grows and shrinks with the bowl. With grow at 0.75 the first fruit sits 0.06 w
        // from the centre instead of 0.08 w.
        float fx = X(w * (0.38f + shift + (f.x - 0.38f) * grow)), fy = table - (h * 0.68f - h * f.y) * grow, fr = h * f.r * grow;
        Color base = Rgb(f.color);
        p.canvas.FillPolygon(
            [&] {
                std::vector<Point> c;
                for (int i = 0; i < 48; ++i)
                    c.push_back({fx + std::cos(i / 48.0f * 6.283f) * fr, fy + std::sin(i / 48.0f * 6.283f) * fr});
                return c;
            }(),
            [&](float x, float y) {
                float dx = (x - fx + fr * 0.35f) / fr, dy = (y - fy + fr * 0.35f) / fr;
                // The brightest point, 1.25, is the one the white glint marks below. The opposite
                // rim falls to about 0.35. Both use fx after mirroring, so the light stays at the
                // upper left in either layout.
                return Shade(base, 1.25f - std::sqrt(dx * dx + dy * dy) * 0.6f);
            });
        p.canvas.FillCircle(fx - fr * 0.35f, fy - fr * 0.35f, fr * 0.12f, {1, 1, 1, 0.5f});
    }
    // Integer division makes i / 4 the row and i % 4 the column: three rows of four grapes and a
    // last row of two. Rows shift sideways by 0.01 w, and the sum goes through X so the whole
    // bunch is mirrored.
    for (int i = 0; i < 14; ++i)
        p.canvas.FillCircle(X(w * (0.55f + shift) + (i % 4) * w * 0.022f + (i / 4) * w * 0.01f), table - h * 0.08f + (i / 4) * h * 0.03f, h * 0.018f,
                            Rgb(0x4B2A5A));
    CanvasGrain(p.canvas, p.recipe.seed, 0.07f);
    Vignette(p.canvas, 0.35f);
}

void PaintDocument(Paint& p)
{
    const float w = p.w(), h = p.h();
    p.canvas.Clear(Rgb(0x2E2520));
    float mx = w * 0.08f, my = h * 0.06f;
    p.canvas.FillRect(mx + 8, my + 10, w - 2 * mx, h - 2 * my, {0, 0, 0, 0.4f});
    p.canvas.FillPolygon({{mx, my}, {w - mx, my}, {w - mx, h - my}, {mx, h - my}}, [&](float x, float y) {
        float n = Fbm(x * 0.01f, y * 0.01f, p.recipe.seed, 4);
        // Distance to the nearest side of the sheet, in units of 0.08 w. The parchment is at 0.8
        // of its tone on the edge and reaches full tone one such unit inside.
        float edge = std::min({x - mx, w - mx - x, y - my, h - my - y}) / (w * 0.08f);
        return Shade(Rgb(0xEAD9B0), (0.8f + 0.3f * n) * (0.8f + 0.2f * std::min(1.0f, edge)));
    });
    float y = my + h * 0.07f;
    // Adding the drawn height moves y below the heading, and the body text starts from there.
    y += DrawText(p.canvas, p.fonts, "Urkunde", w / 2, y, {Face::SerifBold, h * 0.075f, Rgb(0x4A2A18), Align::Center, 0, false});
    const std::string body =
        "Wir, Bürgermeister und Rat der Stadt Wendelstadt, bekennen und tun kund allen, die diesen Brief sehen "
        "oder lesen hören, dass wir der ehrsamen Zunft der Tuchmacher das Recht gewähren, ihre Ware auf dem "
        "Markt am Kornhaus feilzubieten, zu Nutz und Frommen der ganzen Gemeinde.";
    DrawText(p.canvas, p.fonts, body, mx + w * 0.07f, y + h * 0.03f,
             {Face::SerifItalic, h * 0.034f, Rgb(0x3B2414), Align::Left, w - 2 * mx - w * 0.14f, false});
    float sx = w * 0.68f, sy = h - my - h * 0.14f;
    // The ribbons come before the seal, which covers their upper ends. They run 0.02 h past the
    // sheet's lower edge.
    p.canvas.StrokeLine({sx - w * 0.04f, sy}, {sx - w * 0.07f, h - my + h * 0.02f}, w * 0.018f, Rgb(0xC8A640));
    p.canvas.StrokeLine({sx + w * 0.04f, sy}, {sx + w * 0.06f, h - my + h * 0.02f}, w * 0.018f, Rgb(0xC8A640));
    p.canvas.FillCircle(sx, sy, h * 0.075f, Rgb(0x8E1E1A));
    p.canvas.StrokeEllipse(sx, sy, h * 0.055f, h * 0.055f, h * 0.008f, Rgb(0xB0342C));
    p.canvas.FillCircle(sx - h * 0.02f, sy - h * 0.02f, h * 0.015f, {1, 1, 1, 0.25f});
    DrawText(p.canvas, p.fonts, "Anno 1623", w * 0.2f, sy - h * 0.02f,
             {Face::SerifItalic, h * 0.04f, Rgb(0x3B2414), Align::Left, 0, false});
}

void PaintMap(Paint& p)
{
    const float w = p.w(), h = p.h();
    p.canvas.Shade([&](float x, float y) {
        float n = Fbm(x * 0.008f, y * 0.008f, p.recipe.seed, 5);
        float dx = (x / w - 0.5f) * 2, dy = (y / h - 0.5f) * 2;
        // The fourth powers keep the middle even and darken the border sharply: halfway to one
        // side the factor is still about 0.98, at the side it is 0.65. The clamp stops the
        // corners, where the sum is 2, from going darker.
        float edge = 1 - 0.35f * std::clamp(dx * dx * dx * dx + dy * dy * dy * dy, 0.0f, 1.0f);
        return Shade(Rgb(0xE6D3A3), (0.82f + 0.3f * n) * edge);
    });
    Color ink = Rgb(0x4A3520);
    // The river meanders across the sheet.
    std::vector<Point> river;
    for (int i = 0; i <= 60; ++i) {
        float t = i / 60.0f;
        // The noise term scales the sine, so the bends differ in size along the river, and the
        // seed also shifts where they begin.
        river.push_back({w * t, h * (0.55f + 0.18f * std::sin(t * 7 + p.recipe.seed) * (Fbm(t * 3, 0.2f, p.recipe.seed) + 0.3f))});
    }
    // The same course is stroked twice, wide and pale and then narrow and dark, which marks the
    // deeper channel.
    p.canvas.StrokePolyline(river, h * 0.03f, Rgb(0x6F93A8));
    p.canvas.StrokePolyline(river, h * 0.008f, Rgb(0x41667E));
    for (int i = 0; i < 90; ++i) {
        float x = p.rng.Range(w * 0.05f, w * 0.45f), y = p.rng.Range(h * 0.12f, h * 0.4f);
        p.canvas.FillCircle(x, y, h * 0.012f, Rgb(0x6C7F46, 0.8f));
        p.canvas.StrokeLine({x, y + h * 0.01f}, {x, y + h * 0.02f}, 1.5f, ink);
    }
    struct Place { float x, y; const char* name; };
    // The order matters: the road joins neighbours in this list, so moving an entry changes the
    // route as well as the labels.
    const Place places[] = {{0.55f, 0.42f, "Wendelstadt"}, {0.25f, 0.72f, "Kornau"}, {0.8f, 0.3f, "Lindenbach"},
                            {0.78f, 0.78f, "Hohenfels"}};
    std::vector<Point> road;
    for (const Place& pl : places)
        road.push_back({w * pl.x, h * pl.y});
    for (size_t i = 0; i + 1 < road.size(); ++i) {
        // A stretch is cut into twelve parts and the even ones are drawn, giving six dashes whose
        // length follows the distance between the places.
        for (int k = 0; k < 12; k += 2) {
            Point a = road[i], b = road[i + 1];
            p.canvas.StrokeLine({a.x + (b.x - a.x) * k / 12, a.y + (b.y - a.y) * k / 12},
                                {a.x + (b.x - a.x) * (k + 1) / 12, a.y + (b.y - a.y) * (k + 1) / 12}, 2.5f, Rgb(0x9C3A26));
        }
    }
    // The markers follow the road so that they cover its bends and ends.
    for (const Place& pl : places) {
        p.canvas.FillRect(w * pl.x - 6, h * pl.y - 6, 12, 12, Rgb(0x9C3A26));
        DrawText(p.canvas, p.fonts, pl.name, w * pl.x + 12, h * pl.y - h * 0.05f,
                 {Face::SerifItalic, h * 0.038f, ink, Align::Left, 0, false});
    }
    float rx = w * 0.86f, ry = h * 0.8f, rr = h * 0.09f;
    for (int i = 0; i < 4; ++i) {
        // Quarter turns with y pointing down: i = 3 is 270 degrees, straight up, so that point
        // gets the red and the N above it. The side points at a quarter of the length make each
        // arm a narrow kite.
        float a = i * 1.5708f;
        p.canvas.FillPolygon({{rx + std::cos(a) * rr, ry + std::sin(a) * rr}, {rx + std::cos(a + 0.5f) * rr * 0.25f, ry + std::sin(a + 0.5f) * rr * 0.25f},
                              {rx, ry}, {rx + std::cos(a - 0.5f) * rr * 0.25f, ry + std::sin(a - 0.5f) * rr * 0.25f}},
                             i == 3 ? Rgb(0x9C3A26) : ink);
    }
    DrawText(p.canvas, p.fonts, "N", rx, ry - rr - h * 0.055f, {Face::SerifBold, h * 0.04f, ink, Align::Center, 0, false});
    // The cartouche comes after river and road, so it covers any part of them beneath it. Its
    // texts are centred on 0.23 w, the middle of 0.05 w to 0.41 w.
    p.canvas.FillRect(w * 0.05f, h * 0.78f, w * 0.36f, h * 0.14f, Rgb(0xF1E4C0, 0.9f));
    p.canvas.StrokePolyline({{w * 0.05f, h * 0.78f}, {w * 0.41f, h * 0.78f}, {w * 0.41f, h * 0.92f}, {w * 0.05f, h * 0.92f}, {w * 0.05f, h * 0.78f}},
                            2.5f, ink);
    DrawText(p.canvas, p.fonts, "Amt Wendelstadt", w * 0.23f, h * 0.8f, {Face::SerifBold, h * 0.04f, ink, Align::Center, 0, false});
    DrawText(p.canvas, p.fonts, "gezeichnet 1784", w * 0.23f, h * 0.85f, {Face::SerifItalic, h * 0.03f, ink, Align::Center, 0, false});
    p.canvas.StrokePolyline({{6, 6}, {w - 6, 6}, {w - 6, h - 6}, {6, h - 6}, {6, 6}}, 4, ink);
}

} // namespace zeko::demo

namespace zeko::demo {

// The silhouette is the same in every frame, as a turned body looks alike from all sides. The turn
// is shown by the handles, the painted pattern and the wear, which depend on angle, while the
// light stays put.
void PaintTurningVessel(Canvas& canvas, float angle, uint32_t seed)
{
    const float w = static_cast<float>(canvas.Width()), h = static_cast<float>(canvas.Height());
    canvas.Shade([&](float x, float y) {
        float dx = (x - w / 2) / w, dy = (y - h * 0.45f) / h;
        return Shade(Rgb(0x1C2530), 1.2f - std::sqrt(dx * dx + dy * dy) * 2.2f);
    });
    const float top = h * 0.1f, height = h * 0.78f, cx = w / 2;
    const Color body = Rgb(0xC2683E), band = Rgb(0x1E1A17);
    canvas.FillEllipse(cx, top + height + h * 0.02f, height * 0.2f, h * 0.025f, {0, 0, 0, 0.5f});
    // The amphora's handle arc seen from the side: sin(a) foreshortens its reach and cos(a) tells
    // front from back. At a quarter turn it stands out fully, at 0 it is an upright line before
    // the body; the brightness runs from 0.55 behind to 0.9 in front.
    auto handle = [&](float a) {
        std::vector<Point> arc;
        for (int i = 0; i <= 16; ++i) {
            float s = i / 16.0f * 3.14159f;
            float reach = 0.11f * height + std::sin(s) * 0.09f * height;
            arc.push_back({cx + std::sin(a) * reach, top + 0.12f * height + (1 - std::cos(s)) * 0.1f * height});
        }
        canvas.StrokePolyline(arc, height * 0.025f, Shade(body, 0.55f + 0.35f * std::max(0.0f, std::cos(a))));
    };
    // Handles behind the body are drawn first, the ones in front last.
    const float handles[] = {angle + 1.5708f, angle - 1.5708f};
    // The two loops use complementary tests, so a handle is drawn exactly once, either before or
    // after the body.
    for (float a : handles)
        if (std::cos(a) < 0)
            handle(a);
    std::vector<Point> outline;
    const int steps = 80;
    for (int i = 0; i <= steps; ++i)
        outline.push_back({cx - VesselProfile(static_cast<float>(i) / steps, 0) * height, top + height * i / steps});
    for (int i = steps; i >= 0; --i)
        outline.push_back({cx + VesselProfile(static_cast<float>(i) / steps, 0) * height, top + height * i / steps});
    canvas.FillPolygon(outline, [&](float x, float y) {
        float t = (y - top) / height;
        float half = std::max(1.0f, VesselProfile(t, 0) * height);
        float u = std::clamp((x - cx) / half, -1.0f, 1.0f);
        // The point's angle on the turning surface, so that the painting moves round with it.
        float phi = std::asin(u) + angle;
        // The light uses u, the place on the screen, and not phi, so the highlight stays still
        // while the pattern passes through it.
        float light = 0.4f + 0.8f * std::max(0.0f, std::cos((u + 0.35f) * 1.45f));
        Color c = body;
        if (t > 0.42f && t < 0.66f)
            c = band;
        if ((t > 0.445f && t < 0.47f) || (t > 0.63f && t < 0.645f))
            c = body;
        // Ten zigzags go round the vessel; a whole number is needed for the pattern to meet itself
        // without a seam. Adding 1000 keeps the fmod argument positive for negative angles down to
        // almost a hundred turns.
        float wrapped = std::fmod(phi / 6.2831853f * 10 + 1000, 1.0f);
        if (t > 0.5f && t < 0.6f && std::abs((t - 0.5f) / 0.1f - std::abs(wrapped * 2 - 1)) < 0.22f)
            c = body;
        // One red-figure panel on the front: a runner's silhouette left in the clay colour.
        float fp = std::remainder(phi, 6.2831853f);
        // Reducing phi to the range from -pi to pi lets the panel return on every turn. It covers
        // half a radian to either side of 0, so at an angle of pi it is out of sight.
        if (t > 0.3f && t < 0.42f && std::abs(fp) < 0.5f) {
            float fx = fp / 0.5f, fy = (t - 0.36f) / 0.06f;
            // fx and fy run from -1 to 1 across the panel. The figure is an ellipse joined to a
            // slanted bar, set in the band's colour on the clay above the band.
            if (fx * fx * 0.8f + fy * fy < 0.35f || (std::abs(fx + fy * 0.4f) < 0.12f && std::abs(fy) < 1))
                c = band;
        }
        if (t > 0.76f && t < 0.78f)
            c = band;
        // Sampling the noise by phi instead of x makes the stains travel with the surface.
        float wear = 0.92f + 0.12f * Noise(phi * 40, y * 0.05f, seed);
        return Shade(c, light * wear);
    });
    for (float a : handles)
        if (std::cos(a) >= 0)
            handle(a);
}

} // namespace zeko::demo
