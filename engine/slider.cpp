/*
 * Holds a value between two bounds and shows it by anchoring the fill and the handle at its share
 * of the range. Pointer input is turned into a value along the track and takes the same path as
 * SetValue, which tells listeners only about real changes.
 */
#include <algorithm>

#include "engine/element.h"
#include "engine/layout.h"
#include "engine/ui_controls.h"

namespace zeko {

float Slider::normalizedValue() const {
    // An empty range would divide by zero. A reversed one works: from 10 to 0, value 4 gives 0.6.
    if (maxValue == minValue) return 0;
    return std::clamp((m_value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetValue(float v) {
    const float before = m_value;
    SetValueWithoutNotify(v);
    // Compared after clamping, so asking for 12 when already at a maximum of 10 tells nobody.
    if (m_value != before) onValueChanged.Invoke(m_value);
}

void Slider::SetValueWithoutNotify(float v) {
    // The bounds are sorted because clamp needs them in order, even for a reversed range.
    m_value = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    if (fillRect) {
        fillRect->rt.anchorMin = {0, 0};
        fillRect->rt.anchorMax = {t, 1};
    }
    if (handleRect) {
        handleRect->rt.anchorMin = {t, 0};
        handleRect->rt.anchorMax = {t, 1};
    }
}

void Slider::SetFromPointer(PointerEventData& e) {
    // Blocks the pointer only; code can still set the value.
    if (!interactable) return;
    // The track is the area the handle (or the fill) moves in.
    const Element* track = handleRect && handleRect->parent() ? handleRect->parent()
                           : fillRect && fillRect->parent()   ? fillRect->parent()
                                                              : &element();
    const Rect area = LayoutOf(*track).ScreenBounds();
    if (area.width <= 0) return;
    const float t = std::clamp((e.position.x - area.x) / area.width, 0.0f, 1.0f);
    // Halfway along a range of 20 to 40 gives 30.
    SetValue(minValue + t * (maxValue - minValue));
}

void Slider::OnPointerDown(PointerEventData& e) { SetFromPointer(e); }
void Slider::OnDrag(PointerEventData& e) { SetFromPointer(e); }
// Nothing to finish on release; the value follows the pointer while it is down.
void Slider::OnPointerUp(PointerEventData&) {}

std::unique_ptr<Component> Slider::Clone(const CloneMap& map) const {
    auto copy = std::make_unique<Slider>();
    copy->enabled = enabled;
    copy->fillRect = fillRect ? map(fillRect) : nullptr;
    copy->handleRect = handleRect ? map(handleRect) : nullptr;
    copy->minValue = minValue;
    copy->maxValue = maxValue;
    copy->interactable = interactable;
    copy->m_value = m_value;
    return copy;
}

} // namespace zeko
