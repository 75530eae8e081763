#pragma once
// Pointer dispatch. A pointer hits the topmost active element under it that catches hits (a
// graphic marked as a raycast target, or an element with a pointer handler and no graphic that
// opts out), leaving out switched-off canvases and whatever scroll viewports clip away.
// Down, up, enter and exit go to the nearest element on the path from the hit up to the root
// that handles them; a click to the nearest click handler (a Button) on the press path, unless a
// drag has begun; drag events to the nearest element with a drag handler, to every drag handler
// on it. Every handler of the kind on the receiving element is called, in component order.
#include <map>

#include "engine/math.h"
#include "engine/pointer.h"
#include "engine/screen.h"

namespace zeko {

class Element;
class InputField;
class Scene;

class EventSystem {
public:
    explicit EventSystem(Scene& scene) : m_scene(scene) {}
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // Dispatches the queued pointer input in order and clears the queue; then hands typed text,
    // backspaces and Enter to the focused input field.
    void Process(Input& input);
    // The element a pointer at this position would hit, or null.
    Element* HitTest(Vec2 screenPixels) const;

    // Pixels a pressed pointer must move before a drag begins (PointerInput::beginDragNow skips it).
    float dragThreshold = 10;

    InputField* focused() const { return m_focused; }
    // Unfocuses the previously focused field first.
    void SetFocus(InputField* field);
    // Drops every reference into the subtree, which is leaving the scene.
    void Forget(const Element& subtree);

private:
    enum class Kind { Down, Up, Enter, Exit, Click, BeginDrag, Drag, EndDrag, Scroll };
    struct Pointer {
        PointerEventData data;
        bool pressed = false;
        bool dragging = false;
        bool clickEligible = false;
        bool hasPosition = false;
        Element* downTarget = nullptr;
        Element* upTarget = nullptr;
        Element* clickTarget = nullptr;
        Element* dragTarget = nullptr;
        Element* hovered = nullptr;
    };

    void Down(Pointer& p, const PointerInput& in);
    void Move(Pointer& p, const PointerInput& in);
    void Up(Pointer& p, const PointerInput& in);
    void Scroll(Pointer& p, const PointerInput& in);
    void BeginDrag(Pointer& p);
    void Track(Pointer& p, Vec2 position);
    void Hover(Pointer& p, Element* target);
    static Element* HoverTarget(Element* hit);
    void Send(Element* target, Kind kind, PointerEventData& data);
    static bool Handles(const Element& e, Kind kind);
    static Element* Nearest(Element* hit, Kind kind);

    Scene& m_scene;
    std::map<int, Pointer> m_pointers;
    InputField* m_focused = nullptr;
    const Element* m_dispatching = nullptr;  // the element whose handlers run right now
    bool m_dispatchingGone = false;          // it left the scene meanwhile
};

} // namespace zeko
