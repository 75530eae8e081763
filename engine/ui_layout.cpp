/*
 * Resizes elements to keep an aspect ratio or to fit their text. Both fitters work from LateUpdate
 * and recompute from the current state each time, so a changed ratio or text shows at the next
 * pass.
 */
#include "engine/ui_layout.h"

#include <algorithm>

#include "engine/element.h"
#include "engine/layout.h"
#include "engine/ui_graphics.h"

namespace zeko {

void AspectRatioFitter::LateUpdate() { Apply(); }

void AspectRatioFitter::Apply() {
    // Keeps the ratio usable: a zero or negative one (an unloaded picture) would divide by zero.
    const float ratio = std::clamp(aspectRatio, 0.001f, 1000.0f);
    Element& e = element();
    // The first argument of SetSizeWithCurrentAnchors picks the axis: true sets the height, false
    // the width.
    switch (aspectMode) {
    case AspectMode::None: return;
    case AspectMode::WidthControlsHeight: e.SetSizeWithCurrentAnchors(true, e.rect().width / ratio); return;
    case AspectMode::HeightControlsWidth: e.SetSizeWithCurrentAnchors(false, e.rect().height * ratio); return;
    case AspectMode::FitInParent:
    case AspectMode::EnvelopeParent: {
        const Vec2 parent = e.parent() ? LayoutOf(*e.parent()).size : Vec2{};
        e.rt.anchorMin = {0, 0};
        e.rt.anchorMax = {1, 1};
        e.rt.anchoredPosition = {0, 0};
        // With the anchors stretched over the parent, sizeDelta is the difference from the
        // parent's size. For a 1000 × 500 parent and ratio 4, fitting gives y = 1000 / 4 - 500 =
        // -250, so 1000 × 250; enveloping gives x = 500 × 4 - 1000 = 1000, so 2000 × 500.
        Vec2 sizeDelta{0, 0};
        // Fit: the side that would overflow is shrunk; envelope: the side that would fall short grows.
        if ((parent.y * ratio < parent.x) != (aspectMode == AspectMode::FitInParent))
            sizeDelta.y = parent.x / ratio - parent.y;
        else
            sizeDelta.x = parent.y * ratio - parent.x;
        e.rt.sizeDelta = sizeDelta;
        return;
    }
    }
}

// Settings are copied one by one, so a new field must be added here or clones lose it.
std::unique_ptr<Component> AspectRatioFitter::Clone(const CloneMap&) const {
    auto copy = std::make_unique<AspectRatioFitter>();
    copy->enabled = enabled;
    copy->aspectMode = aspectMode;
    copy->aspectRatio = aspectRatio;
    return copy;
}

void ContentSizeFitter::LateUpdate() { Apply(); }

void ContentSizeFitter::Apply() {
    const Text* text = element().GetComponent<Text>();
    if (!text) return;
    // Width goes first, because the preferred height wraps at the width the element has by then.
    if (horizontalFit == FitMode::PreferredSize) element().SetSizeWithCurrentAnchors(false, text->preferredWidth());
    if (verticalFit == FitMode::PreferredSize) element().SetSizeWithCurrentAnchors(true, text->preferredHeight());
}

std::unique_ptr<Component> ContentSizeFitter::Clone(const CloneMap&) const {
    auto copy = std::make_unique<ContentSizeFitter>();
    copy->enabled = enabled;
    copy->horizontalFit = horizontalFit;
    copy->verticalFit = verticalFit;
    return copy;
}

} // namespace zeko
