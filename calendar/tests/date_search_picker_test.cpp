/*
 * Drives a date search picker through simulated taps and typed text, and compares the date fields
 * it hands to its range callback. The fixture builds the picker over a sync component and collects
 * the callback's results in a list. A typical test opens the picker, runs a frame, taps days and
 * confirms; until then the chosen dates sit as dd.mm.yyyy texts in the picker's text holder. A
 * test that needs another current month sets today before the panel opens, because the page shown
 * follows from it.
 */
#include <gtest/gtest.h>

#include "calendar/tests/calendar_scene.h"
#include "engine/element.h"
#include "engine/ui_controls.h"
#include "engine/ui_graphics.h"
#include "sync/prepare_target_features.h"

namespace zeko::test {
namespace {

class DateSearch : public CalendarScene {
protected:
    DateSearch() {
        Element* systems = scene->root().AppendChild(std::make_unique<Element>("Systems"));
        sync = systems->AddComponent<PrepareTargetFeatures>(SyncSettings{});
        // Disabled so that the frames the tests run do not drive the sync component; these tests
        // use just its colour setting.
        sync->enabled = false;
        // The picker's month label takes this colour: the hex pairs 7A, 2E and 2A come back as the
        // three channels, with alpha 255.
        sync->ControlDesignMultiApp.GDFormaColor = "7A2E2A";
        auto assembled = AssembleDateSearchPicker(*scene, dates.get(), sync);
        EXPECT_TRUE(assembled.ok()) << assembled.error();
        picker = *assembled;
        picker->onRangeChosen = [this](const DateSearchFields& f) { sent.push_back(f); };
    }
    Calender* Month() { return picker->SingleDateRangePicker->m_Calender; }
    // Goes through the button, so a button that is not interactable stops it. Calling
    // picker->Confirm() directly skips that barrier.
    void Confirm() { Tap(picker->ConfirmButton->element()); }

    PrepareTargetFeatures* sync = nullptr;
    DateSearchPicker* picker = nullptr;
    std::vector<DateSearchFields> sent;
};

TEST_F(DateSearch, ARangeChosenByTapsBecomesTheRequestsDateFields) {
    today = 2026y / March / 18d;
    picker->Open();
    Frames(1);
    EXPECT_TRUE(picker->CalenderPopUpPanel->activeSelf());
    EXPECT_EQ(Month()->Date, 2026y / March / 1d);
    EXPECT_EQ(Color32::From(Month()->m_DateLabel->color), (Color32{0x7A, 0x2E, 0x2A, 255}));
    Tap(Month(), 2026y / March / 10d);
    // One day is already a valid search, so the button is usable before an end is chosen.
    EXPECT_TRUE(picker->ConfirmButton->interactable);
    Tap(Month(), 2026y / March / 14d);
    Confirm();
    // Comparing the whole list also proves that the callback ran exactly once.
    EXPECT_EQ(sent, (std::vector<DateSearchFields>{{"10.03.2026", "14.03.2026"}}));
    EXPECT_FALSE(picker->CalenderPopUpPanel->activeSelf());
}

TEST_F(DateSearch, ASingleDayIsSentWithAnEmptyEnd) {
    picker->Open();
    Frames(1);
    Tap(Month(), 2026y / March / 5d);
    Confirm();
    EXPECT_EQ(sent, (std::vector<DateSearchFields>{{"05.03.2026", ""}}));
}

TEST_F(DateSearch, NothingIsSentWithoutADayOrForAnEndBeforeTheStart) {
    picker->Open();
    Frames(1);
    EXPECT_FALSE(picker->ConfirmButton->interactable);
    Confirm();
    // The direct call gets past the disabled button and reaches the picker's own check for a
    // missing day.
    picker->Confirm();
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(picker->CalenderPopUpPanel->activeSelf());
    // Texts that did not come from the picker's taps.
    picker->objDT->starttext = "14.03.2026";
    // Both texts are valid dates, but 14 March comes after 10 March, so the order alone refuses
    // them. The next text fails earlier, as it is no date at all.
    picker->objDT->endtext = "10.03.2026";
    picker->Confirm();
    picker->objDT->endtext = "gestern";
    picker->Confirm();
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(LoggedError("14.03.2026 - 10.03.2026 is no range"));
}

TEST_F(DateSearch, ReopensOnTheRangeOfAnEarlierSearch) {
    picker->Open("30.12.2026", "02.01.2027");
    EXPECT_EQ(Month()->Date, 2026y / December / 1d);
    // 31 December lies strictly between the two dates, so its state shows that the whole range was
    // restored and not just its ends.
    EXPECT_EQ(Day(Month(), 2026y / December / 31d)->CurrentState, State::Highlighted);
    EXPECT_EQ(picker->objDT->endtext, "02.01.2027");
    picker->SingleDateRangePicker->OnClick_NextCalenderMonth();
    EXPECT_EQ(Day(Month(), 2027y / January / 2d)->CurrentState, State::Highlighted);
    Frames(1);
    // No day was tapped since opening, so what is sent is the range passed to Open.
    Confirm();
    EXPECT_EQ(sent, (std::vector<DateSearchFields>{{"30.12.2026", "02.01.2027"}}));
}

TEST_F(DateSearch, FieldsThatAreNoDatesOpenOnTheCurrentMonth) {
    // Each pair fails for its own reason: no date, a day February lacks, an end before the start,
    // and an end that is not a full date.
    const std::pair<const char*, const char*> bad[] = {{"gestern", ""}, {"31.02.2026", ""}, {"05.01.2027", "04.01.2027"}, {"05.01.2027", "1.1."}};
    for (auto [from, to] : bad) {
        // Emptied each round, so the count of one below belongs to this pair alone.
        errors.clear();
        picker->Open(from, to);
        EXPECT_EQ(Month()->Date, 2026y / March / 1d) << from << " " << to;
        EXPECT_FALSE(picker->SingleDateRangePicker->m_StartDate) << from;
        EXPECT_EQ(errors.size(), 1u) << from << " " << to;
        EXPECT_EQ(picker->objDT->starttext, "");
    }
}

TEST_F(DateSearch, ADateTypedByHandChoosesItOrLeavesTheCurrentMonth) {
    picker->Open();
    Frames(1);
    Tap(Month(), 2026y / March / 10d);
    Tap(Month(), 2026y / March / 14d);
    auto* field = picker->objDT->DateInputFieldStartEnd->GetComponent<InputField>();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), "10.03.2026 - 14.03.2026");
    // Acts like a user who enters the field, replaces its text and leaves it again.
    auto type = [&](InputField* f, const char* text) {
        f->Focus();
        f->SetText(text);
        f->Unfocus();
    };

