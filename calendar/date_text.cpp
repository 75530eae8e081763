/*
 * Turns a range picker's date announcements into the text shown in the search panel. An
 * announcement empties both stored texts first, then fills the single-day display and, when an end
 * comes with it, replaces that by the range display. Nothing arrives until Subscribe has attached
 * the listener to the picker.
 */
#include "calendar/date_text.h"

#include "engine/element.h"
#include "engine/log.h"
#include "engine/state.h"
#include "engine/ui_controls.h"
#include "engine/ui_graphics.h"

namespace zeko {

namespace {

void Show(Element* e, bool shown) {
    if (e) e->SetActive(shown);
}

// A field the visitor can type into keeps the text as its value; otherwise its second child
// shows it.
void SetFieldText(Element* field, const std::string& text) {
    if (!field) return;
    if (auto* input = field->GetComponent<InputField>()) {
        input->SetText(text);
        return;
    }
    if (Element* shown = field->GetChild(1))
        if (auto* t = shown->GetComponent<Text>()) t->text = text;
}

} // namespace

void DateText::Subscribe() {
    if (!m_DatePicker || m_subscribed == m_DatePicker) return;
    // Runs before the next line overwrites m_listener, because that number is what detaches this
    // object from the picker it listened to before.
    if (m_subscribed) m_subscribed->CalendersUpdated.RemoveListener(m_listener);
    m_listener = m_DatePicker->CalendersUpdated.AddListener([this](OptionalDate start, OptionalDate end) { CalenderUpdated(start, end); });
    m_subscribed = m_DatePicker;
    Show(m_DateText, true);
}

void DateText::CalenderUpdated(OptionalDate start, OptionalDate end) {
    starttext.clear();
    endtext.clear();
    if (!m_Culture) {
        LogError(element().Path() + ": the date text has no date culture");
        return;
    }
    // A full range passes through both blocks: for 5 to 14 March this one stores "05.03.2026", and
    // the block for the end then builds "05.03.2026 - 14.03.2026" from it and swaps the captions
    // and fields.
    if (start) {
        Show(m_DateText, false);
        Show(DatumZeitraumText, true);
        Show(DateInputFieldStart, true);
        Show(ZeitraumText, false);
        Show(DateInputFieldStartEnd, false);
        starttext = m_Culture->ShortDate(*start);
        SetFieldText(DateInputFieldStart, starttext);
    }
    if (end) {
        Show(ZeitraumText, true);
        Show(DateInputFieldStartEnd, true);
        Show(DatumZeitraumText, false);
        Show(DateInputFieldStart, false);
        endtext = m_Culture->ShortDate(*end);
        SetFieldText(DateInputFieldStartEnd, starttext + " - " + endtext);
    }
}

void DateText::DescribeState(StateWriter& out) const {
    out.Field("starttext", starttext);
    out.Field("endtext", endtext);
}

} // namespace zeko
