/*
 * Shifts the element by the pointer's delta over the scale factor; a factor of 0 or less moves
 * nothing.
 */
#include "device/drag_image.h"

#include "engine/element.h"
#include "engine/scene.h"

namespace zeko {

void DragImage::OnDrag(PointerEventData& eventData) {
    const float scaleFactor = scene().ScaleFactor();
    if (scaleFactor <= 0) return;
    element().rt.anchoredPosition += eventData.delta / scaleFactor;
}

} // namespace zeko
