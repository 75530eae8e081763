/*
 * Resolves an anchored rectangle against its parent's size, and moves one corner offset while the
 * opposite one stays where it is.
 */
#include "engine/rect_transform.h"

namespace zeko {

void RectTransform::SetOffsetMin(Vec2 v) {
    const Vec2 d = v - offsetMin();
    sizeDelta -= d;
    // With pivot 0.5 and d = 10 the size shrinks by 10 and the pivot moves by 5, leaving offsetMax
    // unchanged.
    anchoredPosition += Scale(d, Vec2{1, 1} - pivot);
}

void RectTransform::SetOffsetMax(Vec2 v) {
    const Vec2 d = v - offsetMax();
    sizeDelta += d;
    anchoredPosition += Scale(d, pivot);
}

ResolvedRect ResolveRect(const RectTransform& rt, Vec2 parentSize, Vec2 parentPivot) {
    const Vec2 parentMin = -Scale(parentPivot, parentSize);
    const Vec2 size = Scale(parentSize, rt.anchorMax - rt.anchorMin) + rt.sizeDelta;
    const Vec2 anchorReference = parentMin + Scale(parentSize, Lerp(rt.anchorMin, rt.anchorMax, rt.pivot));
    return {size, anchorReference + rt.anchoredPosition};
}

} // namespace zeko
