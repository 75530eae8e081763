#pragma once
// Moves its own element with the finger.
#include "engine/behaviour.h"
#include "engine/pointer.h"

namespace zeko {

// The pointer's movement is in screen pixels and the element's position in layout units, so the
// movement is divided by the scale factor of the main display surface. That surface is a canvas
// of the scene, scaled like every canvas to the screen width, so the scene's scale factor is it.
class DragImage : public Behaviour,
                  public IPointerDownHandler, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    // The press and the drag's beginning and end are taken here, so that they stay on this
    // element, but they move nothing.
    void OnPointerDown(PointerEventData&) override {}
    void OnBeginDrag(PointerEventData&) override {}
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData&) override {}
};

} // namespace zeko
