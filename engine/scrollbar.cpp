/*
 * Keeps a value and a handle size, both from 0 to 1, and shows them through the handle's anchors.
 * Pointer presses and drags become a value in SetFromPointer and go through SetValue, as do values
 * set by code, so listeners hear of both alike.
 */
#include <algorithm>

#include "engine/element.h"
#include "engine/layout.h"
#include "engine/ui_scroll.h"

namespace zeko {

namespace {

bool IsVertical(Scrollbar::Direction d) { return d == Scrollbar::Direction::BottomToTop || d == Scrollbar::Direction::TopToBottom; }
bool IsReversed(Scrollbar::Direction d) { return d == Scrollbar::Direction::TopToBottom || d == Scrollbar::Direction::RightToLeft; }

} // namespace

// An unchanged value returns early, which also keeps a listener that writes the same value back
// from looping.
void Scrollbar::SetValue(float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    if (v == m_value) return;
    m_value = v;
    UpdateHandle();
    onValueChanged.Invoke(m_value);
}

void Scrollbar::SetSize(float s) {
    s = std::clamp(s, 0.0f, 1.0f);
    if (s == m_size) return;
    m_size = s;
    UpdateHandle();
}

void Scrollbar::UpdateHandle() {
    if (!handleRect) return;
    // The handle travels only the part it does not cover. Value 0.25 with size 0.2 moves it 0.2,
    // so it spans 0.2 to 0.4, or 0.6 to 0.8 when reversed.
    const float movement = m_value * (1 - m_size);
    Vec2 lo{0, 0}, hi{1, 1};
    float& a = IsVertical(direction) ? lo.y : lo.x;
    float& b = IsVertical(direction) ? hi.y : hi.x;
    if (IsReversed(direction)) {
        a = 1 - movement - m_size;
        b = 1 - movement;
    } else {
        // At the far end (value 0) the lower anchor is exactly 0, which list paging relies on.
        a = movement;
        b = movement + m_size;
    }
    handleRect->rt.anchorMin = lo;
    handleRect->rt.anchorMax = hi;
}

void Scrollbar::SetFromPointer(PointerEventData& e) {
    const Element* track = handleRect && handleRect->parent() ? handleRect->parent() : &element();
    const Rect area = LayoutOf(*track).ScreenBounds();
    const bool vertical = IsVertical(direction);
    const float length = vertical ? area.height : area.width;
    const float free = length * (1 - m_size);
    // A handle that fills the track has nowhere to go, and the division below would fail.
    if (free <= 0) return;
    // The handle's centre follows the pointer.
    const float along = (vertical ? e.position.y - area.y : e.position.x - area.x) - length * m_size / 2;
    // On a track of 200 with size 0.2, a pointer 100 along gives 80 of 160 free, so 0.5.
    float t = std::clamp(along / free, 0.0f, 1.0f);
    if (IsReversed(direction)) t = 1 - t;
    SetValue(t);
}

void Scrollbar::OnPointerDown(PointerEventData& e) { SetFromPointer(e); }
void Scrollbar::OnDrag(PointerEventData& e) { SetFromPointer(e); }

std::unique_ptr<Component> Scrollbar::Clone(const CloneMap& map) const {
    auto copy = std::make_unique<Scrollbar>();
    copy->enabled = enabled;
    copy->handleRect = handleRect ? map(handleRect) : nullptr;
    copy->direction = direction;
    copy->m_value = m_value;
    copy->m_size = m_size;
    return copy;
}

} // namespace zeko
