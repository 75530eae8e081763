#pragma once
// Components that take input: buttons, sliders, input fields.
#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/listeners.h"
#include "engine/pointer.h"

namespace zeko {

class Element;

class Button : public Component, public IPointerClickHandler {
public:
    Listeners<> onClick;
    bool interactable = true;

    void OnPointerClick(PointerEventData&) override;
    const char* Kind() const override { return "button"; }
    // Listeners are code, not data: a copy starts with none.
    std::unique_ptr<Component> Clone(const CloneMap&) const override;
};

// A horizontal slider over [minValue, maxValue]; the fill and handle follow the value.
class Slider : public Component, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
public:
    Element* fillRect = nullptr;
    Element* handleRect = nullptr;
    float minValue = 0, maxValue = 1;
    bool interactable = true;
    Listeners<float> onValueChanged;

    float value() const { return m_value; }
    void SetValue(float v);                  // notifies when the value changes
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;

    void OnPointerDown(PointerEventData&) override;
    void OnDrag(PointerEventData&) override;
    void OnPointerUp(PointerEventData&) override;
    const char* Kind() const override { return "slider"; }
    std::unique_ptr<Component> Clone(const CloneMap& map) const override;

private:
    void UpdateVisuals();
    void SetFromPointer(PointerEventData& e);
    float m_value = 0;
};

class InputField : public Component, public IPointerClickHandler {
public:
    Element* textComponent = nullptr;   // the Text showing the value
    Element* placeholder = nullptr;     // shown while the value is empty
    bool interactable = true;
    int characterLimit = 0;             // 0 = none
    bool password = false;
    Listeners<const std::string&> onValueChanged;
    Listeners<const std::string&> onEndEdit;

    const std::string& text() const { return m_text; }
    void SetText(std::string t);        // notifies onValueChanged
    bool focused() const { return m_focused; }
    void Focus();
    void Unfocus();                     // notifies onEndEdit
    // Typed characters and the few editing keys, as the platform delivers them while focused.
    void TypeText(std::string_view utf8);
    void Backspace();

    void OnPointerClick(PointerEventData&) override;
    const char* Kind() const override { return "inputField"; }
    std::unique_ptr<Component> Clone(const CloneMap& map) const override;

private:
    void Refresh();
    std::string m_text;
    bool m_focused = false;
};

} // namespace zeko
