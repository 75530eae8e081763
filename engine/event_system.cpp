/*
 * Turns queued pointer input into handler calls on scene elements, then passes typed text to the
 * focused field. Each queued event updates its pointer's state, hit-tests the tree, climbs from
 * the hit to the nearest element handling the event, and calls the matching components there.
 * Targets chosen on a press stay with the pointer until the release, so later events reach them
 * wherever the pointer is. Handlers may change the tree while they run; Forget therefore has to be
 * called while a leaving subtree still exists, so that stored pointers are cleared before they
 * dangle.
 */
#include "engine/event_system.h"

#include <exception>
#include <string>

#include "engine/element.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/tree_walk.h"
#include "engine/ui_controls.h"
#include "engine/ui_graphics.h"

namespace zeko {

namespace {

// The element itself counts as part of its subtree. A null e gives false, which lets callers pass
// unset targets without a check.
bool IsInSubtree(const Element* e, const Element& subtree) {
    for (; e; e = e->parent())
        if (e == &subtree) return true;
    return false;
}

// Whether the element catches pointer hits: an enabled raycast-target graphic does; so does a
// pointer handler on an element without a picture that opts out (raycastTarget false).
bool CatchesHits(const Element& e) {
    // The trait bits rule out plain elements before any dynamic_cast is paid for.
    if (!e.Has(Element::kGraphic) && !e.Has(Element::kPointerHandler)) return false;
    bool handler = false;
    bool optedOut = false;
    for (const auto& c : e.components()) {
        // A disabled component neither catches hits nor opts out, so a disabled Image leaves a
        // handler beside it hittable.
        if (!c->enabled) continue;
        if (auto* image = dynamic_cast<const Image*>(c.get())) {
            if (image->raycastTarget) return true;
            optedOut = true;
        } else if (auto* raw = dynamic_cast<const RawImage*>(c.get())) {
            if (raw->raycastTarget) return true;
            optedOut = true;
        } else if (auto* text = dynamic_cast<const Text*>(c.get())) {
            if (text->raycastTarget) return true;
        } else if (auto* ph = dynamic_cast<const PointerHandler*>(c.get())) {
            // A PointerHandler counts by its functions: with all five empty it does not make the
            // element catch hits.
            handler = handler || ph->onDown || ph->onUp || ph->onBeginDrag || ph->onDrag || ph->onEndDrag;
        } else if (dynamic_cast<const IPointerDownHandler*>(c.get()) || dynamic_cast<const IPointerUpHandler*>(c.get()) ||
                   dynamic_cast<const IPointerClickHandler*>(c.get()) || dynamic_cast<const IDragHandler*>(c.get()) ||
                   dynamic_cast<const IBeginDragHandler*>(c.get()) || dynamic_cast<const IEndDragHandler*>(c.get()) ||
                   dynamic_cast<const IPointerEnterHandler*>(c.get()) || dynamic_cast<const IPointerExitHandler*>(c.get()) ||
                   dynamic_cast<const IScrollHandler*>(c.get())) {
            handler = true;
        }
    }
    // Image and RawImage can opt out, Text cannot. A click handler beside an Image with
    // raycastTarget off gives false; beside a Text with it off, true.
    return handler && !optedOut;
}

// Collects the hit during a tree walk. A later match replaces an earlier one, so the last matching
// element visited wins, and the result depends on the walk's order.
struct HitVisitor {
    Vec2 point;
    Element* best = nullptr;

