/*
 * Implements the element tree: ownership of children and components, the active state, moves
 * between parents and scenes, lookup by name or path, and placement. Parents own their children,
 * so a move hands the owning pointer from one list to another. Changes to the tree set the parent
 * and scene first and refresh the active flags last, so components told of the change see the new
 * position. Placement methods compute the current layout and write back differences to the
 * anchored position or size.
 */
#include "engine/element.h"

#include <algorithm>

#include "engine/behaviour.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/pointer.h"
#include "engine/scene.h"
#include "engine/ui_graphics.h"
#include "engine/ui_misc.h"
#include "engine/ui_scroll.h"

namespace zeko {

Element::Element(std::string name) : m_name(std::move(name)) {}

Element::~Element() {
    // Children go first so that no component outlives the elements below it.
    m_children.clear();
    m_components.clear();
}

// Joins the names from the topmost ancestor down, such as "root/Menu/Badge".
std::string Element::Path() const {
    if (!m_parent) return m_name;
    return m_parent->Path() + "/" + m_name;
}

void Element::SetActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    RefreshActiveInHierarchy();
}

void Element::RefreshActiveInHierarchy() {
    // An element without a parent depends on its own flag alone.
    const bool parentActive = m_parent ? m_parent->m_activeInHierarchy : true;
    std::vector<Element*> changed;
    CollectActiveChanges(parentActive, changed);
    // All flags are consistent before anyone hears of the change.
    for (Element* e : changed) {
        // Runs by index because a handler may add a component, and growth of the vector would
        // invalidate iterators. The flag is read again for each call, so a handler that changes it
        // affects those called later.
        for (size_t i = 0; i < e->m_components.size(); ++i) e->m_components[i]->OnActiveChanged(e->m_activeInHierarchy);
    }
}

// Updates the flags and lists the changed elements, parents before their children, without
// notifying anyone.
void Element::CollectActiveChanges(bool parentActive, std::vector<Element*>& changed) {
    const bool now = parentActive && m_activeSelf;
    if (now != m_activeInHierarchy) {
        m_activeInHierarchy = now;
        changed.push_back(this);
    } else if (!now) {
        // An inactive element that stays inactive shields its subtree from the change.
        return;
    }
    for (auto& child : m_children) child->CollectActiveChanges(now, changed);
}

Element* Element::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) {
        LogError(Path() + ": no child at index " + std::to_string(index) + " (it has " + std::to_string(ChildCount()) + ")");
        return nullptr;
    }
    // The pointer is borrowed; the element keeps ownership.
    return m_children[size_t(index)].get();
}

Element* Element::AppendChild(ElementPtr child) { return InsertChild(ChildCount(), std::move(child)); }

// Takes ownership and returns a borrowed pointer, or null for an empty child. An index out of
// range is clamped, so -1 inserts first and a large one appends.
Element* Element::InsertChild(int index, ElementPtr child) {
    if (!child) {
        LogError(Path() + ": cannot add an empty child");
        return nullptr;
    }
    index = std::clamp(index, 0, ChildCount());
    Element* raw = child.get();
    raw->m_parent = this;
    m_children.insert(m_children.begin() + index, std::move(child));
    // Behaviours are registered with the scene before the active refresh can call their handlers.
    raw->SetSceneRecursive(m_scene);
    raw->RefreshActiveInHierarchy();
    return raw;
}

// Hands ownership to the caller, so dropping the result destroys the subtree.
ElementPtr Element::RemoveChild(Element* child) {
    auto it = std::find_if(m_children.begin(), m_children.end(), [child](const ElementPtr& c) { return c.get() == child; });
    if (it == m_children.end()) {
        LogError(Path() + ": cannot remove an element that is not its child");
        return nullptr;
    }
    // The scene hears of it while the subtree still hangs in the tree, with parents and paths
    // intact.
    if (m_scene) m_scene->OnSubtreeLeaving(*child);
    ElementPtr out = std::move(*it);
    m_children.erase(it);
    out->m_parent = nullptr;
    out->SetSceneRecursive(nullptr);
    // Without a parent the active state now follows the element's own flag, so one hidden by an
    // inactive parent may become active here.
    out->RefreshActiveInHierarchy();
    return out;
}

bool Element::IsInSubtreeOf(const Element* ancestor) const {
    for (const Element* e = this; e; e = e->m_parent)
        if (e == ancestor) return true;
    return false;
}

