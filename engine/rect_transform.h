#pragma once
// The anchored rectangle of an element and the one pure function that resolves it.
#include "engine/math.h"

namespace zeko {

// Layout units. anchors and pivot are fractions of the parent's rectangle; anchoredPosition is the
// pivot's offset from the anchor reference point; sizeDelta is what the rectangle adds to the
// anchors' span.
struct RectTransform {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};
    float localZ = 0;
    Quat localRotation{};
    Vec3 localScale{1, 1, 1};

    Vec2 offsetMin() const { return anchoredPosition - Scale(sizeDelta, pivot); }
    Vec2 offsetMax() const { return anchoredPosition + Scale(sizeDelta, Vec2{1, 1} - pivot); }
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);
};

// What the layout of one element resolves to, in its parent's space.
struct ResolvedRect {
    Vec2 size;           // width and height of the rectangle
    Vec2 pivotInParent;  // the pivot's position relative to the parent's pivot (the "local position")
    // The rectangle relative to the element's own pivot: [-pivot*size, (1-pivot)*size].
    Rect Local(Vec2 pivot) const { return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}; }
};

// size = parentSize ⊙ (anchorMax − anchorMin) + sizeDelta; the pivot sits at anchoredPosition from
// parentMin + parentSize ⊙ lerp(anchorMin, anchorMax, pivot), parentMin being the parent's lower-left
// corner relative to the parent's pivot.
ResolvedRect ResolveRect(const RectTransform& rt, Vec2 parentSize, Vec2 parentPivot);

} // namespace zeko
