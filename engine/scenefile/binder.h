#pragma once
// Binds a controller's elements by name once, and reports every missing name together.
//
//   Binder b(scene.root());
//   m_introText = b.Text("IntroText");
//   m_downloadPanel = b.Element("DownloadPanel");
//   if (auto bound = b.Finish("PrepareTargetFeatures"); !bound) return bound;
//
// A name holding "/" is a path relative to the root ("Panel/Button"); otherwise the first
// element of that name in pre-order, inactive ones included. A lookup that fails returns null
// and is remembered; Finish() turns the list into one error.
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/element.h"
#include "engine/result.h"
#include "engine/ui_controls.h"
#include "engine/ui_graphics.h"
#include "engine/ui_layout.h"
#include "engine/ui_misc.h"
#include "engine/ui_scroll.h"

namespace zeko {

class Binder {
public:
    explicit Binder(zeko::Element& root) : m_root(root) {}

    zeko::Element* Element(std::string_view name);

    // The component of kind T on the element of that name.
    template <class T>
    T* Get(std::string_view name) {
        zeko::Element* e = Lookup(name);
        if (!e) {
            m_missing.push_back(std::string(name));
            return nullptr;
        }
        T* c = e->GetComponent<T>();
        if (!c) m_missing.push_back(std::string(name) + " (has no " + KindName<T>() + ")");
        return c;
    }

    zeko::Image* Image(std::string_view name) { return Get<zeko::Image>(name); }
    zeko::RawImage* RawImage(std::string_view name) { return Get<zeko::RawImage>(name); }
    zeko::Text* Text(std::string_view name) { return Get<zeko::Text>(name); }
    zeko::Button* Button(std::string_view name) { return Get<zeko::Button>(name); }
    zeko::Slider* Slider(std::string_view name) { return Get<zeko::Slider>(name); }
    zeko::InputField* InputField(std::string_view name) { return Get<zeko::InputField>(name); }
    zeko::ScrollRect* ScrollRect(std::string_view name) { return Get<zeko::ScrollRect>(name); }
    zeko::Scrollbar* Scrollbar(std::string_view name) { return Get<zeko::Scrollbar>(name); }
    zeko::Animator* Animator(std::string_view name) { return Get<zeko::Animator>(name); }
    zeko::Canvas* Canvas(std::string_view name) { return Get<zeko::Canvas>(name); }
    zeko::AspectRatioFitter* AspectRatioFitter(std::string_view name) { return Get<zeko::AspectRatioFitter>(name); }
    zeko::ContentSizeFitter* ContentSizeFitter(std::string_view name) { return Get<zeko::ContentSizeFitter>(name); }

    bool ok() const { return m_missing.empty(); }
    // Every name that was not found, in the order asked, with the missing component where that was the problem.
    const std::vector<std::string>& missing() const { return m_missing; }
    // Success, or one error naming the owner and every missing name.
    Result<void> Finish(std::string_view owner) const;

private:
    zeko::Element* Lookup(std::string_view name);

    template <class T>
    static const char* KindName() {
        if constexpr (std::is_same_v<T, zeko::Image>) return "image";
        else if constexpr (std::is_same_v<T, zeko::RawImage>) return "rawImage";
        else if constexpr (std::is_same_v<T, zeko::Text>) return "text";
        else if constexpr (std::is_same_v<T, zeko::Button>) return "button";
        else if constexpr (std::is_same_v<T, zeko::Slider>) return "slider";
        else if constexpr (std::is_same_v<T, zeko::InputField>) return "inputField";
        else if constexpr (std::is_same_v<T, zeko::ScrollRect>) return "scrollRect";
        else if constexpr (std::is_same_v<T, zeko::Scrollbar>) return "scrollbar";
        else if constexpr (std::is_same_v<T, zeko::Animator>) return "animator";
        else if constexpr (std::is_same_v<T, zeko::Canvas>) return "canvas";
        else if constexpr (std::is_same_v<T, zeko::AspectRatioFitter>) return "aspectRatioFitter";
        else if constexpr (std::is_same_v<T, zeko::ContentSizeFitter>) return "contentSizeFitter";
        else return "such component";
    }

    zeko::Element& m_root;
    std::vector<std::string> m_missing;
};

} // namespace zeko