// Null stands for the scene's root. The element becomes the last child of its new parent and keeps
// its anchors and offsets, so its place on screen can change.
void Element::SetParent(Element* newParent) {
    if (!newParent) {
        if (!m_scene) {
            LogError(Path() + ": SetParent without a parent outside a scene");
            return;
        }
        newParent = &m_scene->root();
    }
    if (newParent == m_parent) return;
    // Moving below itself would make a cycle that owns itself and is cut off from the tree. The
    // test also catches the element itself as the new parent.
    if (newParent->IsInSubtreeOf(this)) {
        LogError(Path() + ": cannot move under its own descendant " + newParent->Path());
        return;
    }
    // The owning pointer is taken from the parent's list; without a parent there is nowhere here
    // to take it from.
    if (!m_parent) {
        LogError(Path() + ": only an element with a parent can move; add it with AppendChild");
        return;
    }
    // Worked out before the move; a move within one scene skips the leaving notice and the new
    // registration.
    const bool sceneChanges = newParent->m_scene != m_scene;
    if (sceneChanges && m_scene) m_scene->OnSubtreeLeaving(*this);
    auto& siblings = m_parent->m_children;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](const ElementPtr& c) { return c.get() == this; });
    // Ownership is moved out before the erase, which would otherwise destroy the element.
    ElementPtr self = std::move(*it);
    siblings.erase(it);
    m_parent = newParent;
    newParent->m_children.push_back(std::move(self));
    if (sceneChanges) SetSceneRecursive(newParent->m_scene);
    RefreshActiveInHierarchy();
}

// An element without a parent reports 0, the same as a first child.
int Element::GetSiblingIndex() const {
    if (!m_parent) return 0;
    const auto& siblings = m_parent->m_children;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return int(i);
    return 0;
}

void Element::SetSiblingIndex(int index) {
    if (!m_parent) return;
    auto& siblings = m_parent->m_children;
    const int from = GetSiblingIndex();
    index = std::clamp(index, 0, int(siblings.size()) - 1);
    if (from == index) return;
    ElementPtr self = std::move(siblings[size_t(from)]);
    siblings.erase(siblings.begin() + from);
    // The index counts positions after the removal: moving A to 2 in A, B, C leaves B, C, and
    // inserting at 2 gives B, C, A.
    siblings.insert(siblings.begin() + index, std::move(self));
}

void Element::SetAsLastSibling() {
    if (m_parent) SetSiblingIndex(m_parent->ChildCount() - 1);
}

// Depth first and including this element: a match deep under the first child is found before the
// second child itself.
Element* Element::Find(std::string_view name) {
    if (m_name == name) return this;
    for (auto& child : m_children)
        if (Element* found = child->Find(name)) return found;
    return nullptr;
}

// Empty segments are skipped, so "/a//b/" means a, then b. Matching takes the first child of each
// name and does not go back to try a later sibling with the same name.
Element* Element::FindPath(std::string_view path) {
    std::vector<std::string_view> segments;
    size_t start = 0;
    while (start <= path.size()) {
        // When no slash is left, find returns npos; the limit turns that into the end of the path,
        // and start then passes it and ends the loop.
        const size_t end = std::min(path.find('/', start), path.size());
        if (end > start) segments.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    if (segments.empty()) return nullptr;
    auto descend = [](Element* from, auto first, auto last) -> Element* {
        for (; from && first != last; ++first) {
            Element* next = nullptr;
            for (auto& child : from->m_children)
                if (child->m_name == *first) { next = child.get(); break; }
            from = next;
        }
        return from;
    };
    // The path may begin with this element's own name. If that reading fails, the whole path is
    // tried from the children, which finds a child named like its parent.
    if (segments.front() == m_name)
        if (Element* found = descend(this, segments.begin() + 1, segments.end())) return found;
    return descend(this, segments.begin(), segments.end());
}

Component* Element::AttachComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    AdoptComponent(std::move(component));
    // Registration comes after adoption and before OnAttach, so OnAttach can already use both the
    // element and its scene.
    if (m_scene)
        if (auto* b = dynamic_cast<Behaviour*>(raw)) m_scene->RegisterBehaviour(b);
    raw->OnAttach();
    return raw;
}

