/*
 * Each frame, the number of touches picks the gesture: one moving touch turns the target, two
 * scale it, and other counts do nothing. Start reports a missing target once, so Update can return
 * silently.
 */
#include "device/pinch_zoom_swipe_rotate.h"

#include "engine/element.h"
#include "engine/log.h"
#include "engine/scene.h"

namespace zeko::ZekoSystems {

void PinchZoomSwipeRotate::Start() {
    if (!elementToZoom) LogError("PinchZoomSwipeRotate on " + element().Path() + ": elementToZoom is not set; gestures do nothing");
}

void PinchZoomSwipeRotate::Update() {
    if (!elementToZoom) return;
    const std::vector<Touch>& touches = scene().input().touches;
    if (touches.size() == 1 && touches[0].phase == TouchPhase::Moved) Rotate(touches[0]);
    else if (touches.size() == 2) Zoom(touches[0], touches[1]);
}

void PinchZoomSwipeRotate::Rotate(const Touch& touch) {
    // The turn stands on the right, so the element turns about its own vertical axis.
    Quat& rotation = elementToZoom->rt.localRotation;
    rotation = rotation * Quat::AngleAxis(touch.deltaPosition.y * rotationMultiplier, {0, 1, 0});
}

void PinchZoomSwipeRotate::Zoom(const Touch& first, const Touch& second) {
    // Taking off each finger's delta gives the distance before this frame's movement.
    const float before = Distance(first.position - first.deltaPosition, second.position - second.deltaPosition);
    const float now = Distance(first.position, second.position);
    const float speed = mainCameraOrthographic ? orthoZoomSpeed : perspectiveZoomSpeed;
    const float delta = (now - before) * speed * scaleValueMultiplier;
    Vec3& scale = elementToZoom->rt.localScale;
    const float s = scale.x;
    // A step past a limit is dropped whole, not clamped: 10 px at speed 1 is 0.05, so 1.3 becomes
    // 1.35 but 1.38 stays.
    if ((delta > 0 && s + delta <= maxScale) || (delta < 0 && s + delta >= minScale))
        scale = scale + Vec3{delta, delta, delta};
}

} // namespace zeko::ZekoSystems
