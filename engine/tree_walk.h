#pragma once
// The top-down walk that drawing and hit testing share: active elements only, subtrees under a
// switched-off canvas left out, each element with its layout and the clip of the scroll
// viewports above it. One step per element.
#include <optional>
#include <vector>

#include "engine/element.h"
#include "engine/layout.h"
#include "engine/ui_misc.h"
#include "engine/ui_scroll.h"

namespace zeko {

// The visitor provides:
//   bool Visit(Element&, const ElementLayout&, const std::optional<Rect>& clip)  // false: skip children
//   void EnterClip(Element& viewport, Rect clip)   // before the viewport's children
//   void LeaveClip()
//   void Leave(Element&)                            // after the element's subtree
template <class Visitor>
class VisibleTreeWalk {
public:
    explicit VisibleTreeWalk(Visitor& visitor) : m_visitor(visitor) {}

    void Run(Element& root) { Walk(root, LayoutOf(root), std::nullopt); }

private:
    static bool CanvasOff(const Element& e) {
        if (!e.Has(Element::kCanvas)) return false;
        for (const auto& c : e.components())
            if (!c->enabled && dynamic_cast<const Canvas*>(c.get())) return true;
        return false;
    }

    void Walk(Element& e, const ElementLayout& layout, std::optional<Rect> clip) {
        if (!e.activeSelf() || CanvasOff(e)) return;
        const size_t declared = m_viewports.size();
        if (e.Has(Element::kScrollRect))
            for (const auto& c : e.components())
                if (auto* scroll = dynamic_cast<const ScrollRect*>(c.get()))
                    m_viewports.push_back(scroll->viewport ? scroll->viewport : &e);
        if (m_visitor.Visit(e, layout, clip)) {
            bool clips = false;
            for (const Element* v : m_viewports) clips = clips || v == &e;
            if (clips) {
                const Rect bounds = layout.ScreenBounds();
                clip = clip ? clip->Intersect(bounds) : bounds;
                m_visitor.EnterClip(e, *clip);
            }
            for (const auto& child : e.children()) Walk(*child, ChildLayout(layout, child->rt), clip);
            if (clips) m_visitor.LeaveClip();
        }
        m_visitor.Leave(e);
        m_viewports.resize(declared);
    }

    Visitor& m_visitor;
    // Viewports named by scroll rects above the current element (or on it).
    std::vector<const Element*> m_viewports;
};

} // namespace zeko
