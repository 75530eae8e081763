/*
 * Moves a content element inside a viewport by drag, wheel, glide, spring or scrollbar, and keeps
 * scrollbars and listeners in step with it. Measure puts the viewport and the content's resting
 * box into the space of the content's parent, so that on each axis the allowed anchoredPosition
 * runs from LimitB to LimitA. Drag and wheel events write the position at once; LateUpdate first
 * takes over moved scrollbars, then springs or glides, and last reports changes. The velocity is
 * shared: LateUpdate builds it up during a drag and lets it run on after release.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/element.h"
#include "engine/layout.h"
#include "engine/scene.h"
#include "engine/ui_scroll.h"

namespace zeko {

namespace {

// A spring closer than this to its bound (layout units) ends on it, rather than creeping
// towards it for ever.
constexpr float kSnap = 0.01f;

float& At(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float MinOf(const Rect& r, int axis) { return axis == 0 ? r.x : r.y; }
float MaxOf(const Rect& r, int axis) { return axis == 0 ? r.x + r.width : r.y + r.height; }
float SizeOf(const Rect& r, int axis) { return axis == 0 ? r.width : r.height; }

// Axis-aligned box around the element's four corners in the target space; a rotated element gets
// the larger box that encloses it.
Rect BoundsIn(const ElementLayout& layout, const WorldTransform& toSpace) {
    const Rect local = layout.Local();
    // The box starts inside out, so the first corner sets all four edges.
    float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    for (float x : {local.x, local.x + local.width})
        for (float y : {local.y, local.y + local.height}) {
            const Vec3 p = toSpace.Point(layout.world.Point({x, y, 0}));
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Critically damped spring towards target, as scene engines' SmoothDamp.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // Approximates e to the power -x by a fraction that is above 0 and at most 1 for x from 0 up,
    // however long the frame.
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // True when the step went past the target: on the way from 0 to 10, an output of 10.2 becomes
    // 10 and the velocity ends.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = 0;
    }
    return output;
}

// How far an elastic drag moves past the edge for a pointer movement of `over`.
float RubberDelta(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    // Grows ever more slowly and stays below viewSize: with a view of 100, a pointer 100 past the
    // edge moves the content about 35.5 past it. The sign follows `over`.
    return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}

} // namespace

// Finishes what Clone left open: finds each copied scrollbar by its place among the Scrollbar
// components of its element. The pending entries are then cleared, so a later attach does not
// overwrite bars set since.
void ScrollRect::OnAttach() {
    auto resolve = [](PendingBar& pending) -> Scrollbar* {
        if (!pending.element) return nullptr;
        int seen = 0;
        for (const auto& c : pending.element->components())
            if (auto* bar = dynamic_cast<Scrollbar*>(c.get()); bar && seen++ == pending.index) return bar;
        return nullptr;
    };
    if (m_pendingHorizontal.element) horizontalScrollbar = resolve(m_pendingHorizontal);
    if (m_pendingVertical.element) verticalScrollbar = resolve(m_pendingVertical);
    m_pendingHorizontal = m_pendingVertical = {};
}

// LimitA is the position at which the min edges meet, LimitB the one for the max edges. With a
// view of 0 to 100 and a rest box of 0 to 300 they are 0 and -200.
float ScrollRect::Geometry::LimitA(int axis) const { return MinOf(view, axis) - MinOf(rest, axis); }
float ScrollRect::Geometry::LimitB(int axis) const { return MaxOf(view, axis) - MaxOf(rest, axis); }

// Empty when there is no content, the content has no parent, or the parent's transform cannot be
// inverted. Callers touch content only after a result, which also proves that it is set.
std::optional<ScrollRect::Geometry> ScrollRect::Measure() const {
    if (!content || !content->parent()) return std::nullopt;
    const ElementLayout parent = LayoutOf(*content->parent());
    const auto toParent = parent.world.Inverse();
    if (!toParent) return std::nullopt;
    const Element& view = viewport ? *viewport : element();
    Geometry g;
    g.view = BoundsIn(&view == content->parent() ? parent : LayoutOf(view), *toParent);
    // Laid out as if at position 0, so the limits are anchoredPosition values and do not shift
    // while the content scrolls.
    RectTransform atRest = content->rt;
    atRest.anchoredPosition = {0, 0};
    g.rest = BoundsIn(ChildLayout(parent, atRest), *toParent);
    const Vec2 pivot = content->rt.pivot;
    for (int axis = 0; axis < 2; ++axis) {
        // Content smaller than the view is widened to the view's size, which makes both limits
        // equal and keeps LimitB from exceeding LimitA, as the clamps need. The pivot decides
        // where it rests: with a view of 100, content of 40 and pivot 1, the min edge moves down
        // 60 and the max edge stays.
        const float excess = SizeOf(g.view, axis) - SizeOf(g.rest, axis);
        if (excess <= 0) continue;
        float& min = axis == 0 ? g.rest.x : g.rest.y;
        float& size = axis == 0 ? g.rest.width : g.rest.height;
        min -= excess * At(pivot, axis);
        size += excess;
    }
    return g;
}

// The correction that brings a position back into its limits, zero when it is inside. At 30 with
// limits -200 to 0 it is -30. Axes that are switched off get no correction.
Vec2 ScrollRect::Offset(const Geometry& g, Vec2 position) const {
    Vec2 offset{};
    if (movementType == MovementType::Unrestricted) return offset;
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? horizontal : vertical)) continue;
        const float p = At(position, axis);
        At(offset, axis) = std::clamp(p, g.LimitB(axis), g.LimitA(axis)) - p;
    }
    return offset;
}

Vec2 ScrollRect::Normalized(const Geometry& g) const {
    Vec2 out;
    const Vec2 position = content->rt.anchoredPosition;
    for (int axis = 0; axis < 2; ++axis) {
        // How far the content's min edge lies below the viewport's, over the length that can scroll.
        const float below = g.LimitA(axis) - At(position, axis);
        const float hidden = g.Hidden(axis);
        // With 200 hidden and LimitA at 0, position -50 gives 0.25. Past the edges the result
        // leaves 0 to 1. When nothing is hidden the division is avoided and the answer is one end
        // or the other.
        At(out, axis) = hidden > 0 ? below / hidden : (below > 0 ? 1.0f : 0.0f);
    }
    return out;
}

Vec2 ScrollRect::normalizedPosition() const {
    const auto g = Measure();
    return g ? Normalized(*g) : Vec2{};
}

// Writes only the position; scrollbars and listeners learn of it when LateUpdate compares it with
// the last one.
void ScrollRect::SetAxisNormalized(int axis, float value) {
    const auto g = Measure();
    if (!g) return;
    // For 1 the limit is taken directly, so rounding in the product cannot leave the content just
    // short of the end.
    const float target = value == 1 ? g->LimitB(axis) : g->LimitA(axis) - value * g->Hidden(axis);
    float& position = At(content->rt.anchoredPosition, axis);
    // A difference this small counts as already there and leaves a running glide alone.
    if (std::fabs(target - position) <= 0.01f) return;
    position = target;
    At(velocity, axis) = 0;
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    SetAxisNormalized(0, p.x);
    SetAxisNormalized(1, p.y);
}

void ScrollRect::SetVerticalNormalizedPosition(float v) { SetAxisNormalized(1, v); }

// Keeps the old coordinate on an axis that does not scroll. Content must be set.
void ScrollRect::SetContentPosition(Vec2 position) {
    if (!horizontal) position.x = content->rt.anchoredPosition.x;
    if (!vertical) position.y = content->rt.anchoredPosition.y;
    content->rt.anchoredPosition = position;
}

// Drags are measured in the parent's units, the same as anchoredPosition, so the content follows
// the finger at any canvas scale.
std::optional<Vec2> ScrollRect::PointerInParentSpace(Vec2 screen) const {
    if (!content || !content->parent()) return std::nullopt;
    const auto toParent = LayoutOf(*content->parent()).world.Inverse();
    if (!toParent) return std::nullopt;
    const Vec3 p = toParent->Point({screen.x, screen.y, 0});
    return Vec2{p.x, p.y};
}

bool ScrollRect::IsMoving() const {
    if (m_dragging) return true;
    if (velocity != Vec2{}) return true;
    const auto g = Measure();
    return g && Offset(*g, content->rt.anchoredPosition) != Vec2{};
}

// If the pointer cannot be converted, m_dragging stays unset and OnDrag ignores the moves that
// follow.
void ScrollRect::OnBeginDrag(PointerEventData& e) {
    const auto start = PointerInParentSpace(e.position);
    if (!start) return;
    m_pointerStart = *start;
    m_contentStart = content->rt.anchoredPosition;
    m_dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!m_dragging) return;
    const auto pointer = PointerInParentSpace(e.position);
    const auto g = Measure();
    if (!pointer || !g) return;
    // Worked out from the start of the drag rather than from the last move, so rubber-band damping
    // does not build up from event to event.
    Vec2 position = m_contentStart + (*pointer - m_pointerStart);
    const Vec2 offset = Offset(*g, position);
    // Now on the bound if it was outside. Elastic movement then goes back out by the damped
    // distance: 100 past the edge of a view of 100 ends about 35.5 past it.
    position += offset;
    if (movementType == MovementType::Elastic) {
        for (int axis = 0; axis < 2; ++axis)
            if (At(offset, axis) != 0) At(position, axis) -= RubberDelta(At(offset, axis), SizeOf(g->view, axis));
    }
    SetContentPosition(position);
}

// The velocity stays, so with inertia the next LateUpdate carries the content on.
void ScrollRect::OnEndDrag(PointerEventData&) { m_dragging = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
    const auto g = Measure();
    if (m_dragging || !g) return;
    // Wheel steps as the content should move: a step away from the user shows what lies above,
    // so the content goes down; a step to the right shows what lies further right.
    Vec2 move{-e.scrollDelta.x, -e.scrollDelta.y};
    // A list that scrolls one way only takes the other wheel axis as its own: the usual wheel
    // turns a sideways strip, a sideways swipe on a touchpad scrolls a list.
    if (vertical && !horizontal && std::fabs(e.scrollDelta.x) > std::fabs(e.scrollDelta.y)) move.y = e.scrollDelta.x;
    if (horizontal && !vertical && std::fabs(e.scrollDelta.y) > std::fabs(e.scrollDelta.x)) move.x = e.scrollDelta.y;
    Vec2 position = content->rt.anchoredPosition + move * (kWheelStep * scrollSensitivity);
    // Clamped also for elastic movement: a wheel has no finger to spring back from.
    position += Offset(*g, position);
    SetContentPosition(position);
    // Ends a running glide, which would otherwise add to the wheel's step.
    velocity = {};
}

// A bar whose value differs from the one UpdateScrollbars last stored was moved by someone else,
// so the content follows it. A negative stored value is skipped; UpdateScrollbars stores values
// from 0 to 1.
void ScrollRect::FollowMovedScrollbars() {
    if (horizontalScrollbar && horizontalScrollbar->value() != m_seenHorizontalValue && m_seenHorizontalValue >= 0)
        SetAxisNormalized(0, horizontalScrollbar->value());
    if (verticalScrollbar && verticalScrollbar->value() != m_seenVerticalValue && m_seenVerticalValue >= 0)
        SetAxisNormalized(1, verticalScrollbar->value());
}

void ScrollRect::LateUpdate() {
    // Must come before UpdateScrollbars, which would overwrite the value the user gave the bar.
    FollowMovedScrollbars();
    const auto g = Measure();
    if (!g) return;
    const float dt = scene().deltaTime();
    const Vec2 offset = Offset(*g, content->rt.anchoredPosition);
    // The finger's speed is divided by dt, so a frame without time moves nothing, but still
    // refreshes the scrollbars.
    if (dt > 0) {
        if (!m_dragging && (offset != Vec2{} || velocity != Vec2{})) {
            Vec2 position = content->rt.anchoredPosition;
            for (int axis = 0; axis < 2; ++axis) {
                float& v = At(velocity, axis);
                if (movementType == MovementType::Elastic && At(offset, axis) != 0) {
                    const float current = At(position, axis);
                    const float bound = current + At(offset, axis);
                    float next = SmoothDamp(current, bound, v, elasticity, dt);
                    // The last hair of the spring lands on the bound itself.
                    if (std::fabs(bound - next) < kSnap) {
                        // Clamping gives the limit itself, where current plus offset could be off
                        // by rounding; the next Offset is then zero and IsMoving can turn false.
                        next = std::clamp(current, g->LimitB(axis), g->LimitA(axis));
                        v = 0;
                    }
                    At(position, axis) = next;
                    if (std::fabs(v) < 1) v = 0;
                } else if (inertia) {
                    // The rate is the share of velocity left after one second, whatever the frame
                    // rate: at 0.25, 1000 falls to 500 after half a second and to 250 after a
                    // whole one.
                    v *= std::pow(decelerationRate, dt);
                    if (std::fabs(v) < 1) v = 0;
                    At(position, axis) += v * dt;
                } else {
                    v = 0;
                }
            }
            // A glide stops at the edge here, since only elastic movement may pass it.
            if (movementType == MovementType::Clamped) position += Offset(*g, position);
            SetContentPosition(position);
        }
        if (m_dragging && inertia) {
            const Vec2 now = (content->rt.anchoredPosition - m_prevPosition) / dt;
            // Blends towards the finger's speed, so one jerky frame counts for little. With dt
            // 0.02 the weight is 0.2: from rest, a move of 10 units is 500 a second and gives 100.
            // A finger held still draws the velocity back down.
            const float t = std::min(1.0f, dt * 10);
            velocity = velocity + (now - velocity) * t;
        }
    }
    // The unset m_prevView makes the first measured frame count as a change. m_prevRest is set
    // together with it, so it is read only when present.
    const bool changed = !m_prevView || *m_prevView != g->view || *m_prevRest != g->rest ||
                         content->rt.anchoredPosition != m_prevPosition;
    if (changed) {
        // Bars come before the event, so listeners find them up to date.
        UpdateScrollbars(*g, offset);
        onValueChanged.Invoke(Normalized(*g));
        m_prevView = g->view;
        m_prevRest = g->rest;
        m_prevPosition = content->rt.anchoredPosition;
    }
    UpdateScrollbarVisibility(*g);
}

void ScrollRect::UpdateScrollbars(const Geometry& g, Vec2 offset) {
    const Vec2 normalized = Normalized(g);
    auto update = [&](Scrollbar* bar, int axis, float& seen) {
        if (!bar) return;
        const float length = SizeOf(g.rest, axis);
        // The handle shows the visible share and shrinks past an edge: a view of 100 over 300
        // gives a third, and 40 past the edge gives 0.2.
        bar->SetSize(length > 0 ? std::clamp((SizeOf(g.view, axis) - std::fabs(At(offset, axis))) / length, 0.0f, 1.0f) : 1.0f);
        bar->SetValue(At(normalized, axis));
        // Read back because the bar clamps: 1.1 is kept as 1, and remembering 1.1 would look like
        // a bar moved by the user.
        seen = bar->value();
    };
    update(horizontalScrollbar, 0, m_seenHorizontalValue);
    update(verticalScrollbar, 1, m_seenVerticalValue);
}

void ScrollRect::UpdateScrollbarVisibility(const Geometry& g) {
    auto show = [&](Scrollbar* bar, int axis, bool axisOn, ScrollbarVisibility mode) {
        if (!bar) return;
        // The margin keeps rounding in the measured sizes from showing a bar for content that just
        // fits.
        const bool needed = mode == ScrollbarVisibility::Permanent ? axisOn : SizeOf(g.rest, axis) > SizeOf(g.view, axis) + 0.01f;
        if (bar->element().activeSelf() != needed) bar->element().SetActive(needed);
    };
    show(horizontalScrollbar, 0, horizontal, horizontalScrollbarVisibility);
    show(verticalScrollbar, 1, vertical, verticalScrollbarVisibility);
}

// Copies the settings only; velocity, drag state and listeners start fresh.
std::unique_ptr<Component> ScrollRect::Clone(const CloneMap& map) const {
    auto copy = std::make_unique<ScrollRect>();
    copy->enabled = enabled;
    copy->content = content ? map(content) : nullptr;
    copy->viewport = viewport ? map(viewport) : nullptr;
    copy->horizontal = horizontal;
    copy->vertical = vertical;
    copy->movementType = movementType;
    copy->elasticity = elasticity;
    copy->inertia = inertia;
    copy->decelerationRate = decelerationRate;
    copy->scrollSensitivity = scrollSensitivity;
    copy->horizontalScrollbarVisibility = horizontalScrollbarVisibility;
    copy->verticalScrollbarVisibility = verticalScrollbarVisibility;
    // Scrollbars inside the copy are found once it is complete; others stay shared.
    auto remapBar = [&map](Scrollbar* bar, Scrollbar*& out, PendingBar& pending) {
        if (!bar) return;
        Element* from = &bar->element();
        Element* to = map(from);
        if (to == from) {
            out = bar;
            return;
        }
        // Counts the scrollbars before this one, so the second on an element gets index 1, the
        // place OnAttach looks for.
        int index = 0;
        for (const auto& c : from->components()) {
            if (c.get() == bar) break;
            if (dynamic_cast<Scrollbar*>(c.get())) ++index;
        }
        pending = {to, index};
    };
    remapBar(horizontalScrollbar, copy->horizontalScrollbar, copy->m_pendingHorizontal);
    remapBar(verticalScrollbar, copy->verticalScrollbar, copy->m_pendingVertical);
    return copy;
}

} // namespace zeko