    bool Visit(Element& e, const ElementLayout& layout, const std::optional<Rect>& clip) {
        // Nothing below a viewport that does not hold the point can be hit.
        if (clip && !clip->Contains(point)) return false;
        if (CatchesHits(e) && layout.ScreenBounds().Contains(point)) best = &e;
        return true;
    }
    void EnterClip(Element&, Rect) {}
    void LeaveClip() {}
    void Leave(Element&) {}
};

} // namespace

Element* EventSystem::HitTest(Vec2 screenPixels) const {
    HitVisitor visitor{screenPixels};
    VisibleTreeWalk<HitVisitor>(visitor).Run(m_scene.root());
    return visitor.best;
}

// Whether at least one enabled component would receive this kind. It has to agree with the
// conditions in Send, since Nearest picks targets by it.
bool EventSystem::Handles(const Element& e, Kind kind) {
    if (!e.Has(Element::kPointerHandler)) return false;
    for (const auto& c : e.components()) {
        if (!c->enabled) continue;
        if (auto* ph = dynamic_cast<const PointerHandler*>(c.get())) {
            // An empty function is no handler of its kind.
            switch (kind) {
            case Kind::Down: if (ph->onDown) return true; break;
            case Kind::Up: if (ph->onUp) return true; break;
            case Kind::BeginDrag: if (ph->onBeginDrag) return true; break;
            case Kind::Drag: if (ph->onDrag) return true; break;
            case Kind::EndDrag: if (ph->onEndDrag) return true; break;
            default: break;
            }
            // A PointerHandler is judged by its functions alone; testing its interfaces below
            // would count empty functions as handlers.
            continue;
        }
        const Component* p = c.get();
        switch (kind) {
        case Kind::Down: if (dynamic_cast<const IPointerDownHandler*>(p)) return true; break;
        case Kind::Up: if (dynamic_cast<const IPointerUpHandler*>(p)) return true; break;
        case Kind::Enter: if (dynamic_cast<const IPointerEnterHandler*>(p)) return true; break;
        case Kind::Exit: if (dynamic_cast<const IPointerExitHandler*>(p)) return true; break;
        case Kind::Click: if (dynamic_cast<const IPointerClickHandler*>(p)) return true; break;
        case Kind::BeginDrag: if (dynamic_cast<const IBeginDragHandler*>(p)) return true; break;
        case Kind::Drag: if (dynamic_cast<const IDragHandler*>(p)) return true; break;
        case Kind::EndDrag: if (dynamic_cast<const IEndDragHandler*>(p)) return true; break;
        case Kind::Scroll: if (dynamic_cast<const IScrollHandler*>(p)) return true; break;
        }
    }
    return false;
}

// The hit element itself is tried first, then its ancestors. A null hit, or a path without a
// handler, gives null.
Element* EventSystem::Nearest(Element* hit, Kind kind) {
    for (Element* e = hit; e; e = e->parent())
        if (Handles(*e, kind)) return e;
    return nullptr;
}

void EventSystem::Send(Element* target, Kind kind, PointerEventData& data) {
    // Checked again at sending time, because an earlier handler may have deactivated the target or
    // disabled its components since it was chosen.
    if (!target || !target->activeInHierarchy() || !Handles(*target, kind)) return;
    // Forget compares this element with the leaving subtree and raises m_dispatchingGone, which
    // the loop tests before it touches target again.
    m_dispatching = target;
    m_dispatchingGone = false;
    // By index: a handler may add components; it may also destroy the element, which ends the loop.
    for (size_t i = 0; !m_dispatchingGone && i < target->components().size(); ++i) {
        Component* c = target->components()[i].get();
        if (!c->enabled) continue;
        try {
            auto* ph = dynamic_cast<PointerHandler*>(c);
            switch (kind) {
            // The element may have been accepted because of another component, so an empty
            // function is skipped here as well.
            case Kind::Down: if (auto* h = dynamic_cast<IPointerDownHandler*>(c); h && (!ph || ph->onDown)) h->OnPointerDown(data); break;
            case Kind::Up: if (auto* h = dynamic_cast<IPointerUpHandler*>(c); h && (!ph || ph->onUp)) h->OnPointerUp(data); break;
            case Kind::Enter: if (auto* h = dynamic_cast<IPointerEnterHandler*>(c)) h->OnPointerEnter(data); break;
            case Kind::Exit: if (auto* h = dynamic_cast<IPointerExitHandler*>(c)) h->OnPointerExit(data); break;
            case Kind::Click: if (auto* h = dynamic_cast<IPointerClickHandler*>(c)) h->OnPointerClick(data); break;
            case Kind::BeginDrag: if (auto* h = dynamic_cast<IBeginDragHandler*>(c); h && (!ph || ph->onBeginDrag)) h->OnBeginDrag(data); break;
            case Kind::Drag: if (auto* h = dynamic_cast<IDragHandler*>(c); h && (!ph || ph->onDrag)) h->OnDrag(data); break;
            case Kind::EndDrag: if (auto* h = dynamic_cast<IEndDragHandler*>(c); h && (!ph || ph->onEndDrag)) h->OnEndDrag(data); break;
            case Kind::Scroll: if (auto* h = dynamic_cast<IScrollHandler*>(c)) h->OnScroll(data); break;
            }
        } catch (const std::exception& e) {
            // A throwing handler is logged and the loop goes on, so one failure does not keep the
            // event from the other components.
            LogError(target->Path() + ": pointer handler failed: " + e.what());
        } catch (...) {
            LogError(target->Path() + ": pointer handler failed");
        }
    }
    m_dispatching = nullptr;
}

void EventSystem::Track(Pointer& p, Vec2 position) {
    // The first event of a pointer has no earlier position and gets a zero delta. After that,
    // going from (10, 10) to (14, 7) gives (4, -3).
    p.data.delta = p.hasPosition ? position - p.data.position : Vec2{};
    p.data.position = position;
    p.hasPosition = true;
}

// An element with just an exit handler qualifies too; it must become the hovered one to be told
// when the pointer leaves.
Element* EventSystem::HoverTarget(Element* hit) {
    for (Element* e = hit; e; e = e->parent())
        if (Handles(*e, Kind::Enter) || Handles(*e, Kind::Exit)) return e;
    return nullptr;
}

// Handlers may destroy elements; targets are kept in the pointer, which Forget clears, and
// never read from locals once an event has been sent.
void EventSystem::Hover(Pointer& p, Element* target) {
    if (target == p.hovered) return;
    Element* old = p.hovered;
    // Stored before the exit event goes out: if that handler destroys the new target, Forget nulls
    // p.hovered and the enter event below goes nowhere.
    p.hovered = target;
    Send(old, Kind::Exit, p.data);
    Send(p.hovered, Kind::Enter, p.data);
}

void EventSystem::Down(Pointer& p, const PointerInput& in) {
    Track(p, in.position);
    Element* hit = HitTest(in.position);
    p.pressed = true;
    p.dragging = false;
    p.clickEligible = true;
    p.data.pressPosition = in.position;
    p.data.dragging = false;
    // All targets of the press are settled before the first event is sent, so handlers that change
    // the tree cannot redirect it, and Forget can clear those that leave.
    p.downTarget = Nearest(hit, Kind::Down);
    p.upTarget = Nearest(hit, Kind::Up);
    p.clickTarget = Nearest(hit, Kind::Click);
    p.dragTarget = Nearest(hit, Kind::Drag);
    p.data.pointerPress = p.downTarget ? p.downTarget : p.clickTarget;
    Hover(p, HoverTarget(hit));
    // A press keeps the focus if its click target lies in the field's subtree. With no click
    // target the focus is dropped as well. This precedes the down event, so a down handler can
    // still set a new focus.
    if (m_focused && !IsInSubtree(p.clickTarget, m_focused->element())) SetFocus(nullptr);
    Send(p.downTarget, Kind::Down, p.data);
    if (in.beginDragNow) BeginDrag(p);
}

void EventSystem::BeginDrag(Pointer& p) {
    // Without a drag target no drag begins, and the press stays eligible for a click however far
    // the pointer moves.
    if (!p.pressed || p.dragging || !p.dragTarget) return;
    p.dragging = true;
    p.data.dragging = true;
    p.clickEligible = false;
    // A press on something other than the dragged element ends here, as the drag takes over.
    if (p.upTarget && p.upTarget != p.dragTarget) {
        // The target is cleared as it is sent, so the release does not deliver a second up event.
        // An up target that is also the drag target keeps its up event for the release.
        Send(std::exchange(p.upTarget, nullptr), Kind::Up, p.data);
    }
    Send(p.dragTarget, Kind::BeginDrag, p.data);
}

void EventSystem::Move(Pointer& p, const PointerInput& in) {
    Track(p, in.position);
    Hover(p, HoverTarget(HitTest(in.position)));
    if (!p.pressed) return;
    // The distance is measured from the press position, not from the last move. With a threshold
    // of 10, a press at x = 0 followed by moves to 6 and then 10 begins the drag on the second
    // move, though that step is just 4.
    if (!p.dragging && (in.beginDragNow || Distance(in.position, p.data.pressPosition) >= dragThreshold)) BeginDrag(p);
    // Read anew because the handlers run by BeginDrag may have destroyed the drag target, which
    // resets dragging. Otherwise the move that begins a drag also delivers its first drag event.
    if (p.dragging) Send(p.dragTarget, Kind::Drag, p.data);
}

void EventSystem::Up(Pointer& p, const PointerInput& in) {
    // A release without a press is ignored entirely; not even the position is recorded.
    if (!p.pressed) return;
    Track(p, in.position);
    // Compared, never dereferenced, after the up event has run.
    const Element* releasedOn = Nearest(HitTest(in.position), Kind::Click);
    Send(p.upTarget, Kind::Up, p.data);
    // The release must lead to the same click handler as the press, though it may be over a
    // different child of it. A click target destroyed by the up event is null by now, so no click
    // is sent.
    if (p.clickEligible && p.clickTarget && releasedOn == p.clickTarget) Send(p.clickTarget, Kind::Click, p.data);
    if (p.dragging) Send(p.dragTarget, Kind::EndDrag, p.data);
    p.pressed = false;
    p.dragging = false;
    p.data.dragging = false;
    p.data.pointerPress = nullptr;
    p.downTarget = p.upTarget = p.clickTarget = p.dragTarget = nullptr;
    // Tested again, since the handlers above may have moved, hidden or destroyed what was under
    // the pointer.
    Hover(p, HoverTarget(HitTest(in.position)));
}

// A wheel goes to the nearest scroll handler under the pointer; it neither presses nor drags.
void EventSystem::Scroll(Pointer& p, const PointerInput& in) {
    Track(p, in.position);
    Element* target = Nearest(HitTest(in.position), Kind::Scroll);
    p.data.scrollDelta = in.scrollDelta;
    Send(target, Kind::Scroll, p.data);
    // Reset so that later events of this pointer do not carry an old wheel movement.
    p.data.scrollDelta = {};
}

void EventSystem::Process(Input& input) {
    // Handlers may queue further input; it waits for the next frame.
    auto queue = std::move(input.pointerQueue);
    // Emptied before dispatch, as clearing it afterwards would lose input queued by handlers.
    input.pointerQueue.clear();
    for (const PointerInput& in : queue) {
        // Creates the state on a pointer's first event. The entry stays between frames, which is
        // how a press and its release in different frames belong together.
        Pointer& p = m_pointers[in.pointerId];
        p.data.pointerId = in.pointerId;
        switch (in.action) {
        case PointerAction::Down: Down(p, in); break;
        case PointerAction::Move: Move(p, in); break;
        case PointerAction::Up: Up(p, in); break;
        case PointerAction::Scroll: Scroll(p, in); break;
        }
    }
    // Runs after the pointer events, so text goes to the field that this frame's presses left
    // focused.
    if (m_focused) {
        InputField* field = m_focused;
        if (!input.typedText.empty()) field->TypeText(input.typedText);
        // Each backspace may run code that moves the focus or destroys the field; comparing with
        // m_focused first avoids touching a field that Forget has dropped.
        for (int i = 0; i < input.backspaces && m_focused == field; ++i) field->Backspace();
        if (input.submit && m_focused == field) field->Unfocus();
    }
    // Cleared even when no field has the focus, so such text is discarded instead of reaching the
    // next focused field.
    input.typedText.clear();
    input.backspaces = 0;
    input.submit = false;
}

void EventSystem::SetFocus(InputField* field) {
    if (m_focused == field) return;
    InputField* previous = m_focused;
    // Switched before Unfocus, so whatever that call triggers already sees the new focus. A
    // previous field that is no longer focused is not unfocused twice.
    m_focused = field;
    if (previous && previous->focused()) previous->Unfocus();
}

// Climbs parent links from the stored elements, so the subtree must still be alive and linked when
// this is called. No exit, up or end-drag events are sent for what is dropped.
void EventSystem::Forget(const Element& subtree) {
    if (IsInSubtree(m_dispatching, subtree)) m_dispatchingGone = true;
    if (m_focused && IsInSubtree(&m_focused->element(), subtree)) m_focused = nullptr;
    for (auto& [id, p] : m_pointers) {
        for (Element** e : {&p.downTarget, &p.upTarget, &p.clickTarget, &p.hovered, &p.data.pointerPress})
            if (IsInSubtree(*e, subtree)) *e = nullptr;
        if (IsInSubtree(p.dragTarget, subtree)) {
            // The drag is over but the press goes on: an up target outside the subtree still gets
            // its event, and no new drag can begin until the next press.
            p.dragTarget = nullptr;
            p.dragging = false;
        }
    }
}

} // namespace zeko
