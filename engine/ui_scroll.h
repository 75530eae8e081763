#pragma once
// Scroll areas and their scrollbars.
#include <memory>
#include <optional>

#include "engine/behaviour.h"
#include "engine/listeners.h"
#include "engine/pointer.h"

namespace zeko {

class Element;
class Scrollbar;

// Scrolls a top-pivoted content inside a viewport by drag, with inertia and elastic overscroll.
// content.anchoredPosition.y is 0 at the top and grows as the user scrolls down. The viewport
// clips drawing and hits below it. In LateUpdate it glides, springs back, follows a scrollbar
// that was moved, updates its scrollbars when anything changed, and shows or hides them.
// Switching scrolling off is `enabled = false`: no drags, no movement, scrollbars left alone.
class ScrollRect : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler, public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };
    // AutoHide: the scrollbar is active only while the content is longer than the viewport;
    // Permanent: active while scrolling on its axis is on.
    enum class ScrollbarVisibility { Permanent, AutoHide };

    Element* content = nullptr;
    Element* viewport = nullptr;      // null: the scroll rect's own element
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1;      // wheel steps count this many times kWheelStep
    // Layout units a wheel step moves the content: about a line of a list's text.
    static constexpr float kWheelStep = 160;
    Scrollbar* horizontalScrollbar = nullptr;
    Scrollbar* verticalScrollbar = nullptr;
    ScrollbarVisibility horizontalScrollbarVisibility = ScrollbarVisibility::AutoHide;
    ScrollbarVisibility verticalScrollbarVisibility = ScrollbarVisibility::AutoHide;
    Listeners<Vec2> onValueChanged;   // normalizedPosition

    Vec2 velocity{};                  // layout units per second
    // (0..1, 0..1); y is 1 at the top, 0 at the bottom.
    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float v);
    bool dragging() const { return m_dragging; }
    void StopMovement() { velocity = {}; }
    // Moving: dragged, gliding by inertia or springing back.
    bool IsMoving() const;

    void OnBeginDrag(PointerEventData&) override;
    void OnDrag(PointerEventData&) override;
    void OnEndDrag(PointerEventData&) override;
    // Moves the content by the wheel steps, within its limits, and stops any glide.
    void OnScroll(PointerEventData&) override;
    void LateUpdate() override;
    bool InMotion() const override { return IsMoving(); }
    const char* Kind() const override { return "scrollRect"; }
    std::unique_ptr<Component> Clone(const CloneMap& map) const override;

protected:
    void OnAttach() override;

private:
    // In the space of the content's parent, where anchoredPosition moves the content 1:1: the
    // viewport's rectangle and the content's at anchoredPosition zero (grown to the viewport's
    // size when shorter, its pivot held in place). Per axis the content may rest between
    // anchoredPosition `limitA` (its min edge on the viewport's) and `limitB` (its max edge on
    // the viewport's); both are computed from these two rectangles alone, so a content that
    // sprang back onto a bound sits on it exactly.
    struct Geometry {
        Rect view;
        Rect rest;
        float LimitA(int axis) const;
        float LimitB(int axis) const;
        float Hidden(int axis) const { return LimitA(axis) - LimitB(axis); }
    };
    std::optional<Geometry> Measure() const;
    Vec2 Offset(const Geometry& g, Vec2 position) const;
    Vec2 Normalized(const Geometry& g) const;
    void SetAxisNormalized(int axis, float value);
    void SetContentPosition(Vec2 position);
    std::optional<Vec2> PointerInParentSpace(Vec2 screen) const;
    void FollowMovedScrollbars();
    void UpdateScrollbars(const Geometry& g, Vec2 offset);
    void UpdateScrollbarVisibility(const Geometry& g);

    bool m_dragging = false;
    Vec2 m_pointerStart{}, m_contentStart{};
    Vec2 m_prevPosition{};
    std::optional<Rect> m_prevView, m_prevRest;
    // The scrollbar values this scroll rect last set; a different value means someone moved the bar.
    float m_seenHorizontalValue = -1, m_seenVerticalValue = -1;
    // A copy's scrollbars, found once the whole copy exists: the element and which scrollbar on it.
    struct PendingBar {
        Element* element = nullptr;
        int index = 0;
    };
    PendingBar m_pendingHorizontal, m_pendingVertical;
};

// Value 1 at the top, 0 at the bottom. Hides itself (inactive) while the content fits.
class Scrollbar : public Behaviour, public IDragHandler, public IPointerDownHandler {
public:
    enum class Direction { BottomToTop, TopToBottom, LeftToRight, RightToLeft };

    Element* handleRect = nullptr;
    Direction direction = Direction::BottomToTop;
    Listeners<float> onValueChanged;

    float value() const { return m_value; }
    void SetValue(float v);
    float size() const { return m_size; }
    void SetSize(float s);

    void OnPointerDown(PointerEventData&) override;
    void OnDrag(PointerEventData&) override;
    const char* Kind() const override { return "scrollbar"; }
    std::unique_ptr<Component> Clone(const CloneMap& map) const override;

private:
    // Recomputes the handle's anchors; only when value or size change, so anchors written by code stay.
    void UpdateHandle();
    void SetFromPointer(PointerEventData& e);
    float m_value = 1;
    float m_size = 1;
};

} // namespace zeko
