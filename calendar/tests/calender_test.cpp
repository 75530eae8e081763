/*
 * Checks the month page and its day buttons: which dates fill the 42 places, which states and
 * colours they take, and how they respond to the pointer and to a rebuilt grid. Pointer tests go
 * through the scene's input queue and read the result after a frame. Others call Setup or
 * UpdateState directly to reach cases a tap cannot produce, such as a missing display state or an
 * absent date.
 */
#include <gtest/gtest.h>

#include "calendar/tests/calendar_scene.h"
#include "engine/element.h"
#include "engine/ui_graphics.h"

namespace zeko::test {
namespace {

using Calenders = CalendarScene;

// One expected month page. gridStart and gridEnd are both shown, 41 days apart, and weekdays is
// the seven column labels joined from left to right.
struct GridCase {
    int year, month;
    DayOfWeek first;
    Date gridStart, gridEnd;
    const char* title;
    const char* weekdays;
};

TEST_F(Calenders, MonthPagesStartOnTheGridsFirstWeekday) {
    // The cases cover the edges of the page: February 2027 begins on a Monday and so has no
    // leading days, March 2026 has six with Monday first and none with Sunday first, December runs
    // into the next year, and February 2028 has 29 days.
    const GridCase cases[] = {
        {2026, 3, DayOfWeek::Monday, 2026y / February / 23d, 2026y / April / 5d, "MÄRZ 2026", "MDMDFSS"},
        {2027, 2, DayOfWeek::Monday, 2027y / February / 1d, 2027y / March / 14d, "FEBRUAR 2027", "MDMDFSS"},
        {2026, 3, DayOfWeek::Sunday, 2026y / March / 1d, 2026y / April / 11d, "MÄRZ 2026", "SMDMDFS"},
        {2026, 12, DayOfWeek::Monday, 2026y / November / 30d, 2027y / January / 10d, "DEZEMBER 2026", "MDMDFSS"},
        {2028, 2, DayOfWeek::Monday, 2028y / January / 31d, 2028y / March / 12d, "FEBRUAR 2028", "MDMDFSS"},
    };
    PickerParts parts = Picker(PickerKind::Single);
    Calender* c = parts.calenders[0];
    for (const GridCase& g : cases) {
        // The same calendar is set up again for each case, so a state, label or bold day left over
        // from the page before would fail the checks.
        c->Setup(g.year, g.month, g.first, false, std::nullopt, std::nullopt, parts.tweens);
        ASSERT_EQ(c->CalenderButtons.size(), 42u);
        EXPECT_EQ(c->StartDate(), g.gridStart) << g.title;
        EXPECT_EQ(c->CalenderButtons.front()->Date, g.gridStart) << g.title;
        // The pinned today, 10 March 2026, is on the two March pages only; on the other three no
        // day may be bold.
        for (CalenderButton* b : c->CalenderButtons)
            EXPECT_EQ(b->m_ButtonText->fontStyle, b->Date == today ? FontStyle::Bold : FontStyle::Normal);
        EXPECT_EQ(c->CalenderButtons.back()->Date, g.gridEnd) << g.title;
        EXPECT_EQ(c->m_DateLabel->text, g.title);
        std::string labels;
        for (Text* t : c->m_DaysOfWeekLabels) labels += t->text;
        EXPECT_EQ(labels, g.weekdays) << g.title;
        for (CalenderButton* b : c->CalenderButtons) {
            const bool inMonth = unsigned(b->Date.month()) == unsigned(g.month);
            // With days of other months not shown, those buttons are disabled but still carry
            // their date and number, which is why the text is checked for all 42.
            EXPECT_EQ(b->CurrentState, inMonth ? State::Normal : State::Disabled) << g.title << " " << unsigned(b->Date.day());
            EXPECT_EQ(b->m_ButtonText->text, std::to_string(unsigned(b->Date.day())));
        }
    }
}

TEST_F(Calenders, DaysOfOtherMonthsStayUsableWhenShown) {
    PickerParts parts = Picker(PickerKind::Single, true);
    // The March 2026 page starts with this day, so it stands for the other months and 2 March for
    // the month itself.
    CalenderButton* feb = Day(parts.calenders[0], 2026y / February / 23d);
    ASSERT_NE(feb, nullptr);
    EXPECT_EQ(feb->CurrentState, State::Normal);
    EXPECT_EQ(Color32::From(feb->m_ButtonText->color), look.otherMonthText);
    EXPECT_EQ(Color32::From(Day(parts.calenders[0], 2026y / March / 2d)->m_ButtonText->color), look.normalText);
}

TEST_F(Calenders, PressesOnDisabledDaysRaiseNoEvent) {
    PickerParts parts = Picker(PickerKind::Single);
    Calender* c = parts.calenders[0];
    int downs = 0;
    c->PointerDown.AddListener([&](CalenderButton*, Date, Calender*) { ++downs; });
    // Both days are on the March page, one before the month and one after it. The later tap on 12
    // March shows that the listener does hear presses, so the zero is not due to taps that miss.
    Tap(c, 2026y / February / 25d);
    Tap(c, 2026y / April / 2d);
    EXPECT_EQ(downs, 0);
    EXPECT_FALSE(parts.picker->m_StartDate);
    Tap(c, 2026y / March / 12d);
    EXPECT_EQ(downs, 1);
}

TEST_F(Calenders, HoverComesAndGoesWhileNoEndIsChosen) {
    PickerParts parts = Picker(PickerKind::Single);
    Calender* c = parts.calenders[0];
    CalenderButton* day = Day(c, 2026y / March / 12d);
    const Vec2 at = day->element().ScreenRect().Center();
    scene->input().pointerQueue.push_back({PointerAction::Move, 0, at, false});
    Frames(1);
    EXPECT_EQ(day->CurrentState, State::Hover);
    EXPECT_EQ(Color32::From(day->m_ButtonPrimaryImage->color), look.hoverFace);
    // A point away from the day, so the pointer leaves the button and the hover look has to go.
    scene->input().pointerQueue.push_back({PointerAction::Move, 0, {5, 5}, false});
    Frames(1);
    EXPECT_EQ(day->CurrentState, State::Normal);

    // The end is set directly, without a start or a tap. The same move that caused the hover look
    // above must now leave the day in its normal state.
    parts.picker->m_EndDate = 2026y / March / 20d;
    scene->input().pointerQueue.push_back({PointerAction::Move, 0, at, false});
    Frames(1);
    EXPECT_EQ(day->CurrentState, State::Normal);
}

TEST_F(Calenders, AButtonWithoutAHighlightLookWarnsAndKeepsItsLook) {
    PickerParts parts = Picker(PickerKind::Single);
    Calender* c = parts.calenders[0];
    CalenderButton* day = Day(c, 2026y / March / 12d);
    // Removed before Setup is called, since that is where the warning is logged. Clearing the
    // lines drops what assembling the picker logged, so the count covers this one call.
    day->m_HighlightedState.reset();
    lines.clear();
    day->Setup(c, day->Date, "12", false, parts.tweens);
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "WARNING there's not highlight script defined, if this is the case, no highlight will be shown"),
              1);
    const Color before = day->m_ButtonPrimaryImage->color;
    // The 12th lies between the 10th and the 14th, where a highlight look would send the face to
    // kTransparent. Without one the state still changes, but the face must keep its colour and an
    // error is logged.
    day->UpdateState(State::Highlighted, c->Date, 2026y / March / 10d, 2026y / March / 14d);
    EXPECT_EQ(day->CurrentState, State::Highlighted);
    EXPECT_EQ(day->m_ButtonPrimaryImage->color, before);
    EXPECT_TRUE(LoggedError("no display state for Highlighted"));
}

