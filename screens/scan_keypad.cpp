/*
 * An on-screen keypad that opens a target by its id. Bind has to succeed first, as it finds the
 * controls and connects the buttons to the handlers. Opening the card empties the entry and builds
 * prefix keys from the ids in objMW's TargetsList; key presses append to the entry, which is
 * compared with that same list on confirming. Opening and closing swap the card and the button
 * that opens it.
 */
#include "screens/scan_keypad.h"

#include <algorithm>

#include "common/text_trim.h"
#include "engine/element.h"
#include "engine/log.h"
#include "engine/scenefile/binder.h"
#include "engine/ui_controls.h"
#include "engine/ui_graphics.h"
#include "screens/modal_window.h"

namespace zeko {

Result<void> ScanKeypad::Bind(Element& root) {
    Binder b(root);
    Button* open = b.Button("ScanKeypadButton");
    m_button = open ? &open->element() : nullptr;
    Button* close = b.Button("ScanKeypadClose");
    Button* enter = b.Button("ScanKeypadOpen");
    Button* back = b.Button("ScanKeypadDelete");
    m_panel = b.Element("ScanKeypadPanel");
    m_entry = b.InputField("ScanKeypadEntry");
    m_message = b.Text("ScanKeypadMessage");
    std::array<Button*, 10> digits{};
    for (int d = 0; d < 10; ++d) digits[d] = b.Button("ScanKeypadKey" + std::to_string(d));
    for (int i = 0; i < kPrefixKeys; ++i) {
        m_prefixKeys[i] = b.Button("ScanKeypadPrefix" + std::to_string(i));
        m_prefixTexts[i] = b.Text("ScanKeypadPrefix" + std::to_string(i) + "Text");
    }
    // A lookup may have given null, so the listeners are connected only once Finish reports no
    // error.
    if (auto r = b.Finish("ScanKeypad"); !r) return r;
    open->onClick.AddListener([this] { OpenKeypad(); });
    close->onClick.AddListener([this] { CloseKeypad(); });
    enter->onClick.AddListener([this] { OpenByNumber(); });
    back->onClick.AddListener([this] { Backspace(); });
    for (int d = 0; d < 10; ++d) digits[d]->onClick.AddListener([this, d] { Press(std::to_string(d)); });
    // The text is read at the press, not captured here, because ShowPrefixes rewrites it at each
    // opening.
    for (int i = 0; i < kPrefixKeys; ++i)
        m_prefixKeys[i]->onClick.AddListener([this, i] { Press(m_prefixTexts[i]->text); });
    return {};
}

void ScanKeypad::Update() {
    // The card belongs to the scan view: it closes when the view is covered or a target opens.
    if (m_panel && m_panel->activeSelf() && objMW && !objMW->Search_Target) CloseKeypad();
}

void ScanKeypad::OpenKeypad() {
    if (!m_panel) return;
    m_entry->SetText("");
    m_message->text.clear();
    ShowPrefixes();
    m_panel->SetActive(true);
    // The card carries the same title; the button under it would only start the entry afresh.
    if (m_button) m_button->SetActive(false);
}

void ScanKeypad::CloseKeypad() {
    if (m_panel) m_panel->SetActive(false);
    if (m_button) m_button->SetActive(true);
}

void ScanKeypad::Press(const std::string& key) {
    m_message->text.clear();
    m_entry->SetText(m_entry->text() + key);
}

void ScanKeypad::Backspace() {
    m_message->text.clear();
    std::string t = m_entry->text();
    if (!t.empty()) t.pop_back();  // the keys type ASCII only
    m_entry->SetText(t);
}

// The trimmed entry must equal a row's first cell exactly. If the modal window refuses the target,
// the card stays open without the unknown-number message, which is for an empty entry or one that
// matches no row.
bool ScanKeypad::OpenByNumber() {
    if (!objMW) return false;
    const std::string number(Trim(m_entry->text()));
    for (const StringRow& row : *objMW->TargetsList) {
        if (row.empty() || number.empty() || row[0] != number) continue;
        Log("ScanKeypad: " + number);
        if (!objMW->CallOnTargetFoundModalWindow(number)) return false;
        CloseKeypad();
        return true;
    }
    m_message->text = kUnknownNumber;
    return false;
}

void ScanKeypad::ShowPrefixes() {
    // The letters the room's ids start with, in table order, as keys of their own.
    std::vector<std::string> prefixes;
    for (const StringRow& row : *objMW->TargetsList) {
        if (row.empty()) continue;
        // Counts the ASCII characters before the first digit: "AB12" stops at 2 and gives "AB",
        // "12" gives no prefix. Stopping at other bytes keeps the keys ASCII, as Backspace removes
        // a single byte.
        std::size_t n = 0;
        while (n < row[0].size() && !(row[0][n] >= '0' && row[0][n] <= '9') && (unsigned char)row[0][n] < 0x80) ++n;
        const std::string prefix = row[0].substr(0, n);
        if (!prefix.empty() && std::find(prefixes.begin(), prefixes.end(), prefix) == prefixes.end()) prefixes.push_back(prefix);
    }
    // Visits unused keys too, to hide those left from an earlier opening; prefixes beyond
    // kPrefixKeys get no key.
    for (int i = 0; i < kPrefixKeys; ++i) {
        const bool shown = i < int(prefixes.size());
        m_prefixKeys[i]->element().SetActive(shown);
        m_prefixTexts[i]->text = shown ? prefixes[i] : "";
        // The shown keys sit centred above the digits.
        const float count = float(std::min<std::size_t>(prefixes.size(), kPrefixKeys));
        // With 2 keys x is -135 and 135, with 3 it is -270, 0 and 270.
        m_prefixKeys[i]->element().rt.anchoredPosition.x = (float(i) - (count - 1) / 2) * 270;
    }
}

} // namespace zeko
