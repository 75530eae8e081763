#pragma once
// Pointer events and the handler interfaces components implement to receive them.
#include <functional>

#include "engine/component.h"
#include "engine/math.h"

namespace zeko {

class Element;

struct PointerEventData {
    int pointerId = 0;
    Vec2 position;        // screen pixels, origin bottom left
    Vec2 delta;           // screen pixels since the last event of this pointer
    Vec2 pressPosition;   // where the pointer went down
    bool dragging = false;
    Vec2 scrollDelta;     // the scroll event's wheel steps (x towards the right, y away from the user)
    Element* pointerPress = nullptr;  // the element that received the down event
    bool used = false;
};

struct IPointerDownHandler { virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData&) = 0; };
struct IPointerUpHandler { virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData&) = 0; };
struct IPointerEnterHandler { virtual ~IPointerEnterHandler() = default; virtual void OnPointerEnter(PointerEventData&) = 0; };
struct IPointerExitHandler { virtual ~IPointerExitHandler() = default; virtual void OnPointerExit(PointerEventData&) = 0; };
struct IPointerClickHandler { virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData&) = 0; };
struct IBeginDragHandler { virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData&) = 0; };
struct IDragHandler { virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData&) = 0; };
struct IEndDragHandler { virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData&) = 0; };
struct IScrollHandler { virtual ~IScrollHandler() = default; virtual void OnScroll(PointerEventData&) = 0; };

// Handlers given as functions, for scene assembly that wires drag watchers without a class of its
// own. An empty function means "no handler of this kind".
class PointerHandler : public Component,
                       public IPointerDownHandler, public IPointerUpHandler,
                       public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    using Fn = std::function<void(PointerEventData&)>;
    Fn onDown, onUp, onBeginDrag, onDrag, onEndDrag;

    const char* Kind() const override { return "pointerHandler"; }
    void OnPointerDown(PointerEventData& e) override { if (onDown) onDown(e); }
    void OnPointerUp(PointerEventData& e) override { if (onUp) onUp(e); }
    void OnBeginDrag(PointerEventData& e) override { if (onBeginDrag) onBeginDrag(e); }
    void OnDrag(PointerEventData& e) override { if (onDrag) onDrag(e); }
    void OnEndDrag(PointerEventData& e) override { if (onEndDrag) onEndDrag(e); }
};

} // namespace zeko
