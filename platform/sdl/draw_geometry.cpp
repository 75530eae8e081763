#include "platform/sdl/draw_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/images/green_screen_key.h"
#include "platform/sdl/clip_stack.h"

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

// A box of whole pixels, x1 and y1 excluded.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
    bool Inside(const PixelBox& o) const { return x0 >= o.x0 && y0 >= o.y0 && x1 <= o.x1 && y1 <= o.y1; }
    long long Area() const { return Empty() ? 0 : (long long)(x1 - x0) * (y1 - y0); }
};

PixelBox Intersection(PixelBox a, PixelBox b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// Where the command may paint: its rectangle and a pixel more on each side, for any rounding.
PixelBox Reach(Rect r) {
    return {int(std::floor(r.x)) - 1, int(std::floor(r.y)) - 1, int(std::ceil(r.x + r.width)) + 1,
            int(std::ceil(r.y + r.height)) + 1};
}

// The pixels a rectangle fill is sure to paint: those wholly inside it (what any renderer fills)
// that the software renderer's cut to whole pixels keeps as well.
PixelBox SurelyFilled(Rect r) {
    int x = int(r.x), y = int(r.y);
    PixelBox cut{x, y, x + std::max(int(r.width), 1), y + std::max(int(r.height), 1)};
    PixelBox inside{int(std::ceil(r.x)), int(std::ceil(r.y)), int(std::floor(r.x + r.width)), int(std::floor(r.y + r.height))};
    return Intersection(cut, inside);
}

bool IsPlain(const DrawCommand& c) {
    return c.kind == DrawCommand::Kind::Solid || (c.kind == DrawCommand::Kind::Sprite && (!c.sprite || !c.sprite->texture)) ||
           (c.kind == DrawCommand::Kind::Texture && !c.texture);
}

// A raw texture known to be opaque (a film's or the camera's frames) paints all of its rectangle
// once it has pixels, unless it is keyed or its uv rectangle reaches past the texture.
bool IsOpaqueTexture(const DrawCommand& c) {
    const Texture* t = c.texture.get();
    constexpr float kSlack = 1e-4f;
    return c.kind == DrawCommand::Kind::Texture && t && t->opaque && c.material != kGreenScreenMaterial && t->width > 0 &&
           t->height > 0 && t->rgba.size() >= std::size_t(t->width) * std::size_t(t->height) * 4 && c.uv.x >= -kSlack &&
           c.uv.y >= -kSlack && c.uv.x + c.uv.width <= 1 + kSlack && c.uv.y + c.uv.height <= 1 + kSlack;
}

bool IsTurned(float degrees) { return std::fabs(degrees) > 1e-3f; }

// Opaque as the renderer draws it: the tint's alpha rounds to 255.
bool IsOpaque(Color c) { return std::lround(std::clamp(c.a, 0.0f, 1.0f) * 255) == 255; }

// Enough for the panels of a screen, and a bound on the work for long lists.
constexpr std::size_t kMaxCovers = 32;

} // namespace

SDL_Rect DrawnPixels(Rect rect) { return {int(rect.x), int(rect.y), int(rect.width), int(rect.height)}; }

HiddenCommands FindHiddenCommands(const std::vector<DrawCommand>& commands, int width, int height) {
    const PixelBox output{0, 0, width, height};
    // Each command's reach and what it surely paints opaque, both within its clip.
    std::vector<PixelBox> reach(commands.size()), cover(commands.size());
    ClipStack clip;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const DrawCommand& c = commands[i];
        if (c.kind == DrawCommand::Kind::PushClip) {
            clip.Push(c.rect);
            continue;
        }
        if (c.kind == DrawCommand::Kind::PopClip) {
            clip.Pop();
            continue;
        }
        PixelBox area = output;
        if (auto r = clip.Current()) area = Intersection(area, {r->x, r->y, r->x + r->w, r->y + r->h});
        if (c.kind == DrawCommand::Kind::Text || IsTurned(c.rotationDegrees)) continue;
        reach[i] = Intersection(Reach(c.rect), area);
        if ((IsPlain(c) || IsOpaqueTexture(c)) && IsOpaque(c.color) && c.fillAmount >= 1 && c.rect.width > 0 && c.rect.height > 0)
            cover[i] = Intersection(SurelyFilled(c.rect), area);
    }

    HiddenCommands result;
    result.hidden.assign(commands.size(), false);
    std::vector<PixelBox> covers;   // of the commands after the one looked at, the largest ones
    for (std::size_t i = commands.size(); i-- > 0;) {
        if (!reach[i].Empty())
            for (const PixelBox& later : covers)
                if (reach[i].Inside(later)) {
                    result.hidden[i] = true;
                    break;
                }
        if (cover[i].Empty()) continue;
        if (covers.size() < kMaxCovers) {
            covers.push_back(cover[i]);
        } else {
            auto smallest = std::min_element(covers.begin(), covers.end(),
                                             [](const PixelBox& a, const PixelBox& b) { return a.Area() < b.Area(); });
            if (smallest->Area() < cover[i].Area()) *smallest = cover[i];
        }
        if (output.Inside(cover[i])) result.clear = true;
    }
    return result;
}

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
