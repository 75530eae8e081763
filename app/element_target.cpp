/*
 * Finds the element a script step names and the pixel at which to press it. FindStepTarget turns a
 * name or path into an active element; PressPoint narrows it to its visible part and asks the
 * scene's own hit test whether a press at the centre would arrive there. Each refusal has its own
 * message, so a failed script tells an inactive, hidden or covered element apart.
 */
#include "app/element_target.h"

#include <string>

#include "engine/scene.h"
#include "engine/ui_misc.h"
#include "engine/ui_scroll.h"

namespace zeko::app {

namespace {

// Searches depth first in child order, so among equal names the first one wins. An inactive
// element cuts off its whole subtree, which means that a match has no inactive ancestor below the
// starting element.
Element* FirstActive(Element& e, std::string_view name) {
    if (!e.activeSelf()) return nullptr;
    if (e.name() == name) return &e;
    for (const auto& child : e.children())
        if (Element* found = FirstActive(*child, name)) return found;
    return nullptr;
}

// An element counts as inside itself; a null `e` gives false.
bool IsInside(const Element* e, const Element* ancestor) {
    for (; e; e = e->parent())
        if (e == ancestor) return true;
    return false;
}

} // namespace

Result<Element*> FindStepTarget(Scene& scene, std::string_view name) {
    if (name.find('/') != std::string_view::npos) {
        Element* e = scene.FindPath(name);
        if (!e) return Error{"no element at path '" + std::string(name) + "'"};
        if (!e->activeInHierarchy()) return Error{"'" + std::string(name) + "' is not active"};
        return e;
    }
    // Active elements are searched first, so an inactive one of the same name cannot hide a usable
    // one. The second search merely improves the error message.
    if (Element* e = FirstActive(scene.root(), name)) return e;
    if (Element* e = scene.root().Find(name))
        return Error{"'" + std::string(name) + "' is not active (" + e->Path() + ")"};
    return Error{"no element named '" + std::string(name) + "'"};
}

Rect VisibleRect(Scene& scene, const Element& element) {
    Rect visible = element.ScreenRect().Intersect(Rect{0, 0, float(scene.screen().width), float(scene.screen().height)});
    for (const Element* p = &element; p; p = p->parent()) {
        for (const auto& c : p->components()) {
            auto* scroll = dynamic_cast<const ScrollRect*>(c.get());
            if (!scroll) continue;
            const Element* viewport = scroll->viewport ? scroll->viewport : p;
            // A viewport clips just what lies below it, so a scrollbar placed beside the viewport
            // keeps its full rectangle. Nested scroll areas narrow the result one after another:
            // an element from y 0 to 300 in a viewport from 100 to 500 keeps 100 to 300, and its
            // centre moves from 150 to 200.
            if (IsInside(&element, viewport)) visible = visible.Intersect(viewport->ScreenRect());
        }
    }
    return visible;
}

Result<Vec2> PressPoint(Scene& scene, const Element& element) {
    if (!element.activeInHierarchy()) return Error{element.Path() + " is not active"};
    // Switching off a canvas component leaves its elements active, so the check above does not
    // notice it and the ancestors are searched separately.
    for (const Element* p = &element; p; p = p->parent())
        for (const auto& c : p->components())
            if (!c->enabled && dynamic_cast<const Canvas*>(c.get()))
                return Error{element.Path() + " lies under the switched-off canvas " + p->Path()};
    Rect visible = VisibleRect(scene, element);
    if (visible.width <= 0 || visible.height <= 0) return Error{element.Path() + " is not visible on the screen"};
    Vec2 point = visible.Center();
    Element* hit = scene.events().HitTest(point);
    if (!hit) return Error{"nothing catches the pointer at the centre of " + element.Path()};
    // A hit on a descendant, such as a label on a button, counts as a hit on the element. A hit on
    // a parent or sibling means that the press would go elsewhere.
    if (!IsInside(hit, &element))
        return Error{element.Path() + " is covered at its centre by " + hit->Path()};
    return point;
}

} // namespace zeko::app
