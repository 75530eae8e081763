#pragma once
// Opening an exhibit by its number from the scan view: a keypad card whose entry is compared with
// the targets' ids (column 0 of the target table). A known id opens through the scan's own entry,
// so the viewer's back button returns to the scan view; an unknown one says so and opens nothing.
#include <array>
#include <string>

#include "engine/behaviour.h"
#include "engine/result.h"

namespace zeko {

class Button;
class Element;
class InputField;
class ModalWindow;
class Text;

class ScanKeypad final : public Behaviour {
public:
    static constexpr const char* kUnknownNumber = "Kein Objekt mit dieser Nummer.";
    static constexpr int kPrefixKeys = 4;

    ModalWindow* objMW = nullptr;

    // Binds the keypad's elements by name below `root` and wires its keys.
    Result<void> Bind(Element& root);
    void Update() override;

    void OpenKeypad();
    void CloseKeypad();
    void Press(const std::string& key);
    void Backspace();
    // Opens the target whose id is the entry; false (with the message) when there is none.
    bool OpenByNumber();
    // The keypad card, bound by `Bind`.
    Element* panel() const { return m_panel; }

private:
    void ShowPrefixes();

    Element* m_panel = nullptr;
    Element* m_button = nullptr;
    InputField* m_entry = nullptr;
    Text* m_message = nullptr;
    std::array<Button*, kPrefixKeys> m_prefixKeys{};
    std::array<Text*, kPrefixKeys> m_prefixTexts{};
};

} // namespace zeko
