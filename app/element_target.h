#pragma once
// Finding the element a script step names and the point a pointer would press on it.
#include <string_view>

#include "engine/math.h"
#include "engine/result.h"

namespace zeko {
class Element;
class Scene;
}

namespace zeko::app {

// NAME is a dump path ("Root/Canvas/Button", or relative to the root) or an element name, which
// means the first element of that name in pre-order that is active in the hierarchy.
// Fails when nothing has that name or every match is inactive.
Result<Element*> FindStepTarget(Scene& scene, std::string_view name);

// The element's screen rectangle cut by the scroll viewports above it and by the screen.
// Empty (zero width or height) when nothing of it is visible.
Rect VisibleRect(Scene& scene, const Element& element);

// The centre of the element's visible rectangle, checked as a finger would find it: the element
// is active, under no switched-off canvas, visible, and the hit test there lands on it or inside it.
Result<Vec2> PressPoint(Scene& scene, const Element& element);

} // namespace zeko::app
