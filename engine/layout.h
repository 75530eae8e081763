#pragma once
// Where elements end up: each element's rectangle around its pivot and its mapping to screen
// pixels. Rect transforms are resolved on read; walks that visit a whole tree (drawing, hit
// tests) go top-down with ChildLayout so each element costs one step, not one walk to the root.
#include <optional>

#include "engine/math.h"
#include "engine/rect_transform.h"

namespace zeko {

class Element;

// Maps an element's local layout space (origin at its pivot) to screen pixels (origin bottom
// left, y up). Column vectors: the images of the local x, y and z axes.
struct WorldTransform {
    Vec3 axisX{1, 0, 0}, axisY{0, 1, 0}, axisZ{0, 0, 1};
    Vec3 origin{};

    Vec3 Point(Vec3 p) const { return origin + Vector(p); }
    Vec3 Vector(Vec3 v) const { return axisX * v.x + axisY * v.y + axisZ * v.z; }
    // Empty when the mapping is degenerate (a scale of zero).
    std::optional<WorldTransform> Inverse() const;
};

struct ElementLayout {
    Vec2 size;          // layout units
    Vec2 pivot;         // fraction of size
    WorldTransform world;

    // The rectangle around the pivot, in layout units.
    Rect Local() const { return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}; }
    // The screen-pixel bounding box of the transformed rectangle (bottom-left origin).
    Rect ScreenBounds() const;
};

// The layout of a child from its parent's layout and its own rect transform.
ElementLayout ChildLayout(const ElementLayout& parent, const RectTransform& rt);
// The layout of any element; walks up to the root. The scene root spans the screen at the
// canvas scale; an element outside a scene is laid out in a parent of size zero at unit scale.
ElementLayout LayoutOf(const Element& element);
// The screen rectangle left visible by the scroll viewports above the element; empty when
// clipped away entirely.
std::optional<Rect> VisibleScreenRect(const Element& element);

} // namespace zeko
