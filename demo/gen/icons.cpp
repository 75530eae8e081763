/*
 * Draws named icons from a table that maps each name to a small painter function. PaintIcon looks
 * the name up and hands the painter a Pen, which holds the canvas, the colour and the scale from
 * the 100-unit grid to pixels. The painters compose strokes, fills and dots, some from the point
 * lists that Arc, Heart and Star compute. IconNames reads its list from the same table, so a new
 * entry there is enough to make an icon known to both.
 */
#include "icons.h"

#include <array>
#include <cmath>
#include <functional>
#include <map>

namespace zeko::demo {

namespace {

// Icons are drawn on a 100 x 100 grid and scaled to the canvas.
struct Pen {
    Canvas& canvas;
    Color color;
    // Canvas pixels per grid unit, 1.28 on a canvas 128 pixels wide. Stroke widths and radii are
    // scaled by it too, so the proportions hold at any size.
    float k;
    Point P(float x, float y) const { return {x * k, y * k}; }
    void Line(float x0, float y0, float x1, float y1, float width = 8) const
    {
        canvas.StrokeLine(P(x0, y0), P(x1, y1), width * k, color);
    }
    // The points come by value, so scaling them in place leaves the caller's list alone. For a
    // closed outline the painters repeat the first point at the end.
    void Path(std::vector<Point> points, float width = 8) const
    {
        for (Point& p : points)
            p = P(p.x, p.y);
        canvas.StrokePolyline(points, width * k, color);
    }
    void Fill(std::vector<Point> points) const
    {
        for (Point& p : points)
            p = P(p.x, p.y);
        canvas.FillPolygon(points, color);
    }
    void Ring(float cx, float cy, float r, float width = 8) const { canvas.StrokeEllipse(cx * k, cy * k, r * k, r * k, width * k, color); }
    void Dot(float cx, float cy, float r) const { canvas.FillCircle(cx * k, cy * k, r * k, color); }
    void Clear(float cx, float cy, float r) const { canvas.EraseCircle(cx * k, cy * k, r * k); }
};

// Angles are in degrees and, as y grows downwards, run clockwise: 0 is right, 90 down, 180 left,
// 270 up. Arc(50, 54, 34, 180, 360) therefore goes from (16, 54) over the top at (50, 20) to (84,
// 54). The result has steps + 1 points, both ends included, and angles beyond 360 simply carry on
// round.
std::vector<Point> Arc(float cx, float cy, float r, float from, float to, int steps = 24)
{
    std::vector<Point> points;
    for (int i = 0; i <= steps; ++i) {
        // The float product comes before the division, so i / steps is never cut down to a whole
        // number.
        float a = (from + (to - from) * i / steps) * 3.14159265f / 180;
        points.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
    }
    return points;
}

// Follows the well-known parametric heart curve once round. The formula has y pointing up, hence
// the subtraction from 48. At t = 0 it gives y = 5, the notch at (50, 36.5); at half way it gives
// y = -17, the tip near (50, 87). The last point meets the first, so the list serves for an
// outline as well as for a fill.
std::vector<Point> Heart()
{
    std::vector<Point> points;
    for (int i = 0; i <= 64; ++i) {
        float t = i / 64.0f * 6.2831853f;
        float x = 16 * std::pow(std::sin(t), 3);
        float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        points.push_back({50 + x * 2.3f, 48 - y * 2.3f});
    }
    return points;
}

// Ten corners, 36 degrees apart, alternate between the outer and inner radius, starting with an
// outer one straight up at -90 degrees. The list is left open: the "favorite" outline adds the
// first point again, while the filled star does not need it.
std::vector<Point> Star(float cx, float cy, float outer, float inner)
{
    std::vector<Point> points;
    for (int i = 0; i < 10; ++i) {
        float a = (-90 + i * 36) * 3.14159265f / 180;
        float r = i % 2 ? inner : outer;
        points.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
    }
    return points;
}

// Built on the first call and kept for the life of the program. The map keeps its keys sorted,
// which also fixes the order of IconNames.
const std::map<std::string, std::function<void(const Pen&)>>& Painters()
{
    static const std::map<std::string, std::function<void(const Pen&)>> painters = {
        {"home", [](const Pen& p) { p.Path({{14, 48}, {50, 16}, {86, 48}}); p.Path({{24, 42}, {24, 84}, {76, 84}, {76, 42}}); p.Fill({{42, 84}, {42, 60}, {58, 60}, {58, 84}}); }},
        {"map", [](const Pen& p) { p.Path({{12, 24}, {38, 14}, {62, 26}, {88, 16}, {88, 76}, {62, 86}, {38, 74}, {12, 84}, {12, 24}}, 7); p.Line(38, 14, 38, 74, 6); p.Line(62, 26, 62, 86, 6); }},
        {"scan", [](const Pen& p) {
             p.Path({{12, 32}, {12, 12}, {32, 12}}); p.Path({{68, 12}, {88, 12}, {88, 32}});
             p.Path({{12, 68}, {12, 88}, {32, 88}}); p.Path({{68, 88}, {88, 88}, {88, 68}}); p.Line(24, 50, 76, 50, 6); }},
        {"person", [](const Pen& p) { p.Ring(50, 32, 16); p.Path(Arc(50, 92, 34, 200, 340)); }},
        {"favorite", [](const Pen& p) { auto s = Star(50, 52, 40, 17); s.push_back(s.front()); p.Path(s, 7); }},
        {"favorite-filled", [](const Pen& p) { p.Fill(Star(50, 52, 42, 18)); }},
        {"heart", [](const Pen& p) { p.Path(Heart(), 7); }},
        {"heart-filled", [](const Pen& p) { p.Fill(Heart()); }},
        {"video", [](const Pen& p) { p.Path({{10, 24}, {90, 24}, {90, 76}, {10, 76}, {10, 24}}, 7); p.Fill({{40, 36}, {66, 50}, {40, 64}}); }},
        {"audio", [](const Pen& p) { p.Path(Arc(50, 54, 34, 180, 360), 7); p.Fill({{12, 54}, {26, 54}, {26, 82}, {12, 82}}); p.Fill({{74, 54}, {88, 54}, {88, 82}, {74, 82}}); }},
        {"text", [](const Pen& p) { p.Path({{20, 10}, {64, 10}, {80, 26}, {80, 90}, {20, 90}, {20, 10}}, 7); for (float y : {36.f, 52.f, 68.f}) p.Line(32, y, 68, y, 6); }},
        {"picture", [](const Pen& p) { p.Path({{10, 18}, {90, 18}, {90, 82}, {10, 82}, {10, 18}}, 7); p.Fill({{18, 74}, {40, 46}, {56, 64}, {66, 54}, {82, 74}}); p.Dot(68, 34, 7); }},
        {"back", [](const Pen& p) { p.Line(84, 50, 20, 50); p.Path({{44, 24}, {18, 50}, {44, 76}}); }},
        {"more", [](const Pen& p) { p.Dot(50, 20, 9); p.Dot(50, 50, 9); p.Dot(50, 80, 9); }},
        {"web", [](const Pen& p) { p.Ring(50, 50, 38, 7); p.canvas.StrokeEllipse(50 * p.k, 50 * p.k, 16 * p.k, 38 * p.k, 6 * p.k, p.color); p.Line(12, 50, 88, 50, 6); p.Path(Arc(50, 0, 40, 50, 130), 5); p.Path(Arc(50, 100, 40, 230, 310), 5); }},
        {"shop", [](const Pen& p) { p.Path({{16, 34}, {84, 34}, {78, 90}, {22, 90}, {16, 34}}, 7); p.Path(Arc(50, 34, 18, 180, 360), 7); }},
        {"place", [](const Pen& p) {
             // The arc sweeps 240 degrees over the top, from about (26, 54) to (74, 54), and the
             // added point at (50, 92) forms the tip. The hole has to be cleared after the fill,
             // or the fill would cover it.
             std::vector<Point> pin = Arc(50, 40, 28, 150, 390); pin.push_back({50, 92}); p.Fill(pin); p.Clear(50, 40, 11); }},
        {"hamburger", [](const Pen& p) { for (float y : {26.f, 50.f, 74.f}) p.Line(16, y, 84, y, 9); }},
        {"close", [](const Pen& p) { p.Line(22, 22, 78, 78, 9); p.Line(78, 22, 22, 78, 9); }},
        {"start", [](const Pen& p) { p.Path({{40, 22}, {14, 48}, {40, 74}}); p.Path({{16, 48}, {64, 48}, {64, 48}}); p.Path(Arc(64, 64, 22, 270, 450), 8); }},
        {"delete", [](const Pen& p) { p.Line(14, 24, 86, 24, 7); p.Path({{38, 24}, {40, 12}, {60, 12}, {62, 24}}, 6); p.Path({{22, 24}, {28, 90}, {72, 90}, {78, 24}}, 7); p.Line(42, 38, 42, 76, 5); p.Line(58, 38, 58, 76, 5); }},
        {"gps", [](const Pen& p) { p.Ring(50, 50, 28, 7); p.Dot(50, 50, 9); for (auto [x0, y0, x1, y1] : {std::array<float, 4>{50, 6, 50, 22}, {50, 78, 50, 94}, {6, 50, 22, 50}, {78, 50, 94, 50}}) p.Line(x0, y0, x1, y1, 7); }},
        {"satellite", [](const Pen& p) { p.Fill({{36, 36}, {64, 36}, {64, 64}, {36, 64}}); p.Path({{8, 40}, {30, 40}, {30, 60}, {8, 60}, {8, 40}}, 5); p.Path({{70, 40}, {92, 40}, {92, 60}, {70, 60}, {70, 40}}, 5); p.Line(50, 64, 50, 80, 5); p.Path(Arc(50, 96, 14, 200, 340), 5); }},
        {"filter", [](const Pen& p) { p.Path({{12, 16}, {88, 16}, {58, 52}, {58, 84}, {42, 76}, {42, 52}, {12, 16}}, 7); }},
        {"go-map", [](const Pen& p) { std::vector<Point> pin = Arc(50, 34, 20, 150, 390); pin.push_back({50, 70}); p.Fill(pin); p.Clear(50, 34, 8); p.canvas.StrokeEllipse(50 * p.k, 80 * p.k, 34 * p.k, 10 * p.k, 5 * p.k, p.color); }},
        {"go-content", [](const Pen& p) { p.Ring(50, 50, 38, 7); p.Line(30, 50, 68, 50, 8); p.Path({{54, 34}, {70, 50}, {54, 66}}, 8); }},
        {"info", [](const Pen& p) { p.Ring(50, 50, 38, 7); p.Dot(50, 30, 6); p.Line(50, 44, 50, 74, 9); }},
        {"bell", [](const Pen& p) { std::vector<Point> b = Arc(50, 44, 26, 180, 360); b.insert(b.begin(), {20, 72}); b.push_back({76, 44}); b.push_back({80, 72}); b.push_back({20, 72}); p.Path(b, 7); p.Line(14, 74, 86, 74, 7); p.Dot(50, 86, 8); }},
        {"search", [](const Pen& p) { p.Ring(42, 42, 26, 8); p.Line(62, 62, 86, 86, 10); }},
        {"calendar", [](const Pen& p) { p.Path({{12, 22}, {88, 22}, {88, 88}, {12, 88}, {12, 22}}, 7); p.Line(12, 40, 88, 40, 7); p.Line(32, 10, 32, 30, 7); p.Line(68, 10, 68, 30, 7);
             // The dots fall at x = 30, 50, 70 and y = 56, 74, below the header line at y = 40.
             for (int r = 0; r < 2; ++r) for (int c = 0; c < 3; ++c) p.Dot(30 + c * 20.f, 56 + r * 18.f, 5); }},
        {"news", [](const Pen& p) { p.Path({{14, 20}, {86, 20}, {86, 80}, {14, 80}, {14, 20}}, 7); p.Fill({{24, 30}, {48, 30}, {48, 52}, {24, 52}}); for (float y : {34.f, 48.f, 64.f}) p.Line(56, y, 76, y, 5); p.Line(24, 66, 48, 66, 5); }},
    };
    return painters;
}

} // namespace

// The names are copied out of the table once, so the returned reference stays valid and later
// calls cost nothing.
const std::vector<std::string>& IconNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& [name, painter] : Painters())
            n.push_back(name);
        return n;
    }();
    return names;
}

// An unknown name returns an error before anything is drawn.
Result<void> PaintIcon(Canvas& canvas, const std::string& name, Color c)
{
    auto it = Painters().find(name);
    if (it == Painters().end())
        return Error{"unknown icon \"" + name + "\""};
    // The scale comes from the width alone, so the canvas has to be square. At 200 by 100 pixels
    // the lower half of the grid would fall outside it.
    it->second(Pen{canvas, c, canvas.Width() / 100.0f});
    return {};
}

} // namespace zeko::demo
