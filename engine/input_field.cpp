/*
 * Keeps an input field's text and brings its label and placeholder in step with it. TypeText and
 * Backspace build a new string and hand it to SetText, which cuts it to the limit, stores it,
 * refreshes the display and then tells the listeners. Both need the focus, which a click takes and
 * which is recorded here and in the scene's event system; SetText works without it.
 */
#include "engine/element.h"
#include "engine/event_system.h"
#include "engine/scene.h"
#include "engine/ui_controls.h"
#include "engine/ui_graphics.h"

namespace zeko {

namespace {

size_t CodePoints(std::string_view s) {
    size_t n = 0;
    for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

} // namespace

void InputField::SetText(std::string t) {
    if (characterLimit > 0) {
        // Cut at a code point boundary.
        size_t kept = 0, i = 0;
        for (; i < t.size(); ++i) {
            // With a limit of 2, "aéb" stops at 'b', the third lead byte, and keeps the three
            // bytes of "aé".
            if ((static_cast<unsigned char>(t[i]) & 0xC0) != 0x80 && kept++ == size_t(characterLimit)) break;
        }
        t.resize(i);
    }
    if (t == m_text) {
        // Unchanged text still updates the display, but listeners hear nothing.
        Refresh();
        return;
    }
    m_text = std::move(t);
    Refresh();
    onValueChanged.Invoke(m_text);
}

void InputField::Focus() {
    if (!interactable || m_focused) return;
    // Set before the event system is told, so a nested call to Focus returns at once.
    m_focused = true;
    if (Scene* scene = element().scene()) scene->events().SetFocus(this);
}

void InputField::Unfocus() {
    if (!m_focused) return;
    m_focused = false;
    // Clears the scene's focus only while it is still this field, so focus already given to
    // another stays there.
    if (Scene* scene = element().scene(); scene && scene->events().focused() == this) scene->events().SetFocus(nullptr);
    onEndEdit.Invoke(m_text);
}

void InputField::TypeText(std::string_view utf8) {
    if (!m_focused || utf8.empty()) return;
    // A full field ignores typing; input that fits in part is cut by SetText.
    if (characterLimit > 0 && CodePoints(m_text) >= size_t(characterLimit)) return;
    SetText(m_text + std::string(utf8));
}

void InputField::Backspace() {
    if (!m_focused || m_text.empty()) return;
    std::string t = m_text;
    // Steps back over continuation bytes to the lead byte, so "é" loses both its bytes at once.
    size_t cut = t.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(t[cut]) & 0xC0) == 0x80) --cut;
    t.resize(cut);
    SetText(std::move(t));
}

void InputField::Refresh() {
    if (textComponent)
        if (auto* text = textComponent->GetComponent<Text>()) text->text = password ? std::string(CodePoints(m_text), '*') : m_text;
    if (placeholder) placeholder->SetActive(m_text.empty());
}

void InputField::OnPointerClick(PointerEventData&) { Focus(); }

// Element references go through map; listeners and the focus flag are not copied.
std::unique_ptr<Component> InputField::Clone(const CloneMap& map) const {
    auto copy = std::make_unique<InputField>();
    copy->enabled = enabled;
    copy->textComponent = textComponent ? map(textComponent) : nullptr;
    copy->placeholder = placeholder ? map(placeholder) : nullptr;
    copy->interactable = interactable;
    copy->characterLimit = characterLimit;
    copy->password = password;
    copy->m_text = m_text;
    return copy;
}

} // namespace zeko
