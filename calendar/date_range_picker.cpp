/*
 * Turns button events into a start and an end date and paints them on one or two month pages.
 * Setup attaches the listeners; each page redraw then comes back through OnCalenderRefreshed,
 * which paints the stored dates again, so the selection survives paging. Taps go through
 * OnPointerDown, dates from elsewhere through Select, and both report through CalendersUpdated.
 * The dates are the lasting state, while the button pointers refer to grid slots whose dates
 * change with the page.
 */
#include "calendar/date_range_picker.h"

#include "engine/element.h"
#include "engine/log.h"
#include "engine/state.h"

namespace zeko {

using State = CalenderButton::State;

std::vector<Calender*> RangePicker::CalenderList() const {
    std::vector<Calender*> list;
    for (Calender* c : {First(), Second()})
        if (c) list.push_back(c);
    return list;
}

// Connects the picker to one calendar and records the listener ids under the slot. With two
// calendars just this picker's own listeners are removed, so those of others stay; the removal
// goes to the calendar stored in the slot, which may differ from the new one.
void RangePicker::Attach(Calender& calender, std::size_t slot) {
    if (m_attached.size() <= slot) m_attached.resize(slot + 1);
    Attached& own = m_attached[slot];
    if (m_calenders == Calenders::One) {
        // A single picker is the calendar's only listener.
        calender.PointerEnter.RemoveAllListeners();
        calender.PointerDown.RemoveAllListeners();
        calender.PointerExit.RemoveAllListeners();
        calender.CalenderRefreshed.RemoveAllListeners();
    } else if (own.calender) {
        own.calender->PointerEnter.RemoveListener(own.enter);
        own.calender->PointerDown.RemoveListener(own.down);
        own.calender->PointerExit.RemoveListener(own.exit);
        own.calender->CalenderRefreshed.RemoveListener(own.refreshed);
    }
    own.calender = &calender;
    own.enter = calender.PointerEnter.AddListener([this](CalenderButton* b, Calender* c) { OnPointerEnter(b, c); });
    own.down = calender.PointerDown.AddListener([this](CalenderButton* b, zeko::Date d, Calender* c) { OnPointerDown(b, d, c); });
    own.exit = calender.PointerExit.AddListener([this](CalenderButton* b, Calender* c) { OnPointerExit(b, c); });
    own.refreshed = calender.CalenderRefreshed.AddListener(
        [this](zeko::Date cd, CalenderButton* b, zeko::Date bd) { OnCalenderRefreshed(cd, b, bd); });
}

void RangePicker::Setup() {
    // Set first, so that Start does not run Setup a second time, even if the missing culture ends
    // it early.
    m_isSetUp = true;
    const auto calenders = CalenderList();
    // Listeners have to be in place before ShowMonth, because the refresh events it raises are
    // what mark an existing selection.
    for (std::size_t i = 0; i < calenders.size(); ++i) Attach(*calenders[i], i);
    if (!m_Culture) {
        LogError(element().Path() + ": the picker has no date culture; it cannot show the current month");
        return;
    }
    ShowMonth(m_Culture->Today());
    // The grids may have been built anew: the chosen days' buttons are looked up again.
    FindSelectedButtons();
}

void RangePicker::ShowMonth(zeko::Date month) {
    // Reduced to the 1st, then moved on one month per calendar: a date in December 2024 gives
    // December 2024 and January 2025.
    zeko::Date shown = month.year() / month.month() / std::chrono::day(1);
    for (Calender* c : CalenderList()) {
        c->Setup(int(shown.year()), int(unsigned(shown.month())), m_FirstDayOfWeek, m_ShowDaysInOtherMonths, std::nullopt,
                 std::nullopt, UITweenManager);
        shown = AddMonths(shown, 1);
    }
}

// Replaces the selection from outside, without a tap. The reset clears old marks even when no page
// is redrawn, which happens when both the start and the culture are absent.
void RangePicker::Select(OptionalDate start, OptionalDate end) {
    for (Calender* c : CalenderList())
        for (CalenderButton* b : c->CalenderButtons)
            if (b) b->ResetToOriginal();
    m_StartDate = start;
    // An end without a start is dropped, so the selection is empty, started or complete. Both
    // dates must be stored before ShowMonth, whose refresh reads them.
    m_EndDate = start ? end : std::nullopt;
    if (start)
        ShowMonth(*start);
    else if (m_Culture)
        ShowMonth(m_Culture->Today());
    FindSelectedButtons();
    CalendersUpdated.Invoke(m_StartDate, m_EndDate);
}

void RangePicker::FindSelectedButtons() {
    m_StartDate_SelectedBTN = nullptr;
    CalenderButton** endButton = EndButton();
    if (endButton) *endButton = nullptr;
    for (Calender* c : CalenderList())
        for (CalenderButton* b : c->CalenderButtons) {
            // Disabled buttons are hidden days of other months and cannot stand for a chosen day.
            // When a date appears on both pages, the first page's button is kept.
            if (!b || b->CurrentState == State::Disabled) continue;
            if (m_StartDate && b->Date == *m_StartDate && !m_StartDate_SelectedBTN) m_StartDate_SelectedBTN = b;
            if (endButton && m_EndDate && b->Date == *m_EndDate && !*endButton) *endButton = b;
        }
}

void RangePicker::Page(int months) {
    // Counts from the first calendar, so two pages move together: March and April paged by 1
    // become April and May, not May and June.
    if (Calender* first = First()) ShowMonth(AddMonths(first->Date, months));
}

void RangePicker::OnClick_ToggleCalenders() {
    for (Calender* c : CalenderList()) c->element().SetActive(!c->element().activeSelf());
}

void RangePicker::ClearSelection() {
    // With highlighting, each day between the ends may be painted, so all buttons are reset;
    // otherwise the two remembered end buttons suffice.
    if (m_highlighting == Highlighting::InBetween) {
        for (Calender* c : CalenderList())
            for (CalenderButton* b : c->CalenderButtons)
                if (b) b->ResetToOriginal();
    } else {
        if (m_StartDate_SelectedBTN) m_StartDate_SelectedBTN->ResetToOriginal();
        if (CalenderButton** end = EndButton(); end && *end) (*end)->ResetToOriginal();
    }
    m_StartDate.reset();
    m_EndDate.reset();
}

void RangePicker::ChooseStart(CalenderButton* button, zeko::Date date, Calender* calender) {
    m_StartDate = date;
    m_StartDate_SelectedBTN = button;
    CalendersUpdated.Invoke(m_StartDate, std::nullopt);
    button->UpdateState(State::Selected, calender->Date, m_StartDate, m_EndDate);
}

// Moves the selection one step per tap. With the 10th as start, a tap on the 15th completes the
// range, while a tap on the 8th or on the 10th itself makes that day the new start. A tap after a
// complete range clears it and begins again.
void RangePicker::OnPointerDown(CalenderButton* button, zeko::Date d, Calender* calender) {
    if (!button || !calender) return;
    if (m_StartDate && m_EndDate) ClearSelection();

    if (!m_StartDate) {
        if (button->CurrentState == State::Disabled) return;
        ChooseStart(button, d, calender);
        return;
    }
    if (d <= *m_StartDate) {
        if (button->CurrentState == State::Disabled) return;
        Trace(d, true);
        // The old start is reset before the new one is painted; in the other order, tapping the
        // start day again would wipe its own mark.
        if (m_StartDate_SelectedBTN) m_StartDate_SelectedBTN->ResetToOriginal();
        ChooseStart(button, d, calender);
        return;
    }
    Trace(d, false);
    m_EndDate = d;
    button->UpdateState(State::Selected, calender->Date, m_StartDate, m_EndDate);
    if (CalenderButton** end = EndButton()) *end = button;
    // Runs after the end is painted Selected, because the loop includes both ends and puts
    // Highlighted on top of it.
    if (m_highlighting == Highlighting::InBetween) HighlightRange();
    CalendersUpdated.Invoke(m_StartDate, m_EndDate);
    // The listeners have been told by now, so hiding the calendars comes last.
    if (m_CloseOnLastSelection)
        for (Calender* c : CalenderList()) c->element().SetActive(false);
}

// Needs both dates. Each day is looked up on each page, and a day without a button there is
// skipped. On January and February pages, 30 January to 2 February paints two days on each.
void RangePicker::HighlightRange() {
    for (zeko::Date x = *m_StartDate; x <= *m_EndDate; x = AddDays(x, 1)) {
        for (Calender* c : CalenderList()) {
            // Keeps a dual picker from painting the same day twice, once on its own page and once
            // as a trailing or leading day of the other.
            if (OwnMonthOnly() && !DateIsInCalenderMonth(x, c->Date)) continue;
            for (CalenderButton* b : c->CalenderButtons) {
                if (!b || b->Date != x || b->CurrentState == State::Disabled) continue;
                b->UpdateState(State::Highlighted, c->Date, m_StartDate, m_EndDate);
                break;
            }
        }
    }
}

void RangePicker::OnPointerEnter(CalenderButton* button, Calender* calender) {
    // Hover is for Normal buttons while the range is still open; it would otherwise paint over a
    // selected or highlighted day.
    if (!button || !calender || button->CurrentState != State::Normal || m_EndDate) return;
    if (OwnMonthOnly() && !DateIsInCalenderMonth(button->Date, calender->Date)) return;
    button->UpdateState(State::Hover, calender->Date, m_StartDate, m_EndDate);
}

void RangePicker::OnPointerExit(CalenderButton* button, Calender* calender) {
    // A button pressed while hovered is no longer in Hover, so leaving it keeps its selection
    // mark.
    if (!button || !calender || button->CurrentState != State::Hover) return;
    button->UpdateState(State::Normal, calender->Date, m_StartDate, m_EndDate);
}

void RangePicker::OnCalenderRefreshed(zeko::Date calenderDate, CalenderButton* b, zeko::Date x) {
    // A day of a neighbouring month that the page does not offer stays hidden, even when it is
    // the start or the end: marked, it would show on an empty slot and take taps.
    if (!b || b->CurrentState == State::Disabled) return;
    if (OwnMonthOnly() && !DateIsInCalenderMonth(x, calenderDate)) return;
    const bool isStart = m_StartDate && x == *m_StartDate;
    const bool isEnd = m_EndDate && x == *m_EndDate;
    if (m_highlighting == Highlighting::EndsOnly) {
        if (!isStart && !isEnd) return;
        b->UpdateState(State::Selected, calenderDate, m_StartDate, m_EndDate);
        // A page change puts the chosen dates on other buttons, so the remembered buttons follow
        // the refresh here.
        if (m_calenders == Calenders::Two) {
            if (isStart) m_StartDate_SelectedBTN = b;
            if (CalenderButton** end = EndButton(); end && isEnd) *end = b;
        }
        return;
    }
    // With one date chosen there is no range yet, and the day is just Selected. With both, the
    // ends get Selected and then Highlighted, the same order as when the range is tapped.
    if ((isStart && !m_EndDate) || (isEnd && !m_StartDate)) {
        b->UpdateState(State::Selected, calenderDate, m_StartDate, m_EndDate);
    } else if (isStart || isEnd) {
        b->UpdateState(State::Selected, calenderDate, m_StartDate, m_EndDate);
        b->UpdateState(State::Highlighted, calenderDate, m_StartDate, m_EndDate);
    } else if (m_StartDate && m_EndDate && *m_StartDate <= x && x <= *m_EndDate) {
        b->UpdateState(State::Highlighted, calenderDate, m_StartDate, m_EndDate);
    }
}

namespace {
std::string DateText(OptionalDate d) {
    if (!d) return "";
    char text[16];
    // 5 March 2024 becomes 05.03.2024. Even a negative five-digit year fits the 16 bytes with the
    // terminator.
    std::snprintf(text, sizeof text, "%02u.%02u.%04d", unsigned(d->day()), unsigned(d->month()), int(d->year()));
    return text;
}
} // namespace

// Called before the start is replaced, so it logs the tapped date beside the previous start and
// that start's button.
void Single_DateRangePicker::Trace(zeko::Date chosen, bool newStart) {
    Log("chosenDate -- m_StartDate: " + DateText(chosen) + "--" + DateText(m_StartDate));
    Log("m_StartDate_SelectedBTN: " + (m_StartDate_SelectedBTN ? m_StartDate_SelectedBTN->element().name() : std::string("null")));
    if (newStart) {
        Log("hello");
        Log("hi");
    }
}

void Single_DateRangePicker::DescribeState(StateWriter& out) const {
    out.Field("m_StartDate", DateText(m_StartDate));
    out.Field("m_EndDate", DateText(m_EndDate));
}

} // namespace zeko
