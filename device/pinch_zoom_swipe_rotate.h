#pragma once
// Turns an element with a one-finger vertical swipe and scales it with a two-finger pinch.
#include "engine/behaviour.h"
#include "engine/screen.h"

namespace zeko::ZekoSystems {

class PinchZoomSwipeRotate : public Behaviour {
public:
    static constexpr float maxScale = 1.4f;
    static constexpr float minScale = 0.4f;
    static constexpr float scaleValueMultiplier = 0.005f;
    static constexpr float rotationMultiplier = 1.25f;   // degrees per pixel of swipe

    float perspectiveZoomSpeed = 1;
    float orthoZoomSpeed = 1;
    Element* elementToZoom = nullptr;
    // The engine has no cameras; this stands for the main camera's projection and picks the zoom speed.
    bool mainCameraOrthographic = false;

    void Start() override;
    void Update() override;

private:
    void Rotate(const Touch& touch);
    void Zoom(const Touch& first, const Touch& second);
};

} // namespace zeko::ZekoSystems