namespace {

// Works out the kinds once, when a component is added, so that later checks test a bit instead of
// casting through the components. A component can set several bits, since the pointer interfaces
// are tested separately from the graphic types.
unsigned TraitsOf(const Component* c) {
    unsigned t = 0;
    if (dynamic_cast<const Image*>(c) || dynamic_cast<const RawImage*>(c) || dynamic_cast<const Text*>(c)) t |= Element::kGraphic;
    if (dynamic_cast<const Canvas*>(c)) t |= Element::kCanvas;
    if (dynamic_cast<const ScrollRect*>(c)) t |= Element::kScrollRect;
    if (dynamic_cast<const Animator*>(c)) t |= Element::kAnimator;
    if (dynamic_cast<const IPointerDownHandler*>(c) || dynamic_cast<const IPointerUpHandler*>(c) ||
        dynamic_cast<const IPointerClickHandler*>(c) || dynamic_cast<const IPointerEnterHandler*>(c) ||
        dynamic_cast<const IPointerExitHandler*>(c) || dynamic_cast<const IBeginDragHandler*>(c) ||
        dynamic_cast<const IDragHandler*>(c) || dynamic_cast<const IEndDragHandler*>(c) ||
        dynamic_cast<const IScrollHandler*>(c))
        t |= Element::kPointerHandler;
    return t;
}

} // namespace

// Sets ownership and traits and nothing else; registering and calling OnAttach are left to the
// caller.
void Element::AdoptComponent(std::unique_ptr<Component> component) {
    component->m_element = this;
    m_traits |= TraitsOf(component.get());
    m_components.push_back(std::move(component));
}

// Parents are attached before their children.
void Element::AttachRecursive() {
    for (size_t i = 0; i < m_components.size(); ++i) m_components[i]->OnAttach();
    for (auto& child : m_children) child->AttachRecursive();
}

// Children are told before their parent, so a parent's OnDestroy runs after those below it have
// cleaned up.
void Element::NotifyDestroyRecursive() {
    for (auto& child : m_children) child->NotifyDestroyRecursive();
    for (size_t i = 0; i < m_components.size(); ++i) m_components[i]->OnDestroy();
}

// Leaves the old scene before joining the new one. Children are visited even when this element's
// scene already matches, because theirs may differ.
void Element::SetSceneRecursive(Scene* scene) {
    if (m_scene != scene) {
        for (auto& c : m_components) {
            auto* b = dynamic_cast<Behaviour*>(c.get());
            if (!b) continue;
            if (m_scene) m_scene->UnregisterBehaviour(b);
            if (scene) scene->RegisterBehaviour(b);
        }
        m_scene = scene;
    }
    for (auto& child : m_children) child->SetSceneRecursive(scene);
}

Rect Element::rect() const { return LayoutOf(*this).Local(); }

// The pivot's place in the parent's space, with the anchors resolved against the parent's size.
// The root has no parent to measure from and reports zero for x and y.
Vec3 Element::localPosition() const {
    if (!m_parent) return {0, 0, rt.localZ};
    const ElementLayout parent = LayoutOf(*m_parent);
    const Vec2 p = ResolveRect(rt, parent.size, parent.pivot).pivotInParent;
    return {p.x, p.y, rt.localZ};
}

// Shifts by the difference, so the anchors need not be solved: with the position at 30 and 50
// wanted, an anchored x of 10 becomes 30.
void Element::SetLocalPosition(Vec3 p) {
    const Vec3 current = localPosition();
    rt.anchoredPosition += Vec2{p.x - current.x, p.y - current.y};
    rt.localZ = p.z;
}

Vec2 Element::position() const {
    const Vec3 o = LayoutOf(*this).world.origin;
    return {o.x, o.y};
}

void Element::SetPosition(Vec2 screenPixels) {
    if (!m_parent) {
        LogError(Path() + ": the root cannot be moved");
        return;
    }
    // There is no inverse when the parent's scale has flattened its space, and then no offset
    // could reach the wanted point.
    const auto inverse = LayoutOf(*m_parent).world.Inverse();
    if (!inverse) {
        LogError(Path() + ": cannot be placed under a parent scaled to zero");
        return;
    }
    const Vec2 current = position();
    // Converts the pixel offset into the parent's units; under a scale of 2 a move of 40 pixels is
    // 20 units. An offset is a direction, so the parent's origin plays no part.
    const Vec3 local = inverse->Vector({screenPixels.x - current.x, screenPixels.y - current.y, 0});
    rt.anchoredPosition += Vec2{local.x, local.y};
    rt.localZ += local.z;
}

Rect Element::ScreenRect() const { return LayoutOf(*this).ScreenBounds(); }

// sizeDelta is what is added to the stretch between the anchors. In a parent 800 wide with anchors
// 0 and 1, a size of 600 needs -200; with equal anchors it is the size itself.
void Element::SetSizeWithCurrentAnchors(bool vertical, float size) {
    const Vec2 parentSize = m_parent ? LayoutOf(*m_parent).size : Vec2{};
    if (vertical) rt.sizeDelta.y = size - parentSize.y * (rt.anchorMax.y - rt.anchorMin.y);
    else rt.sizeDelta.x = size - parentSize.x * (rt.anchorMax.x - rt.anchorMin.x);
}

} // namespace zeko
