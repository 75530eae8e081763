/*
 * Flattens the element tree into a list of draw commands. A tree walk calls the visitor on the way
 * into and out of elements and scroll viewports; the visitor keeps one stack for alpha and one for
 * clip rectangles, so both follow the nesting. Layout is measured from the bottom left with y up,
 * and it is converted here to the top-left pixels that renderers expect.
 */
#include "engine/draw_list.h"

#include <cmath>

#include "engine/element.h"
#include "engine/scene.h"
#include "engine/tree_walk.h"
#include "engine/ui_misc.h"

namespace zeko {

namespace {

constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;

// Length in the screen plane; z is left out.
float Length2(Vec3 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

struct DrawVisitor {
    DrawVisitor(float height, std::vector<DrawCommand>& commands) : screenHeight(height), out(commands) {}

    float screenHeight;
    std::vector<DrawCommand>& out;
    // The first entry is the base value, so back() is valid for the root; Visit pushes one entry
    // and Leave pops it.
    std::vector<float> alphas{1.0f};  // animator alpha of the elements being visited
    // The innermost clip is last and is the one used for culling.
    std::vector<Rect> clips;          // top-left pixels

    // The element's rectangle as a renderer wants it: unrotated, top-left origin, y down, with
    // the rotation about the pivot given separately.
    void Place(DrawCommand& cmd, const ElementLayout& layout, Rect local) const {
        // The axis lengths are the scales, and the local rectangle is measured from the pivot,
        // which sits at the world origin. Take scale 2, origin (300, 200), local {-50, -20, 100,
        // 40} and a screen 1000 high: left is 200, bottom 160, the size 200 by 80, and the top
        // edge 1000 - 240 = 760.
        const Vec3 ax = layout.world.axisX;
        const Vec3 ay = layout.world.axisY;
        const float sx = Length2(ax), sy = Length2(ay);
        const float left = layout.world.origin.x + local.x * sx;
        const float bottom = layout.world.origin.y + local.y * sy;
        const float w = local.width * sx, h = local.height * sy;
        cmd.rect = {left, screenHeight - (bottom + h), w, h};
        // The pivot's y is turned over with the rectangle: local.y = -10 with height 40 is a
        // quarter up from the bottom, so 0.75 from the top. A side of zero length falls back to
        // the middle instead of dividing by zero.
        cmd.pivot = {local.width != 0 ? -local.x / local.width : 0.5f, local.height != 0 ? 1 + local.y / local.height : 0.5f};
        cmd.rotationDegrees = std::atan2(ax.y, ax.x) * kRadToDeg;
        cmd.pixelsPerUnit = sy;
    }

    // Whether the element lies wholly outside the scroll viewport it is drawn in.
    bool Culled(const ElementLayout& layout) const {
        if (clips.empty()) return false;
        const Rect b = layout.ScreenBounds();
        const Rect& c = clips.back();
        // Bounds have their origin at the bottom, clips at the top, so the bounds are flipped
        // before comparing.
        const float top = screenHeight - (b.y + b.height);
        // An element that merely touches the clip's edge counts as outside.
        return b.x >= c.x + c.width || top >= c.y + c.height || b.x + b.width <= c.x || top + b.height <= c.y;
    }

    void Emit(DrawCommand&& cmd) {
        // Clip commands bypass this method and go straight to the list, so a push and its pop stay
        // paired.
        if (cmd.color.a <= 0) return;
        out.push_back(std::move(cmd));
    }

    // Fits the sprite's proportions into the rectangle, positioned by the pivot.
    static Rect PreserveAspect(Rect r, Vec2 pivot, const Sprite& sprite) {
        // Either zero height would be a divisor below, so the rectangle is returned unfitted.
        if (sprite.rect.height <= 0 || r.height == 0) return r;
        const float spriteRatio = sprite.rect.width / sprite.rect.height;
        const float rectRatio = r.width / r.height;
        // A wider sprite keeps the width and loses height: 200 by 100 in a 100 by 100 rectangle
        // becomes 100 by 50, and a pivot of 0.5 moves it up by 25. A narrower one keeps the height
        // and shrinks sideways in the same way.
        if (spriteRatio > rectRatio) {
            const float h = r.width / spriteRatio;
            r.y += (r.height - h) * pivot.y;
            r.height = h;
        } else {
            const float w = r.height * spriteRatio;
            r.x += (r.width - w) * pivot.x;
            r.width = w;
        }
        return r;
    }

    bool Visit(Element& e, const ElementLayout& layout, const std::optional<Rect>&) {
        float alpha = alphas.back();
        if (e.Has(Element::kAnimator))
            if (auto* animator = e.GetComponent<Animator>()) alpha *= animator->alpha();
        // Pushed before the early return, because Leave pops for culled and undrawn elements too.
        alphas.push_back(alpha);
        // A culled element emits nothing itself but still returns true; its children are tested by
        // their own bounds when visited.
        if (!e.Has(Element::kGraphic) || Culled(layout)) return true;
        const Rect local = layout.Local();
        for (const auto& c : e.components()) {
            if (!c->enabled) continue;
            if (auto* image = dynamic_cast<const Image*>(c.get())) {
                DrawCommand cmd;
                cmd.element = &e;
                cmd.color = image->color;
                cmd.color.a *= alpha;
                cmd.material = image->material;
                cmd.preserveAspect = image->preserveAspect;
                if (image->type == Image::Type::Filled) {
                    cmd.fillMethod = image->fillMethod;
                    cmd.fillAmount = image->fillAmount;
                }
                Rect r = local;
                // Without a sprite and its texture the command keeps its default kind, Solid, and
                // fills the whole rectangle with the colour.
                if (image->sprite && image->sprite->texture) {
                    cmd.kind = DrawCommand::Kind::Sprite;
                    cmd.sprite = image->sprite;
                    if (image->preserveAspect) r = PreserveAspect(local, layout.pivot, *image->sprite);
                }
                // Place receives the fitted rectangle, so the pivot it works out is relative to
                // that and not to the full element.
                Place(cmd, layout, r);
                Emit(std::move(cmd));
            } else if (auto* raw = dynamic_cast<const RawImage*>(c.get())) {
                // A raw picture without its texture yet (a film before its first frame) draws
                // nothing: a plain rectangle in its tint would flash white before every film.
                if (!raw->texture) continue;
                DrawCommand cmd;
                cmd.element = &e;
                cmd.color = raw->color;
                cmd.color.a *= alpha;
                cmd.material = raw->material;
                cmd.kind = DrawCommand::Kind::Texture;
                cmd.texture = raw->texture;
                cmd.uv = raw->uvRect;
                Place(cmd, layout, local);
                Emit(std::move(cmd));
            } else if (auto* text = dynamic_cast<const Text*>(c.get())) {
                if (text->text.empty()) continue;
                DrawCommand cmd;
                cmd.kind = DrawCommand::Kind::Text;
                cmd.element = &e;
                cmd.color = text->color;
                cmd.color.a *= alpha;
                cmd.text = text->text;
                cmd.style = text->Style();
                cmd.alignment = text->alignment;
                cmd.wrap = text->wrap;
                Place(cmd, layout, local);
                Emit(std::move(cmd));
            }
        }
        return true;
    }

    // The clip arrives with a bottom-left origin and is stored flipped, in the same form that
    // Culled compares against and the renderer receives.
    void EnterClip(Element& viewport, Rect clip) {
        DrawCommand cmd;
        cmd.kind = DrawCommand::Kind::PushClip;
        cmd.element = &viewport;
        cmd.rect = {clip.x, screenHeight - (clip.y + clip.height), clip.width, clip.height};
        clips.push_back(cmd.rect);
        out.push_back(std::move(cmd));
    }

    // Must match an earlier EnterClip, since popping an empty stack is undefined.
    void LeaveClip() {
        DrawCommand cmd;
        cmd.kind = DrawCommand::Kind::PopClip;
        clips.pop_back();
        out.push_back(std::move(cmd));
    }

    void Leave(Element&) { alphas.pop_back(); }
};

} // namespace

std::vector<DrawCommand> BuildDrawList(Scene& scene) {
    std::vector<DrawCommand> commands;
    // The visitor holds a reference to commands, so the walk fills the vector that is returned.
    DrawVisitor visitor(float(scene.screen().height), commands);
    VisibleTreeWalk<DrawVisitor>(visitor).Run(scene.root());
    return commands;
}

} // namespace zeko
