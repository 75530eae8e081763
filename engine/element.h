#pragma once
// A named node of the scene: active flag, parent, ordered children, rect transform, components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/rect_transform.h"

namespace zeko {

class Scene;
using ElementPtr = std::unique_ptr<Element>;

class Element {
public:
    explicit Element(std::string name);
    ~Element();
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    // Names from the root joined by "/".
    std::string Path() const;
    Scene* scene() const { return m_scene; }

    // Active state.
    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);

    // Hierarchy. Ownership shows in the signatures.
    Element* parent() const { return m_parent; }
    int ChildCount() const { return int(m_children.size()); }
    // Null (and logged) when index is out of range.
    Element* GetChild(int index) const;
    const std::vector<ElementPtr>& children() const { return m_children; }
    Element* AppendChild(ElementPtr child);
    Element* InsertChild(int index, ElementPtr child);
    ElementPtr RemoveChild(Element* child);
    // Moves this element under newParent as its last child, keeping its rect transform values.
    void SetParent(Element* newParent);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsDestroyPending() const { return m_destroyPending; }

    // Pre-order search of this subtree, this element included, inactive elements included; first
    // match wins.
    Element* Find(std::string_view name);
    // A "/"-separated path relative to this element ("Panel/Button"); the first segment may also
    // name this element itself.
    Element* FindPath(std::string_view path);

    // Components.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    Component* AttachComponent(std::unique_ptr<Component> component);
    template <class T>
    T* GetComponent() const {
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : m_children)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }
    // Which kinds of component the element carries, noted as they attach, so that walks over the
    // whole tree (drawing, hit tests) pass over elements without asking each component.
    enum Trait : unsigned {
        kGraphic = 1u << 0,         // Image, RawImage or Text
        kCanvas = 1u << 1,
        kScrollRect = 1u << 2,
        kAnimator = 1u << 3,
        kPointerHandler = 1u << 4,  // any pointer handler interface
    };
    bool Has(Trait trait) const { return (m_traits & trait) != 0; }

    // Rect transform (layout units). Writes go straight to the values; the layout is resolved on read.
    RectTransform rt;
    // The rectangle relative to the own pivot, in layout units.
    Rect rect() const;
    Vec2 size() const { return rect().Size(); }
    // The pivot relative to the parent's pivot. Setting it moves anchoredPosition.
    Vec3 localPosition() const;
    void SetLocalPosition(Vec3 p);
    // The pivot in screen pixels, origin bottom left, y up.
    Vec2 position() const;
    void SetPosition(Vec2 screenPixels);
    // The rectangle in screen pixels ([x, y, w, h], bottom-left origin), scale applied; under a
    // rotation, the bounding box of the turned rectangle.
    Rect ScreenRect() const;
    void SetSizeWithCurrentAnchors(bool vertical, float size);
    // Euler helpers over rt.localRotation, in degrees.
    Vec3 localEulerAngles() const { return rt.localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 degrees) { rt.localRotation = Quat::Euler(degrees); }

private:
    friend class Scene;
    void SetSceneRecursive(Scene* scene);
    // Recomputes the cached activeInHierarchy below this element and tells the components whose
    // state changed.
    void RefreshActiveInHierarchy();
    void CollectActiveChanges(bool parentActive, std::vector<Element*>& changed);
    // Takes a component without OnAttach; Instantiate attaches once the whole copy exists.
    void AdoptComponent(std::unique_ptr<Component> component);
    void AttachRecursive();
    // OnDestroy of every component below this element, this one included, children first.
    void NotifyDestroyRecursive();
    bool IsInSubtreeOf(const Element* ancestor) const;

    std::string m_name;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    unsigned m_traits = 0;
    bool m_destroyPending = false;
    Element* m_parent = nullptr;
    Scene* m_scene = nullptr;
    std::vector<ElementPtr> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
};

} // namespace zeko
