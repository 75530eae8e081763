#pragma once
// A supersampled RGBA raster that the pictures, icons and video frames are drawn on.
#include <cstdint>
#include <functional>
#include <vector>

namespace zeko::demo {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
};

Color Rgb(uint32_t hex, float alpha = 1.0f);
Color Mix(Color a, Color b, float t);
Color Shade(Color c, float factor);

struct Point {
    float x = 0, y = 0;
};

// Coordinates are in output pixels; the canvas keeps `scale` samples per pixel
// on each axis, so shapes come out anti-aliased after Resolve().
class Canvas {
public:
    Canvas(int width, int height, int scale = 2);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Scale() const { return m_scale; }

    // Paints every sample with shader(x, y) in output coordinates.
    void Shade(const std::function<Color(float x, float y)>& shader);
    void Clear(Color c);
    void FillRect(float x, float y, float w, float h, Color c);
    void FillPolygon(const std::vector<Point>& points, Color c);
    // Fills the polygon with shader(x, y), for shaded and patterned surfaces.
    void FillPolygon(const std::vector<Point>& points, const std::function<Color(float x, float y)>& shader);
    void FillEllipse(float cx, float cy, float rx, float ry, Color c);
    void FillCircle(float cx, float cy, float r, Color c) { FillEllipse(cx, cy, r, r, c); }
    // Makes the disc fully transparent again, for holes in icons.
    void EraseCircle(float cx, float cy, float r);
    void StrokeLine(Point a, Point b, float width, Color c);
    void StrokePolyline(const std::vector<Point>& points, float width, Color c);
    void StrokeEllipse(float cx, float cy, float rx, float ry, float width, Color c);
    // Multiplies samples by shader(x, y) in the region, for light, shadow and texture.
    void Modulate(const std::function<float(float x, float y)>& factor);
    // Blends a straight-alpha ARGB8888 image with its top-left corner at (x, y) in samples.
    void BlendSamples(const uint32_t* argb, int w, int h, int pitchPixels, int x, int y, Color tint);
    // Copies another canvas' resolved pixels, scaled, into the rectangle (for picture-in-picture).
    void DrawImage(const std::vector<uint32_t>& argb, int w, int h, float x, float y, float dw, float dh);

    // Box-filters the samples down to output pixels, as ARGB8888 with straight alpha.
    std::vector<uint32_t> Resolve() const;

private:
    void Blend(int sx, int sy, Color c);

    int m_width, m_height, m_scale;
    int m_sw, m_sh;
    std::vector<Color> m_samples;
};

} // namespace zeko::demo