TEST_F(Calenders, BuildingAgainReplacesTheButtonsOfEveryRow) {
    PickerParts parts = Picker(PickerKind::Single);
    Tap(parts.calenders[0], 2026y / March / 12d);   // its colours fade in while the grid goes
    parts.spawner->m_Spawn = true;
    // This frame lets the spawner see the flag and rebuild. The ten after it keep the tweens
    // running, so a fade still aimed at a destroyed button would have its chance to do harm.
    Frames(1);
    Frames(10);
    // The selection has to survive the rebuild by date: the picker must now hold the new button
    // for 12 March.
    EXPECT_EQ(parts.picker->m_StartDate_SelectedBTN, Day(parts.calenders[0], 2026y / March / 12d));
    Tap(parts.calenders[0], 2026y / March / 8d);   // resets the old start button, which must be a live one
    EXPECT_EQ(Day(parts.calenders[0], 2026y / March / 12d)->CurrentState, State::Normal);
    EXPECT_FALSE(parts.spawner->m_Spawn);
    // A row whose old buttons had not been removed would hold 14 children here.
    for (Element* row : parts.spawner->m_Calenders[0].Rows) EXPECT_EQ(row->ChildCount(), 7);
    EXPECT_EQ(parts.calenders[0]->CalenderButtons.size(), 42u);
    EXPECT_EQ(parts.calenders[0]->CalenderButtons[0]->Date, 2026y / February / 23d);
}

TEST_F(Calenders, NormalStateWithoutDatesLogsAndChangesOnlyTheSecondaryPicture) {
    NormalDisplayState normal;
    UITweenManager tweens;
    Image face, secondary;
    Text label;
    // White at the start, so that clearing the secondary picture is a visible change.
    secondary.color = Color::White();
    normal.Setup(&face, &secondary, &label, &tweens);
    const Color faceBefore = face.color;
    // One absent date is enough to take the error path, even though the calendar date is given. No
    // frame is run before the checks, because these colour changes have no duration and apply at
    // once.
    normal.UpdateState(std::nullopt, 2026y / March / 1d, std::nullopt, std::nullopt);
    EXPECT_TRUE(LoggedError("UHOH: buttonDate or calenderDate == null"));
    EXPECT_EQ(secondary.color, Color::Clear());
    EXPECT_EQ(face.color, faceBefore);
}

} // namespace
} // namespace zeko::test
