/*
 * Turns rect transforms into screen positions, computing them anew on each query. LayoutOf climbs
 * to the root, lays that out and then applies ChildLayout downwards, since each step needs the
 * parent's finished layout. VisibleScreenRect takes the resulting screen bounds and cuts them by
 * those of the scroll viewports above the element. WorldTransform::Inverse leads the other way,
 * from screen pixels back to local units.
 */
#include "engine/layout.h"

#include <algorithm>
#include <vector>

#include "engine/element.h"
#include "engine/scene.h"
#include "engine/ui_scroll.h"

namespace zeko {

namespace {

Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

ElementLayout RootLayout(const Element& root) {
    ElementLayout layout;
    if (Scene* scene = root.scene(); scene && &scene->root() == &root) {
        const float scale = scene->ScaleFactor();
        layout.size = scene->LayoutSize();
        // A zero pivot with the default zero origin puts the root's local (0, 0) at the
        // bottom-left corner of the screen.
        layout.pivot = {0, 0};
        layout.world.axisX = {scale, 0, 0};
        layout.world.axisY = {0, scale, 0};
        layout.world.axisZ = {0, 0, scale};
        return layout;
    }
    // A detached subtree (a template): its root is resolved against an empty parent.
    ElementLayout none;
    none.size = {0, 0};
    none.pivot = {0, 0};
    return ChildLayout(none, root.rt);
}

} // namespace

std::optional<WorldTransform> WorldTransform::Inverse() const {
    // Rows of the inverse are the cross products of the columns, divided by the determinant.
    const Vec3 r0 = Cross(axisY, axisZ);
    const Vec3 r1 = Cross(axisZ, axisX);
    const Vec3 r2 = Cross(axisX, axisY);
    const float det = Dot(axisX, r0);
    // A uniform scale s has determinant s³, so scales below about 0.0001 already count as
    // degenerate.
    if (std::fabs(det) < 1e-12f) return std::nullopt;
    const float inv = 1.0f / det;
    WorldTransform out;
    // The axes are columns, so each one collects the same component from all three rows.
    out.axisX = Vec3{r0.x, r1.x, r2.x} * inv;
    out.axisY = Vec3{r0.y, r1.y, r2.y} * inv;
    out.axisZ = Vec3{r0.z, r1.z, r2.z} * inv;
    // Needs the new axes in place. In one dimension, scale 2 and origin 10 invert to scale 0.5 and
    // origin -5, which takes 14 back to 2.
    out.origin = Vec3{0, 0, 0} - out.Vector(origin);
    return out;
}

Rect ElementLayout::ScreenBounds() const {
    const Rect local = Local();
    // Under rotation any corner can be the outermost, so all four are mapped; their z is ignored.
    const Vec3 corners[4] = {
        world.Point({local.x, local.y, 0}),
        world.Point({local.x + local.width, local.y, 0}),
        world.Point({local.x, local.y + local.height, 0}),
        world.Point({local.x + local.width, local.y + local.height, 0}),
    };
    float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (const Vec3& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

ElementLayout ChildLayout(const ElementLayout& parent, const RectTransform& rt) {
    const ResolvedRect resolved = ResolveRect(rt, parent.size, parent.pivot);
    ElementLayout out;
    out.size = resolved.size;
    out.pivot = rt.pivot;
    const WorldTransform& pw = parent.world;
    // The pivot is placed by the parent's mapping alone; the child's own scale and rotation turn
    // around it and do not move it.
    out.world.origin = pw.Point({resolved.pivotInParent.x, resolved.pivotInParent.y, rt.localZ});
    const bool unrotated = rt.localRotation == Quat::Identity();
    const Vec3 s = rt.localScale;
    // The general branch reduces to this for the identity: each parent axis is merely scaled.
    if (unrotated) {
        out.world.axisX = pw.axisX * s.x;
        out.world.axisY = pw.axisY * s.y;
        out.world.axisZ = pw.axisZ * s.z;
    } else {
        const Quat& q = rt.localRotation;
        // Scale acts first, then the rotation, then the parent's mapping.
        out.world.axisX = pw.Vector(q.Rotate({s.x, 0, 0}));
        out.world.axisY = pw.Vector(q.Rotate({0, s.y, 0}));
        out.world.axisZ = pw.Vector(q.Rotate({0, 0, s.z}));
    }
    return out;
}

ElementLayout LayoutOf(const Element& element) {
    // Iterative so that deep trees need no recursion; the chain is short in practice.
    const Element* chain[64];
    std::vector<const Element*> deep;
    int count = 0;
    const Element* e = &element;
    for (; e->parent(); e = e->parent()) {
        if (count < 64) chain[count++] = e;
        else deep.push_back(e);
    }
    ElementLayout layout = RootLayout(*e);
    // Goes from the root side down. With 70 elements below the root, chain holds the 64 nearest
    // the target and deep the 6 above them, the last pushed being closest to the root. The root
    // itself is in neither, as RootLayout has handled it.
    for (auto it = deep.rbegin(); it != deep.rend(); ++it) layout = ChildLayout(layout, (*it)->rt);
    for (int i = count - 1; i >= 0; --i) layout = ChildLayout(layout, chain[i]->rt);
    return layout;
}

std::optional<Rect> VisibleScreenRect(const Element& element) {
    Rect visible = LayoutOf(element).ScreenBounds();
    // A scroll rect clips everything below its viewport (its own element when it names none).
    auto isAncestor = [&](const Element* candidate) {
        // Starts at the parent, so an element is not its own ancestor and a viewport does not clip
        // itself.
        for (const Element* e = element.parent(); e; e = e->parent())
            if (e == candidate) return true;
        return false;
    };
    // Starts at the element itself, because its own scroll rect may name a viewport further up.
    for (const Element* holder = &element; holder; holder = holder->parent()) {
        for (const auto& c : holder->components()) {
            auto* scroll = dynamic_cast<const ScrollRect*>(c.get());
            if (!scroll) continue;
            const Element* viewport = scroll->viewport ? scroll->viewport : holder;
            // Being below the scroll rect is not enough: a scrollbar beside the viewport stays
            // unclipped.
            if (isAncestor(viewport)) visible = visible.Intersect(LayoutOf(*viewport).ScreenBounds());
        }
    }
    // Intersect gives size zero for rectangles that do not overlap, and further cuts keep it at
    // zero.
    if (visible.width <= 0 || visible.height <= 0) return std::nullopt;
    return visible;
}

} // namespace zeko
