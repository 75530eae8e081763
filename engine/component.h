#pragma once
// Base of everything that sits on an element: the built-in UI components and the behaviours.
#include <functional>
#include <memory>
#include <string>

namespace zeko {

class Element;
class Scene;

// Maps elements of a template to their copies, so that cloned components keep pointing into
// their own copy (a scroll rect's content, a scrollbar's handle).
using CloneMap = std::function<Element*(Element*)>;

class Component {
public:
    virtual ~Component() = default;

    Element& element() const { return *m_element; }
    Scene& scene() const;

    // The component kind as scene files and the dump name it ("image", "text", "button", ...).
    virtual const char* Kind() const = 0;
    // Deep copy for Instantiate; components that cannot be copied (behaviours bound by code)
    // return nullptr and are left out of the copy.
    virtual std::unique_ptr<Component> Clone(const CloneMap& map) const { return nullptr; }

    bool enabled = true;

protected:
    friend class Element;
    // Called once the component sits on its element (and, for copies, after the whole copy exists).
    virtual void OnAttach() {}
    // Called when the element's activeInHierarchy changes.
    virtual void OnActiveChanged(bool activeInHierarchy) {}
    // Called just before the element is removed from the scene.
    virtual void OnDestroy() {}

private:
    Element* m_element = nullptr;
};

} // namespace zeko
