/*
 * Draws shapes, strokes and images into a grid of float colour samples, then averages it down to
 * output pixels. Calls that take positions use output coordinates, apart from BlendSamples; they
 * multiply by the scale, clip to the grid and work with sample centres at (index + 0.5) / scale.
 * Painting goes through Blend, so later calls cover earlier ones, while Clear, EraseCircle and
 * Modulate write the samples directly. Colours stay in straight alpha, and Resolve reads the grid
 * without changing it, so drawing can go on afterwards.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace zeko::demo {

Color Rgb(uint32_t hex, float alpha)
{
    return {((hex >> 16) & 0xFF) / 255.0f, ((hex >> 8) & 0xFF) / 255.0f, (hex & 0xFF) / 255.0f, alpha};
}

// Clamps t first, so values outside 0 to 1 give one of the end colours instead of overshooting.
// Alpha is mixed like the other channels.
Color Mix(Color a, Color b, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color Shade(Color c, float factor)
{
    return {std::clamp(c.r * factor, 0.0f, 1.0f), std::clamp(c.g * factor, 0.0f, 1.0f),
            std::clamp(c.b * factor, 0.0f, 1.0f), c.a};
}

Canvas::Canvas(int width, int height, int scale)
    : m_width(width), m_height(height), m_scale(scale), m_sw(width * scale), m_sh(height * scale),
      m_samples(static_cast<size_t>(m_sw) * m_sh, Color{0, 0, 0, 0})
{
}

// Source-over in straight alpha. Half-transparent red over opaque blue gives alpha 1 with 0.5 red
// and 0.5 blue; over an empty sample it stays pure red at alpha 0.5. The indices are not checked,
// so callers must clip first.
void Canvas::Blend(int sx, int sy, Color c)
{
    Color& d = m_samples[static_cast<size_t>(sy) * m_sw + sx];
    if (c.a >= 1.0f) {
        d = c;
        return;
    }
    float a = c.a;
    float outA = a + d.a * (1 - a);
    if (outA <= 0) {
        d = {0, 0, 0, 0};
        return;
    }
    d.r = (c.r * a + d.r * d.a * (1 - a)) / outA;
    d.g = (c.g * a + d.g * d.a * (1 - a)) / outA;
    d.b = (c.b * a + d.b * d.a * (1 - a)) / outA;
    d.a = outA;
}

void Canvas::Shade(const std::function<Color(float, float)>& shader)
{
    const float inv = 1.0f / m_scale;
    for (int sy = 0; sy < m_sh; ++sy)
        for (int sx = 0; sx < m_sw; ++sx)
            Blend(sx, sy, shader((sx + 0.5f) * inv, (sy + 0.5f) * inv));
}

// Overwrites rather than blends, so a transparent colour really empties the canvas.
void Canvas::Clear(Color c)
{
    std::fill(m_samples.begin(), m_samples.end(), c);
}

void Canvas::FillRect(float x, float y, float w, float h, Color c)
{
    // Edges snap to the nearest sample border and the end is exclusive, so rectangles sharing an
    // edge value neither overlap nor leave a gap. At scale 2, x = 1.3 and w = 1 cover samples 3
    // and 4.
    int x0 = std::max(0, static_cast<int>(std::lround(x * m_scale)));
    int y0 = std::max(0, static_cast<int>(std::lround(y * m_scale)));
    int x1 = std::min(m_sw, static_cast<int>(std::lround((x + w) * m_scale)));
    int y1 = std::min(m_sh, static_cast<int>(std::lround((y + h) * m_scale)));
    for (int sy = y0; sy < y1; ++sy)
        for (int sx = x0; sx < x1; ++sx)
            Blend(sx, sy, c);
}

void Canvas::FillPolygon(const std::vector<Point>& points, Color c)
{
    FillPolygon(points, [c](float, float) { return c; });
}

// Scanline fill with the even-odd rule: for each sample row the edge crossings are sorted and the
// spans between pairs are painted. The last point joins the first on its own, and areas a
// self-crossing outline covers twice stay unpainted.
void Canvas::FillPolygon(const std::vector<Point>& points, const std::function<Color(float, float)>& shader)
{
    if (points.size() < 3)
        return;
    float minY = points[0].y, maxY = points[0].y;
    for (const Point& p : points) {
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    int sy0 = std::max(0, static_cast<int>(std::floor(minY * m_scale)));
    int sy1 = std::min(m_sh - 1, static_cast<int>(std::ceil(maxY * m_scale)));
    std::vector<float> crossings;
    for (int sy = sy0; sy <= sy1; ++sy) {
        float y = (sy + 0.5f) / m_scale;
        crossings.clear();
        for (size_t i = 0; i < points.size(); ++i) {
            Point a = points[i];
            Point b = points[(i + 1) % points.size()];
            // The half-open test counts a vertex lying on the row once when the outline passes
            // through it, which keeps crossings in pairs. Horizontal edges never match, so the
            // division is never by zero.
            if ((a.y <= y && b.y > y) || (b.y <= y && a.y > y))
                crossings.push_back(a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x));
        }
        std::sort(crossings.begin(), crossings.end());
        for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
            // Picks the samples whose centres lie between the crossings: at scale 2, crossings 1.0
            // and 2.0 give samples 2 and 3, with centres 1.25 and 1.75.
            int sx0 = std::max(0, static_cast<int>(std::ceil(crossings[i] * m_scale - 0.5f)));
            int sx1 = std::min(m_sw - 1, static_cast<int>(std::floor(crossings[i + 1] * m_scale - 0.5f)));
            for (int sx = sx0; sx <= sx1; ++sx)
                Blend(sx, sy, shader((sx + 0.5f) / m_scale, y));
        }
    }
}

void Canvas::FillEllipse(float cx, float cy, float rx, float ry, Color c)
{
    if (rx <= 0 || ry <= 0)
        return;
    // The box is only a rough bound, widened by one sample on the far side because the cast drops
    // the fraction; the distance test decides.
    int sx0 = std::max(0, static_cast<int>((cx - rx) * m_scale));
    int sx1 = std::min(m_sw - 1, static_cast<int>((cx + rx) * m_scale) + 1);
    int sy0 = std::max(0, static_cast<int>((cy - ry) * m_scale));
    int sy1 = std::min(m_sh - 1, static_cast<int>((cy + ry) * m_scale) + 1);
    for (int sy = sy0; sy <= sy1; ++sy) {
        float dy = ((sy + 0.5f) / m_scale - cy) / ry;
        for (int sx = sx0; sx <= sx1; ++sx) {
            float dx = ((sx + 0.5f) / m_scale - cx) / rx;
            if (dx * dx + dy * dy <= 1.0f)
                Blend(sx, sy, c);
        }
    }
}

void Canvas::EraseCircle(float cx, float cy, float r)
{
    int sx0 = std::max(0, static_cast<int>((cx - r) * m_scale));
    int sx1 = std::min(m_sw - 1, static_cast<int>((cx + r) * m_scale) + 1);
    int sy0 = std::max(0, static_cast<int>((cy - r) * m_scale));
    int sy1 = std::min(m_sh - 1, static_cast<int>((cy + r) * m_scale) + 1);
    for (int sy = sy0; sy <= sy1; ++sy)
        for (int sx = sx0; sx <= sx1; ++sx) {
            float dx = (sx + 0.5f) / m_scale - cx, dy = (sy + 0.5f) / m_scale - cy;
            // Stored directly, since blending a colour with alpha 0 would leave the sample as it
            // was.
            if (dx * dx + dy * dy <= r * r)
                m_samples[static_cast<size_t>(sy) * m_sw + sx] = {0, 0, 0, 0};
        }
}

namespace {

// Projects p onto the segment and clamps to its ends, which gives strokes round caps and joints.
// Equal end points leave t at 0, so the segment acts as a dot.
float SegmentDistance(Point p, Point a, Point b)
{
    float vx = b.x - a.x, vy = b.y - a.y;
    float len2 = vx * vx + vy * vy;
    float t = len2 > 0 ? std::clamp(((p.x - a.x) * vx + (p.y - a.y) * vy) / len2, 0.0f, 1.0f) : 0.0f;
    float dx = p.x - (a.x + vx * t), dy = p.y - (a.y + vy * t);
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace

void Canvas::StrokePolyline(const std::vector<Point>& points, float width, Color c)
{
    if (points.size() < 2)
        return;
    float half = width / 2;
    float minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
    for (const Point& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    int bx0 = std::max(0, static_cast<int>((minX - half) * m_scale));
    int bx1 = std::min(m_sw - 1, static_cast<int>((maxX + half) * m_scale) + 1);
    int by0 = std::max(0, static_cast<int>((minY - half) * m_scale));
    int by1 = std::min(m_sh - 1, static_cast<int>((maxY + half) * m_scale) + 1);
    // A stroke wholly outside the canvas ends here, before a negative size could reach the mask.
    if (bx1 < bx0 || by1 < by0)
        return;
    int bw = bx1 - bx0 + 1;
    // A mask paints each sample once even where segments overlap, so translucent strokes stay even.
    std::vector<uint8_t> mask(static_cast<size_t>(bw) * (by1 - by0 + 1), 0);
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        Point a = points[i], b = points[i + 1];
        // Each segment tests only its own box, clipped to the stroke's box so that the mask index
        // stays in range.
        int sx0 = std::max(bx0, static_cast<int>((std::min(a.x, b.x) - half) * m_scale));
        int sx1 = std::min(bx1, static_cast<int>((std::max(a.x, b.x) + half) * m_scale) + 1);
        int sy0 = std::max(by0, static_cast<int>((std::min(a.y, b.y) - half) * m_scale));
        int sy1 = std::min(by1, static_cast<int>((std::max(a.y, b.y) + half) * m_scale) + 1);
        for (int sy = sy0; sy <= sy1; ++sy)
            for (int sx = sx0; sx <= sx1; ++sx)
                if (SegmentDistance({(sx + 0.5f) / m_scale, (sy + 0.5f) / m_scale}, a, b) <= half)
                    mask[static_cast<size_t>(sy - by0) * bw + (sx - bx0)] = 1;
    }
    for (int sy = by0; sy <= by1; ++sy)
        for (int sx = bx0; sx <= bx1; ++sx)
            if (mask[static_cast<size_t>(sy - by0) * bw + (sx - bx0)])
                Blend(sx, sy, c);
}

void Canvas::StrokeLine(Point a, Point b, float width, Color c)
{
    StrokePolyline({a, b}, width, c);
}

void Canvas::StrokeEllipse(float cx, float cy, float rx, float ry, float width, Color c)
{
    std::vector<Point> ring;
    const int steps = 96;
    // Runs to 96 inclusive so that the last point comes back to the first and closes the ring.
    for (int i = 0; i <= steps; ++i) {
        float t = static_cast<float>(i) / steps * 6.2831853f;
        ring.push_back({cx + rx * std::cos(t), cy + ry * std::sin(t)});
    }
    StrokePolyline(ring, width, c);
}

// Changes colour only, never alpha, and caps results at 1, so factors above 1 brighten until a
// channel is full.
void Canvas::Modulate(const std::function<float(float, float)>& factor)
{
    const float inv = 1.0f / m_scale;
    for (int sy = 0; sy < m_sh; ++sy) {
        for (int sx = 0; sx < m_sw; ++sx) {
            Color& d = m_samples[static_cast<size_t>(sy) * m_sw + sx];
            float f = factor((sx + 0.5f) * inv, (sy + 0.5f) * inv);
            d.r = std::clamp(d.r * f, 0.0f, 1.0f);
            d.g = std::clamp(d.g * f, 0.0f, 1.0f);
            d.b = std::clamp(d.b * f, 0.0f, 1.0f);
        }
    }
}

// Maps one image pixel to one sample with no scaling, so x and y are output positions times the
// scale: pixel 10 at scale 2 is 20. pitchPixels is the distance between rows in pixels and may
// exceed w. The tint multiplies colour and alpha.
void Canvas::BlendSamples(const uint32_t* argb, int w, int h, int pitchPixels, int x, int y, Color tint)
{
    for (int j = 0; j < h; ++j) {
        int sy = y + j;
        if (sy < 0 || sy >= m_sh)
            continue;
        for (int i = 0; i < w; ++i) {
            int sx = x + i;
            if (sx < 0 || sx >= m_sw)
                continue;
            uint32_t p = argb[static_cast<size_t>(j) * pitchPixels + i];
            float a = ((p >> 24) & 0xFF) / 255.0f * tint.a;
            if (a <= 0)
                continue;
            Color c{((p >> 16) & 0xFF) / 255.0f * tint.r, ((p >> 8) & 0xFF) / 255.0f * tint.g,
                    (p & 0xFF) / 255.0f * tint.b, a};
            Blend(sx, sy, c);
        }
    }
}

// Nearest-pixel scaling: each sample centre is mapped back into the image, so four pixels drawn 2
// wide from x = 0 at scale 2 land on one sample each. Image rows must be packed w apart. A zero dw
// or dh gives an empty loop, so nothing is divided by it.
void Canvas::DrawImage(const std::vector<uint32_t>& argb, int w, int h, float x, float y, float dw, float dh)
{
    int sx0 = std::max(0, static_cast<int>(x * m_scale));
    int sx1 = std::min(m_sw, static_cast<int>((x + dw) * m_scale));
    int sy0 = std::max(0, static_cast<int>(y * m_scale));
    int sy1 = std::min(m_sh, static_cast<int>((y + dh) * m_scale));
    for (int sy = sy0; sy < sy1; ++sy) {
        float v = ((sy + 0.5f) / m_scale - y) / dh * h;
        int iy = std::clamp(static_cast<int>(v), 0, h - 1);
        for (int sx = sx0; sx < sx1; ++sx) {
            float u = ((sx + 0.5f) / m_scale - x) / dw * w;
            int ix = std::clamp(static_cast<int>(u), 0, w - 1);
            uint32_t p = argb[static_cast<size_t>(iy) * w + ix];
            Blend(sx, sy, {((p >> 16) & 0xFF) / 255.0f, ((p >> 8) & 0xFF) / 255.0f, (p & 0xFF) / 255.0f,
                           ((p >> 24) & 0xFF) / 255.0f});
        }
    }
}

std::vector<uint32_t> Canvas::Resolve() const
{
    std::vector<uint32_t> out(static_cast<size_t>(m_width) * m_height);
    const float n = static_cast<float>(m_scale * m_scale);
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int j = 0; j < m_scale; ++j) {
                for (int i = 0; i < m_scale; ++i) {
                    const Color& s = m_samples[static_cast<size_t>(y * m_scale + j) * m_sw + x * m_scale + i];
                    // Colour is weighted by alpha so that empty samples do not darken edges. At
                    // scale 2, one opaque red sample among three empty ones gives alpha 64 with
                    // red still 255.
                    r += s.r * s.a;
                    g += s.g * s.a;
                    b += s.b * s.a;
                    a += s.a;
                }
            }
            uint32_t pa = static_cast<uint32_t>(std::lround(a / n * 255));
            uint32_t pr = 0, pg = 0, pb = 0;
            if (a > 0) {
                pr = static_cast<uint32_t>(std::lround(std::clamp(r / a, 0.0f, 1.0f) * 255));
                pg = static_cast<uint32_t>(std::lround(std::clamp(g / a, 0.0f, 1.0f) * 255));
                pb = static_cast<uint32_t>(std::lround(std::clamp(b / a, 0.0f, 1.0f) * 255));
            }
            out[static_cast<size_t>(y) * m_width + x] = (pa << 24) | (pr << 16) | (pg << 8) | pb;
        }
    }
    return out;
}

} // namespace zeko::demo