    type(field, "20.04.2026 - 22.04.2026");
    EXPECT_EQ(Month()->Date, 2026y / April / 1d);
    EXPECT_EQ(Day(Month(), 2026y / April / 21d)->CurrentState, State::Highlighted);
    EXPECT_EQ(picker->objDT->starttext, "20.04.2026");
    EXPECT_EQ(picker->objDT->endtext, "22.04.2026");

    for (const char* bad : {"20.04.2026 - morgen", "31.04.2026", "22.04.2026 - 20.04.2026", ""}) {
        errors.clear();
        // Moves the page away first, from April to May in the first round and from March to April
        // later, so that finding March afterwards proves the jump back to the current month.
        picker->SingleDateRangePicker->OnClick_NextCalenderMonth();
        type(field, bad);
        EXPECT_EQ(Month()->Date, 2026y / March / 1d) << bad;
        EXPECT_EQ(errors.size(), 1u) << bad;
        // A refused text is replaced by the last accepted range, and the stored dates stay as they
        // were.
        EXPECT_EQ(field->text(), "20.04.2026 - 22.04.2026") << bad;
        EXPECT_EQ(picker->objDT->endtext, "22.04.2026") << bad;
    }

    type(field, "05.03.2026");   // one day
    EXPECT_EQ(picker->objDT->starttext, "05.03.2026");
    EXPECT_EQ(picker->objDT->endtext, "");
    EXPECT_TRUE(picker->objDT->DateInputFieldStart->activeSelf());
}

TEST_F(DateSearch, ShowingThePanelOpensItOnTheCurrentMonth) {
    today = 2027y / January / 20d;
    // The panel is switched on without calling Open, so the picker has to notice the activation
    // itself.
    picker->CalenderPopUpPanel->SetActive(true);
    Frames(1);
    EXPECT_EQ(Month()->Date, 2027y / January / 1d);
    Tap(picker->NextMonthButton->element());
    EXPECT_EQ(Month()->Date, 2027y / February / 1d);
    Tap(picker->PreviousMonthButton->element());
    Tap(picker->PreviousMonthButton->element());
    // From February 2027 two steps back pass January and cross into the previous year.
    EXPECT_EQ(Month()->m_DateLabel->text, "DEZEMBER 2026");
    Tap(picker->CancelButton->element());
    EXPECT_FALSE(picker->CalenderPopUpPanel->activeSelf());
}

} // namespace
} // namespace zeko::test
