/*
 * Checks two month calendars that handle taps differently, and the flags that are reset when the
 * scene quits. One calendar writes a tap into whichever of its start and end fields is active; the
 * other alternates between start and end. The helpers attach a calendar to a panel and run a frame
 * so that it draws its first month, then the tests tap cells and read texts, colours, circles and
 * strips. The first month follows from today, so a test that wants another one sets it before
 * attaching.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "calendar/boolean_manager.h"
#include "calendar/tests/calendar_scene.h"
#include "engine/element.h"
#include "engine/ui_graphics.h"
#include "screens/modal_window.h"
#include "sync/prepare_target_features.h"

namespace zeko::test {
namespace {

class MonthCalendars : public CalendarScene {
protected:
    CalendarScript* Script() {
        auto s = AttachCalendarScript(*scene, Panel("MonthCalendarPanel"), dates.get());
        EXPECT_TRUE(s.ok()) << s.error();
        Frames(1);   // Start: the current month, the start field active
        return *s;
    }
    CalendarManager* Manager() {
        auto m = AttachCalendarManager(*scene, Panel("MonthCalendarManagerPanel"), dates.get());
        EXPECT_TRUE(m.ok()) << m.error();
        Frames(1);
        return *m;
    }
    // Turns a day into a cell index by adding the empty places before the 1st: in March 2026 the
    // offset is 6, so day 10 is cell 15. Look the cell up again after a month change, because the
    // cells are rebuilt then.
    static ButtonManager* CellOfDay(CalendarScript* s, int day) { return s->cells[std::size_t(s->firstdayofMonth + day - 1)]; }
    void TapDay(CalendarScript* s, int day) { Tap(CellOfDay(s, day)->element()); }
    // Walks cells and grid in step, so both must have the same layout. Cells whose grid value is
    // not positive are skipped, and the day numbers returned come from the grid, not from the
    // labels.
    static std::vector<int> Coloured(const std::vector<ButtonManager*>& cells, const std::vector<int>& grid, Color c) {
        std::vector<int> days;
        for (std::size_t i = 0; i < cells.size(); ++i)
            if (grid[i] > 0 && cells[i]->label->color == c) days.push_back(grid[i]);
        return days;
    }
};

TEST_F(MonthCalendars, MarchTwentyTwentySixFillsSixWeeks) {
    CalendarScript* s = Script();
    EXPECT_EQ(s->HeaderMonthYear->text, "März 2026 ");
    // 6 places before the 1st plus 31 days make 37, which rounds up to six full weeks of 7.
    ASSERT_EQ(s->MonthArr.size(), 42u);
    // 1 March 2026 is a Sunday and the week starts on Monday, so the 1st lands in the seventh
    // column, index 6. The 31st follows at 6 + 31 - 1 = 36.
    EXPECT_EQ(s->firstdayofMonth, 6);
    EXPECT_EQ(s->MonthArr[6], 1);
    EXPECT_EQ(s->MonthArr[36], 31);
    EXPECT_EQ(s->cells.size(), 42u);
    EXPECT_EQ(Coloured(s->cells, s->MonthArr, CalendarScript::kWeekendRed), (std::vector<int>{1, 7, 8, 14, 15, 21, 22, 28, 29}));
    // The neighbouring months' days, grey: 23 to 28 February before, 1 to 5 April after.
    std::vector<std::string> before, after;
    for (int i = 0; i < 6; ++i) before.push_back(s->cells[std::size_t(i)]->label->text);
    for (int i = 37; i < 42; ++i) after.push_back(s->cells[std::size_t(i)]->label->text);
    EXPECT_EQ(before, (std::vector<std::string>{"23", "24", "25", "26", "27", "28"}));
    EXPECT_EQ(after, (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(s->cells[0]->label->color, CalendarScript::kGrey);
    // Six cells precede the 1st and 42 - 37 = 5 follow the 31st. February has 28 days, so the
    // first grey cell shows 28 - 6 + 1 = 23.
    EXPECT_EQ(s->firstzero, 6);
    EXPECT_EQ(s->secondzero, 5);
    EXPECT_EQ(s->prevmonthdigits, 23);
    // Today's circle, on the 10th.
    for (int d = 1; d <= 31; ++d) EXPECT_EQ(CellOfDay(s, d)->DateCircle->activeSelf(), d == 10) << d;
    std::string weekdays;
    for (Text* t : s->WeekdayLabels) weekdays += t->text + " ";
    EXPECT_EQ(weekdays, "Mo Di Mi Do Fr Sa So ");
}

TEST_F(MonthCalendars, FebruaryTwentyTwentySevenNeedsFourWeeks) {
    // Set before the calendar is attached. 1 February 2027 is a Monday and the month has 28 days,
    // so it fills four weeks with no grey cells.
    today = 2027y / February / 3d;
    CalendarScript* s = Script();
    EXPECT_EQ(s->MonthArr.size(), 28u);
    EXPECT_EQ(s->firstdayofMonth, 0);
    EXPECT_EQ(Coloured(s->cells, s->MonthArr, CalendarScript::kWeekendRed), (std::vector<int>{6, 7, 13, 14, 20, 21, 27, 28}));
    s->NextMonthButtonClicked();
    EXPECT_EQ(s->HeaderMonthYear->text, "März 2027 ");
    // Gives the replaced cells a frame to leave their parent before the children are counted.
    Frames(1);
    EXPECT_EQ(s->CalendarBody->ChildCount(), int(s->cells.size()));   // the old cells are gone
    for (ButtonManager* cell : s->cells) EXPECT_FALSE(cell->DateCircle->activeSelf());   // today is not in March
}

TEST_F(MonthCalendars, TenThenFourteenDrawsAnInsetStrip) {
    CalendarScript* s = Script();
    EXPECT_EQ(s->StartDateText->text, "10.3.2026");   // today's day, before any tap
    TapDay(s, 10);
    EXPECT_EQ(s->StartDateText->text, "10.3.2026");
    // The first tap fills both fields with the same day and makes the end field active, so the
    // next tap sets the end.
    EXPECT_EQ(s->EndDateText->text, "10.3.2026");
    EXPECT_TRUE(s->EndDateFieldClicked);
    EXPECT_FALSE(s->StartDatePlaceholder->activeSelf());
    EXPECT_FALSE(s->EndDatePlaceholder->activeSelf());

    TapDay(s, 14);
    EXPECT_EQ(s->StartDate, 10);
    EXPECT_EQ(s->EndDate, 14);
    EXPECT_EQ(s->EndDateText->text, "14.3.2026");
    for (int d = 1; d <= 31; ++d) EXPECT_EQ(CellOfDay(s, d)->IntervalBlock->activeSelf(), d >= 10 && d <= 14) << d;
    struct Inset { int day; Vec2 min, max; };
    // Top and bottom are inset by 25 on each day. An outer end of the strip is inset by 25 as
    // well, while a side facing another day of the range uses kStripJoin, so day 12 has it on both
    // sides.
    for (Inset i : {Inset{10, {25, 25}, {kStripJoin, -25}}, Inset{12, {-kStripJoin, 25}, {kStripJoin, -25}},
                    Inset{14, {-kStripJoin, 25}, {-25, -25}}}) {
        const RectTransform& rt = CellOfDay(s, i.day)->IntervalBlock->rt;
        EXPECT_EQ(rt.offsetMin(), i.min) << i.day;
        EXPECT_EQ(rt.offsetMax(), i.max) << i.day;
    }
    EXPECT_TRUE(CellOfDay(s, 10)->DateCircle->activeSelf());
    EXPECT_TRUE(CellOfDay(s, 14)->DateCircle->activeSelf());
    EXPECT_FALSE(CellOfDay(s, 12)->DateCircle->activeSelf());
}

// A tap is judged by the active field. A day before the start in the end field, or after the end
// in the start field, pulls both ends onto that day; other taps move just the active end.
TEST_F(MonthCalendars, TapsOutsideTheIntervalCollapseIt) {
    CalendarScript* s = Script();
    TapDay(s, 10);
    TapDay(s, 14);
    TapDay(s, 5);   // end field, before the start
    EXPECT_EQ(s->StartDate, 5);
    EXPECT_EQ(s->EndDate, 5);
    EXPECT_EQ(s->StartDateText->text, "5.3.2026");
    EXPECT_EQ(s->EndDateText->text, "5.3.2026");
    EXPECT_TRUE(s->EndDateFieldClicked);
    for (int d = 1; d <= 31; ++d) {
        // Today's circle on the 10th is gone too: after a tap the circles mark the chosen days.
        EXPECT_EQ(CellOfDay(s, d)->DateCircle->activeSelf(), d == 5) << d;
        EXPECT_FALSE(CellOfDay(s, d)->IntervalBlock->activeSelf()) << d;
    }

    TapDay(s, 20);   // end field: the range 5 to 20
    // Makes the start field active again. Without it the tap on 25 would extend the range to 5 to
    // 25.
    s->SetStartDateText();
    TapDay(s, 25);   // start field, after the end
    // Both ends jump to 25 while the start field stays active, which is why the next tap moves the
    // start alone.
    EXPECT_EQ(s->StartDate, 25);
    EXPECT_EQ(s->EndDate, 25);
    TapDay(s, 12);   // start field, before the end: the strip runs from 12 to 25
    EXPECT_EQ(s->StartDate, 12);
    EXPECT_EQ(s->EndDate, 25);
    EXPECT_TRUE(CellOfDay(s, 18)->IntervalBlock->activeSelf());
}

TEST_F(MonthCalendars, GreyCellsTakeNoTap) {
    CalendarScript* s = Script();
    Tap(s->cells[2]->element());   // 25 February
    // Zero means that no day has been chosen, even though the start text already shows today.
    EXPECT_EQ(s->StartDate, 0);
    EXPECT_FALSE(s->firstTimeClick);
}

TEST_F(MonthCalendars, AnIntervalAcrossAMonthStartsTheStripAtTheFirst) {
    CalendarScript* s = Script();
    TapDay(s, 28);
    s->NextMonthButtonClicked();   // April, the end field active
    TapDay(s, 3);
    EXPECT_EQ(s->EndDate, 3);
    EXPECT_EQ(s->EndMonth, 4);
    EXPECT_EQ(s->StartMonth, 3);
    // The start lies on the March page, so on the April page the strip covers the 1st up to the
    // end on the 3rd.
    for (int d = 1; d <= 30; ++d) EXPECT_EQ(CellOfDay(s, d)->IntervalBlock->activeSelf(), d <= 3) << d;
    // The 1st is inset on its left like a start day, although the range began on 28 March.
    EXPECT_EQ(CellOfDay(s, 1)->IntervalBlock->rt.offsetMin(), (Vec2{25, 25}));
}

TEST_F(MonthCalendars, ManagerAlternatesStartAndEnd) {
    CalendarManager* m = Manager();
    EXPECT_EQ(m->headerManager->DateText->text, "März 2026 ");
    // Finds the cell by its day text on each call, so it also fits a page drawn later.
    auto tap = [&](const char* day) { Tap(m->bodyManager->CellOfDay(day)->element()); };
    tap("10");
    EXPECT_EQ(m->startDateManager->StartDateText->text, "10.3.2026");
    // Unlike the other calendar, the first tap leaves the end empty and its placeholder visible.
    EXPECT_EQ(m->endDateManager->EndDatelegend->text, "");
    EXPECT_TRUE(m->endDateManager->EndDatePlaceholder->activeSelf());
    EXPECT_TRUE(m->buttonManager->DateCircle->activeSelf());
    // True while a start waits for its end: the second tap clears it, and the third begins a new
    // interval and sets it again.
    EXPECT_TRUE(m->IntervalFlag);
    tap("14");
    EXPECT_EQ(m->endDateManager->EndDatelegend->text, "14.3.2026");
    EXPECT_FALSE(m->endDateManager->EndDatePlaceholder->activeSelf());
    EXPECT_FALSE(m->IntervalFlag);
    tap("20");
    EXPECT_EQ(m->startDateManager->StartDateText->text, "20.3.2026");
    EXPECT_EQ(m->endDateManager->EndDatelegend->text, "");
    EXPECT_TRUE(m->IntervalFlag);
    m->OnGoToPreviousOrNextMonthButtonClicked("Prev");
    EXPECT_EQ(m->headerManager->DateText->text, "Februar 2026 ");
}

TEST_F(MonthCalendars, BodyColoursTheFirstFiveWeekendsGreen) {
    CalendarManager* m = Manager();
    // 1 March 2026 is a Sunday. Counted with Sunday as 0 and shifted by one for a Monday start it
    // gives -1, which is corrected to 6, the last column.
    EXPECT_TRUE(Logged("dayOfWeek is : -1"));
    EXPECT_TRUE(Logged("dayOfWeek correction : 6"));
    std::vector<int> green;
    // Placeholder cells have no button, so the component is tested for null before its label is
    // read.
    for (Element* e : m->bodyManager->cells)
        if (auto* cell = e->GetComponent<ButtonManager>(); cell && cell->label->color == BodyManager::kWeekendGreen)
            green.push_back(std::stoi(cell->label->text));
    EXPECT_EQ(green, (std::vector<int>{1, 7, 8, 14, 15, 21, 22, 28, 29}));
    // The cells before the 1st are placeholders without a button.
    EXPECT_EQ(m->bodyManager->cells[0]->GetComponent<ButtonManager>(), nullptr);
}

TEST_F(MonthCalendars, QuitClearsTheReadyFlags) {
    Element* systems = scene->root().AppendChild(std::make_unique<Element>("Systems"));
    SyncSettings settings;
    auto* sync = systems->AddComponent<PrepareTargetFeatures>(settings);
    sync->enabled = false;
    auto* modal = systems->AddComponent<ModalWindow>();
    modal->enabled = false;
    auto* reset = systems->AddComponent<BooleanManager>();
    // The reset component reaches the flags through these two pointers, so they are set before the
    // scene quits.
    reset->InstancePTF = sync;
    reset->InstanceMW = modal;
    // The flags start out true, so a false one after the quit must have been cleared by it.
    sync->boolFlagUPDATE = sync->boolRefresh = sync->ReadyTargets = sync->ReadyTargetsMultiApp = sync->ReadyFiles = true;
    modal->ReadyFilesModalWindows = true;
    scene->Quit();
    EXPECT_FALSE(sync->boolFlagUPDATE || sync->boolRefresh || sync->ReadyTargets || sync->ReadyTargetsMultiApp);
    EXPECT_FALSE(modal->ReadyFilesModalWindows);
    EXPECT_TRUE(sync->ReadyFiles);   // not one of the flags the quit clears
}

} // namespace
} // namespace zeko::test
