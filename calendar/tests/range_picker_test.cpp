/*
 * Checks how range pickers turn taps into a start and an end, for one and two calendars, in a form
 * that highlights the whole range and a form that marks just its ends. The first tap sets the
 * start, a later day completes the range, an earlier day becomes the new start, and a tap after a
 * complete range begins again. Tests read the picker's dates, the state of each day's button and
 * the announced pairs. Turning a page redraws the buttons, and the chosen dates must show up on
 * the new page.
 */
#include <gtest/gtest.h>

#include "calendar/tests/calendar_scene.h"
#include "engine/element.h"
#include "engine/ui_controls.h"
#include "engine/ui_graphics.h"

namespace zeko::test {
namespace {

class RangePickers : public CalendarScene {
protected:
    // Records just the announcements made after this call, so it has to come before the first tap.
    void Listen(RangePicker* picker) {
        picker->CalendersUpdated.AddListener([this](OptionalDate s, OptionalDate e) { announced.push_back({s, e}); });
    }
    // One pair per announcement; the end is empty while only the start is chosen.
    std::vector<std::pair<OptionalDate, OptionalDate>> announced;
};

// Lower-case day is the chrono type. Day with a capital looks up a date's button on a calendar
// page.
Date Mar(unsigned d) { return 2026y / std::chrono::March / day(d); }

TEST_F(RangePickers, TenThenFourteenHighlightsTheRange) {
    PickerParts parts = Picker(PickerKind::Single);
    Calender* c = parts.calenders[0];
    Listen(parts.picker);
    Tap(c, Mar(10));
    EXPECT_EQ(Day(c, Mar(10))->CurrentState, State::Selected);
    Tap(c, Mar(14));
    Frames(12);   // the selected colours fade in over 0.1 s

    // The picker announces after each tap, first the start alone and then the complete range.
    EXPECT_EQ(announced, (std::vector<std::pair<OptionalDate, OptionalDate>>{{Mar(10), std::nullopt}, {Mar(10), Mar(14)}}));
    // Completing the range moves the start from Selected to Highlighted, so both ends share the
    // state of the days between them.
    for (unsigned d = 10; d <= 14; ++d) EXPECT_EQ(Day(c, Mar(d))->CurrentState, State::Highlighted) << d;
    EXPECT_EQ(Day(c, Mar(9))->CurrentState, State::Normal);
    EXPECT_EQ(Day(c, Mar(15))->CurrentState, State::Normal);
    // The strip is put together from three sprites: one for the first day, one for the days
    // between and one for the last day.
    EXPECT_EQ(Day(c, Mar(10))->m_ButtonSecondaryImage->sprite, look.firstSprite);
    EXPECT_EQ(Day(c, Mar(12))->m_ButtonSecondaryImage->sprite, look.betweenSprite);
    EXPECT_EQ(Day(c, Mar(14))->m_ButtonSecondaryImage->sprite, look.lastSprite);
    // The ends keep their selected face; the days between show the strip through a clear face.
    EXPECT_EQ(Color32::From(Day(c, Mar(10))->m_ButtonPrimaryImage->color), look.selectedFace);
    EXPECT_EQ(Color32::From(Day(c, Mar(14))->m_ButtonText->color), look.selectedText);
    EXPECT_EQ(Color32::From(Day(c, Mar(12))->m_ButtonPrimaryImage->color), kTransparent);
    EXPECT_EQ(Color32::From(Day(c, Mar(12))->m_ButtonSecondaryImage->color), look.highlight);
    // The tapped day is logged before the stored start, so the later date comes first.
    EXPECT_TRUE(Logged("chosenDate -- m_StartDate: 14.03.2026--10.03.2026"));
}

TEST_F(RangePickers, AnEarlierSecondTapIsTheNewStart) {
    PickerParts parts = Picker(PickerKind::Single);
    Calender* c = parts.calenders[0];
    Listen(parts.picker);
    Tap(c, Mar(14));
    Tap(c, Mar(10));
    // The dates are not swapped into a range from 10 to 14: the 14th is dropped, and the picker
    // waits for an end again.
    EXPECT_EQ(parts.picker->m_StartDate, Mar(10));
    EXPECT_FALSE(parts.picker->m_EndDate);
    EXPECT_EQ(Day(c, Mar(14))->CurrentState, State::Normal);
    EXPECT_EQ(Day(c, Mar(10))->CurrentState, State::Selected);
    EXPECT_EQ(announced.back(), (std::pair<OptionalDate, OptionalDate>{Mar(10), std::nullopt}));
    EXPECT_TRUE(Logged("hello"));
    EXPECT_TRUE(Logged("hi"));
}

TEST_F(RangePickers, AThirdTapClearsTheRangeAndStartsAgain) {
    for (PickerKind kind : {PickerKind::Single, PickerKind::nhSingle}) {
        PickerParts parts = Picker(kind);
        Calender* c = parts.calenders[0];
        Tap(c, Mar(10));
        Tap(c, Mar(14));
        Tap(c, Mar(20));
        EXPECT_EQ(parts.picker->m_StartDate, Mar(20)) << int(kind);
        EXPECT_FALSE(parts.picker->m_EndDate);
        // Looks at the whole month, so a highlight left over from 10 to 14 March would show.
        for (unsigned d = 1; d <= 31; ++d)
            EXPECT_EQ(Day(c, Mar(d))->CurrentState, d == 20 ? State::Selected : State::Normal) << d;
        // Switched off so that the next round's picker is the only active one.
        parts.picker->element().SetActive(false);
    }
}

TEST_F(RangePickers, EndsOnlyPickersLeaveTheDaysBetweenAlone) {
    for (PickerKind kind : {PickerKind::nhSingle, PickerKind::nhDual}) {
        PickerParts parts = Picker(kind);
        Calender* c = parts.calenders[0];
        Tap(c, Mar(10));
        Tap(c, Mar(14));
        // In these two kinds the ends stay Selected after the range is complete, where the
        // highlighting kinds change them to Highlighted.
        EXPECT_EQ(Day(c, Mar(10))->CurrentState, State::Selected);
        EXPECT_EQ(Day(c, Mar(14))->CurrentState, State::Selected);
        for (unsigned d = 11; d <= 13; ++d) EXPECT_EQ(Day(c, Mar(d))->CurrentState, State::Normal) << d;
        // The image that carries the strip in the other kinds stays clear here.
        EXPECT_EQ(Color32::From(Day(c, Mar(12))->m_ButtonSecondaryImage->color), kTransparent);
        parts.picker->element().SetActive(false);
    }
}

TEST_F(RangePickers, DualPickerHighlightsEachMonthOnItsOwnCalendar) {
    PickerParts parts = Picker(PickerKind::Dual, true);
    Calender* first = parts.calenders[0];
    Calender* second = parts.calenders[1];
    EXPECT_EQ(first->Date, 2026y / March / 1d);
    // The second calendar starts one month after the first.
    EXPECT_EQ(second->Date, 2026y / April / 1d);
    Tap(first, Mar(28));
    Tap(second, 2026y / April / 3d);
    EXPECT_EQ(parts.picker->m_EndDate, 2026y / April / 3d);
    // The range from 28 March to 3 April is split by month: the first page lights its four March
    // days and the second its three April days.
    for (unsigned d = 28; d <= 31; ++d) EXPECT_EQ(Day(first, Mar(d))->CurrentState, State::Highlighted) << d;
    for (unsigned d = 1; d <= 3; ++d) {
        EXPECT_EQ(Day(second, 2026y / April / day(d))->CurrentState, State::Highlighted) << d;
        // April days shown on the March page stay as they were.
        EXPECT_EQ(Day(first, 2026y / April / day(d))->CurrentState, State::Normal) << d;
    }
    // 30 March is inside the range and also appears in the April page's first week, but it is
    // highlighted on its own month's page only.
    EXPECT_EQ(Day(second, Mar(30))->CurrentState, State::Normal);
}

TEST_F(RangePickers, DualPickerAnswersEachTapOnceAfterASecondSetUp) {
    PickerParts parts = Picker(PickerKind::Dual);
    // Runs the set-up again by hand. If that added a second tap handler, each tap would count as
    // two choices, and the second tap would no longer complete 10 to 14.
    parts.picker->Setup();
    Tap(parts.calenders[0], Mar(10));
    Tap(parts.calenders[0], Mar(14));
    EXPECT_EQ(parts.picker->m_StartDate, Mar(10));
    EXPECT_EQ(parts.picker->m_EndDate, Mar(14));
}

TEST_F(RangePickers, DecemberPagesShowJanuaryOfTheNextYear) {
    today = 2026y / December / 24d;
    PickerParts dual = Picker(PickerKind::Dual);
    EXPECT_EQ(dual.calenders[0]->Date, 2026y / December / 1d);
    // The month after December must also raise the year.
    EXPECT_EQ(dual.calenders[1]->Date, 2027y / January / 1d);
    EXPECT_EQ(dual.calenders[1]->m_DateLabel->text, "JANUAR 2027");
    Tap(dual.nextMonth->element());   // both calendars step
    EXPECT_EQ(dual.calenders[0]->Date, 2027y / January / 1d);
    EXPECT_EQ(dual.calenders[1]->Date, 2027y / February / 1d);
    Tap(dual.previousMonth->element());
    Tap(dual.previousMonth->element());
    // From January 2027 two steps back cross the year again and reach November 2026.
    EXPECT_EQ(dual.calenders[0]->Date, 2026y / November / 1d);
    dual.picker->element().SetActive(false);

    // A range from December into January, chosen on one calendar while paging.
    PickerParts single = Picker(PickerKind::Single);
    Calender* c = single.calenders[0];
    Tap(c, 2026y / December / 30d);
    single.picker->OnClick_NextCalenderMonth();
    EXPECT_EQ(c->Date, 2027y / January / 1d);
    // The start, on the January page's row of December days, stays hidden there.
    EXPECT_EQ(Day(c, 2026y / December / 30d)->CurrentState, State::Disabled);
    // The day is disabled on this page, so the tap changes nothing and the range still waits for
    // its end.
    Tap(c, 2026y / December / 30d);
    EXPECT_EQ(single.picker->m_StartDate, 2026y / December / 30d);
    Tap(c, 2027y / January / 2d);
    EXPECT_EQ(single.picker->m_EndDate, 2027y / January / 2d);
    EXPECT_EQ(Day(c, 2027y / January / 1d)->CurrentState, State::Highlighted);
    EXPECT_EQ(Day(c, 2027y / January / 2d)->CurrentState, State::Highlighted);
    single.picker->OnClick_PreviousCalenderMonth();
    // Back on the December page the highlight is drawn from the stored dates: 30 and 31 December
    // are inside the range, 29 is not.
    EXPECT_EQ(Day(c, 2026y / December / 30d)->CurrentState, State::Highlighted);
    EXPECT_EQ(Day(c, 2026y / December / 31d)->CurrentState, State::Highlighted);
    EXPECT_EQ(Day(c, 2026y / December / 29d)->CurrentState, State::Normal);
    single.picker->OnClick_NextCalenderYear();
    // A year step keeps the month: December 2026 becomes December 2027, and two steps back give
    // December 2025.
    EXPECT_EQ(c->Date, 2027y / December / 1d);
    single.picker->OnClick_PreviousCalenderYear();
    single.picker->OnClick_PreviousCalenderYear();
    EXPECT_EQ(c->m_DateLabel->text, "DEZEMBER 2025");
}

TEST_F(RangePickers, EndsOnlyDualMovesItsButtonsToTheRefreshedPage) {
    PickerParts parts = Picker(PickerKind::nhDual);
    // The cast relies on PickerKind::nhDual building this class.
    auto* picker = static_cast<nh_Dual_DateRangePicker*>(parts.picker);
    Tap(parts.calenders[1], 2026y / April / 2d);
    Tap(parts.calenders[1], 2026y / April / 6d);
    picker->OnClick_NextCalenderMonth();   // April now on the first calendar
    // The picker keeps pointers to the buttons of its two ends. When April moves from the second
    // calendar to the first, they must follow to that page's buttons, or later changes would
    // colour the wrong days.
    EXPECT_EQ(picker->m_StartDate_SelectedBTN, Day(parts.calenders[0], 2026y / April / 2d));
    EXPECT_EQ(picker->m_EndDate_SelectedBTN, Day(parts.calenders[0], 2026y / April / 6d));
    EXPECT_EQ(picker->m_StartDate_SelectedBTN->CurrentState, State::Selected);
}

TEST_F(RangePickers, ToggleAndCloseOnLastSelectionHideTheCalendars) {
    PickerParts parts = Picker(PickerKind::Single);
    Element& calendar = parts.calenders[0]->element();
    parts.picker->OnClick_ToggleCalenders();
    EXPECT_FALSE(calendar.activeSelf());
    parts.picker->OnClick_ToggleCalenders();
    // Set while the calendar is visible again. Choosing the start must leave it open, and only the
    // tap that completes the range closes it.
    parts.picker->m_CloseOnLastSelection = true;
    Tap(parts.calenders[0], Mar(3));
    EXPECT_TRUE(calendar.activeSelf());
    Tap(parts.calenders[0], Mar(5));
    EXPECT_FALSE(calendar.activeSelf());
}

TEST_F(RangePickers, DateTextShowsTheDayThenTheRange) {
    PickerParts parts = Picker(PickerKind::Single);
    Element& area = Panel("CalendarBlock");   // any element to hang the texts on
    // With a value, the icon is added first so that the text becomes child 1, the index read
    // further down.
    auto make = [&](const char* name, bool withValue) {
        Element* e = area.AppendChild(std::make_unique<Element>(name));
        if (withValue) {
            e->AppendChild(std::make_unique<Element>("Icon"));
            e->AppendChild(std::make_unique<Element>("Value"))->AddComponent<Text>();
        }
        return e;
    };
    Element* placeholder = make("DateTextPlaceholder", false);
    Element* single = make("DatumZeitraumText", false);
    Element* range = make("ZeitraumText", false);
    Element* startField = make("DateInputFieldStart", true);
    Element* rangeField = make("DateInputFieldStartEnd", true);
    // Receives the parent and not the five elements, so they have to hang there already for it to
    // find them.
    auto text = AttachDateText(area, parts.picker, dates.get());
    // Stops the test here on failure, because the result is dereferenced next.
    ASSERT_TRUE(text.ok()) << text.error();
    DateText* dt = *text;

    Tap(parts.calenders[0], Mar(5));
    EXPECT_EQ(dt->starttext, "05.03.2026");
    EXPECT_EQ(dt->endtext, "");
    // With a single day the single text and the start field show. The second tap swaps them for
    // the range text and the range field, so the two pairs are not visible together.
    EXPECT_FALSE(placeholder->activeSelf());
    EXPECT_TRUE(single->activeSelf() && startField->activeSelf());
    EXPECT_FALSE(range->activeSelf() || rangeField->activeSelf());
    EXPECT_EQ(startField->GetChild(1)->GetComponent<Text>()->text, "05.03.2026");

    Tap(parts.calenders[0], Mar(14));
    EXPECT_EQ(dt->endtext, "14.03.2026");
    EXPECT_TRUE(range->activeSelf() && rangeField->activeSelf());
    EXPECT_FALSE(single->activeSelf() || startField->activeSelf());
    EXPECT_EQ(rangeField->GetChild(1)->GetComponent<Text>()->text, "05.03.2026 - 14.03.2026");
}

} // namespace
} // namespace zeko::test
