#include "platform/sdl/draw_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zeko::platform {
namespace {

constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;

// Clockwise on screen from straight down, in degrees within [0, 360).
float TurnFromBottom(Vec2 d) {
    float a = std::atan2(-d.x, d.y) * kDegrees;
    return a < 0 ? a + 360 : a;
}

Vec2 EdgePoint(Rect rect, float degrees) {
    float r = degrees / kDegrees;
    Vec2 d{-std::sin(r), std::cos(r)};
    float hw = rect.width / 2, hh = rect.height / 2;
    float tx = std::fabs(d.x) > 1e-6f ? hw / std::fabs(d.x) : INFINITY;
    float ty = std::fabs(d.y) > 1e-6f ? hh / std::fabs(d.y) : INFINITY;
    float t = std::min(tx, ty);
    return rect.Center() + d * t;
}

} // namespace

Rect FitAspect(Rect rect, Vec2 pivot, float aspect) {
    if (!(aspect > 0) || rect.width <= 0 || rect.height <= 0) return rect;
    float rectAspect = rect.width / rect.height;
    if (aspect > rectAspect) {
        float h = rect.width / aspect;
        rect.y += (rect.height - h) * pivot.y;
        rect.height = h;
    } else {
        float w = rect.height * aspect;
        rect.x += (rect.width - w) * pivot.x;
        rect.width = w;
    }
    return rect;
}

FillCrop CropForFill(Rect rect, Image::FillMethod method, float amount) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    FillCrop crop{rect, {0, 0, 1, 1}};
    if (method == Image::FillMethod::Horizontal) {
        crop.target.width = rect.width * amount;
        crop.source.width = amount;
    } else if (method == Image::FillMethod::Vertical) {
        crop.target.height = rect.height * amount;
        crop.target.y = rect.y + rect.height - crop.target.height;
        crop.source.height = amount;
        crop.source.y = 1 - amount;
    }
    return crop;
}

std::vector<Vec2> RadialFillFan(Rect rect, float amount) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    std::vector<Vec2> fan{rect.Center()};
    if (amount <= 0) return fan;
    float sweep = 360 * amount;
    std::vector<float> turns{0};
    Vec2 c = rect.Center();
    for (Vec2 corner : {rect.Min(), Vec2{rect.x + rect.width, rect.y}, rect.Max(), Vec2{rect.x, rect.y + rect.height}}) {
        float t = TurnFromBottom(corner - c);
        if (t > 0 && t < sweep) turns.push_back(t);
    }
    std::sort(turns.begin(), turns.end());
    turns.push_back(sweep);
    for (float t : turns) fan.push_back(EdgePoint(rect, t));
    return fan;
}

Vec2 RotateAbout(Vec2 point, Vec2 centre, float degrees) {
    float r = degrees / kDegrees;
    float c = std::cos(r), s = std::sin(r);
    Vec2 d = point - centre;
    // y points down, so a counter-clockwise turn on screen is a clockwise one in these numbers.
    return centre + Vec2{d.x * c + d.y * s, -d.x * s + d.y * c};
}

} // namespace zeko::platform
