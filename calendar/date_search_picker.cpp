/*
 * Runs the calendar pop-up of a date search, from opening with two texts to handing the confirmed
 * texts to onRangeChosen. Open stores the texts, and Opened connects the listeners, applies the
 * design and selects the range. Typed text takes the same path through SelectTexts. Confirming
 * reads the text fields of objDT rather than the picker's dates, and parses them again before
 * anything is searched.
 */
#include "calendar/date_search_picker.h"

#include <utility>

#include "calendar/date_range_picker.h"
#include "calendar/date_text.h"
#include "calendar/day_button_look.h"
#include "engine/element.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/state.h"
#include "engine/ui_controls.h"
#include "engine/ui_graphics.h"
#include "sync/prepare_target_features.h"

namespace zeko {

// Opened calls this too, since the panel may become active before the regular start; the flag
// keeps each listener from being added twice.
void DateSearchPicker::Start() {
    if (m_connected) return;
    m_connected = true;
    if (ConfirmButton) ConfirmButton->onClick.AddListener([this] { Confirm(); });
    if (CancelButton) CancelButton->onClick.AddListener([this] { Close(); });
    if (SingleDateRangePicker) {
        // Confirming needs a chosen day; until then the button rests, half faded.
        SingleDateRangePicker->CalendersUpdated.AddListener([this](OptionalDate start, OptionalDate) { SetConfirmable(start.has_value()); });
        // A selection made before the listener was added raised no call to it, so the button takes
        // its first state from the picker directly.
        SetConfirmable(SingleDateRangePicker->m_StartDate.has_value());
        if (objDT)
            for (Element* field : {objDT->DateInputFieldStart, objDT->DateInputFieldStartEnd})
                if (auto* input = field ? field->GetComponent<InputField>() : nullptr)
                    input->onEndEdit.AddListener([this](const std::string& text) { Typed(text); });
    }
}

void DateSearchPicker::SetConfirmable(bool confirmable) {
    if (!ConfirmButton) return;
    ConfirmButton->interactable = confirmable;
    // Touches the alpha alone; the colour itself belongs to ApplyDesign.
    if (ConfirmFace) ConfirmFace->color.a = confirmable ? 1.0f : 0.4f;
}

void DateSearchPicker::ApplyDesign() {
    if (!m_sync || !SingleDateRangePicker) return;
    const DesignMultiApp& d = m_sync->ControlDesignMultiApp;
    DayButtonLook look = DayButtonLookFromDesign(d);
    LoadRangeSprites(look, scene().services().sprites);
    // Buttons get their look here and are set up again when the following selection redraws the
    // page.
    if (Calender* c = SingleDateRangePicker->m_Calender)
        for (CalenderButton* b : c->CalenderButtons)
            if (b) ApplyLook(*b, look);
    // A colour the design does not yield leaves the present one in place.
    if (auto main = DesignColour32(d.GDFormaColor)) {
        if (Title) Title->color = main->ToColor();
        // The alpha is carried over because it shows whether confirming is possible; a full colour
        // assignment would make a resting button look active.
        if (ConfirmFace) ConfirmFace->color = {main->r / 255.0f, main->g / 255.0f, main->b / 255.0f, ConfirmFace->color.a};
        if (SingleDateRangePicker->m_Calender && SingleDateRangePicker->m_Calender->m_DateLabel)
            SingleDateRangePicker->m_Calender->m_DateLabel->color = main->ToColor();
    }
    if (auto onMain = DesignColour32(d.GDCategoryButtonTextColorActiv); onMain && ConfirmText) ConfirmText->color = onMain->ToColor();
}

// The texts must be stored before the panel is activated, because activation runs Opened, which
// reads them. A panel that is already visible gets no activation, so Opened is called directly.
void DateSearchPicker::Open(std::string_view from, std::string_view to) {
    m_from = from;
    m_to = to;
    if (CalenderPopUpPanel && !CalenderPopUpPanel->activeInHierarchy())
        CalenderPopUpPanel->SetActive(true);   // opens through OnActiveChanged
    else
        Opened();
}

void DateSearchPicker::OnActiveChanged(bool activeInHierarchy) {
    Behaviour::OnActiveChanged(activeInHierarchy);
    if (activeInHierarchy) Opened();
}

void DateSearchPicker::Opened() {
    // Taking the texts out empties the members, so a later activation that did not come through
    // Open starts without a selection instead of repeating the last range.
    const std::string from = std::exchange(m_from, {}), to = std::exchange(m_to, {});
    // Has to precede the selection below, whose CalendersUpdated call sets the confirm button.
    Start();
    ApplyDesign();
    if (!SingleDateRangePicker || !m_Culture) {
        LogError("DateSearchPicker: no picker or date culture; the calendar cannot open");
        return;
    }
    if (from.empty()) {
        SingleDateRangePicker->Select(std::nullopt, std::nullopt);
        return;
    }
    // A refused text leaves the picker's earlier selection standing, so it is cleared here; a
    // fresh opening should not show an old range.
    if (!SelectTexts(from, to)) SingleDateRangePicker->Select(std::nullopt, std::nullopt);
}

// Parses and checks both texts before changing the selection, and returns false with the selection
// untouched if either fails. An empty end means a single day. The callers have already checked the
// picker and the culture.
bool DateSearchPicker::SelectTexts(std::string_view from, std::string_view to) {
    OptionalDate start = m_Culture->ParseShortDate(from);
    OptionalDate end = to.empty() ? std::nullopt : m_Culture->ParseShortDate(to);
    std::string problem;
    if (!start)
        problem = "'" + std::string(from) + "' is no date";
    else if (!to.empty() && !end)
        problem = "'" + std::string(to) + "' is no date";
    else if (end && *end < *start)
        problem = "the range " + std::string(from) + " - " + std::string(to) + " ends before it starts";
    if (!problem.empty()) {
        LogError("DateSearchPicker: " + problem + "; the calendar shows the current month");
        // Moves the page but keeps the chosen dates, which the refresh marks again if they are on
        // it.
        SingleDateRangePicker->ShowMonth(m_Culture->Today());
        return false;
    }
    // An end on the start day is a single day.
    if (end && *end == *start) end.reset();
    SingleDateRangePicker->Select(start, end);
    return true;
}

// Splits at the first hyphen with a space on both sides; text without one is taken as a single
// day. For "A - B" the separator is at 1, so the start is the first character and the end begins
// at 1 + 3 = 4.
void DateSearchPicker::Typed(const std::string& text) {
    if (!SingleDateRangePicker || !m_Culture || !objDT) return;
    const std::size_t dash = text.find(" - ");
    const std::string from = dash == std::string::npos ? text : text.substr(0, dash);
    const std::string to = dash == std::string::npos ? std::string() : text.substr(dash + 3);
    if (SelectTexts(from, to)) return;
    // The fields show the range that stays chosen.
    objDT->CalenderUpdated(SingleDateRangePicker->m_StartDate, SingleDateRangePicker->m_EndDate);
}

void DateSearchPicker::Close() {
    if (CalenderPopUpPanel) CalenderPopUpPanel->SetActive(false);
}

// Returns the field texts as they stand once they parse; no value means there is nothing to
// search. An empty end or an end equal to the start is accepted, an end before the start is not.
std::optional<DateSearchFields> DateSearchPicker::ChosenRange() const {
    if (!objDT || !m_Culture || objDT->starttext.empty()) return std::nullopt;
    const OptionalDate start = m_Culture->ParseShortDate(objDT->starttext);
    if (!start) {
        LogError("DateSearchPicker: the start '" + objDT->starttext + "' is no date; nothing is searched");
        return std::nullopt;
    }
    if (!objDT->endtext.empty()) {
        const OptionalDate end = m_Culture->ParseShortDate(objDT->endtext);
        if (!end || *end < *start) {
            LogError("DateSearchPicker: " + objDT->starttext + " - " + objDT->endtext + " is no range; nothing is searched");
            return std::nullopt;
        }
    }
    return DateSearchFields{objDT->starttext, objDT->endtext};
}

void DateSearchPicker::Confirm() {
    const auto range = ChosenRange();
    // Without a usable range the panel stays open, so the entry can be corrected.
    if (!range) return;
    Log("DateSearchPicker: search from " + range->goSearchDateFrom + " to " + range->goSearchDateTo);
    // The panel is closed before the callback runs; the range is a local copy and does not depend
    // on it.
    Close();
    if (onRangeChosen) onRangeChosen(*range);
}

void DateSearchPicker::DescribeState(StateWriter& out) const {
    // Reports the texts unchecked, unlike ChosenRange, so half-entered or invalid input shows up
    // as it is.
    const auto range = objDT ? std::optional<DateSearchFields>(DateSearchFields{objDT->starttext, objDT->endtext}) : std::nullopt;
    out.Field("goSearchDateFrom", range ? range->goSearchDateFrom : std::string());
    out.Field("goSearchDateTo", range ? range->goSearchDateTo : std::string());
    // This is the panel's own flag, which can be true while an inactive parent hides it.
    out.Field("open", CalenderPopUpPanel && CalenderPopUpPanel->activeSelf());
}

} // namespace zeko
