#pragma once
// The range pickers: taps on day buttons become a selected start and end day. They share one
// selection scheme (empty → started → complete) and differ in two ways: one calendar or two for
// consecutive months, and whether the days between start and end are highlighted.
#include <optional>
#include <vector>

#include "calendar/calender.h"
#include "calendar/calender_button.h"
#include "engine/behaviour.h"
#include "engine/listeners.h"

namespace zeko {

class DateRangePicker : public Behaviour {
public:
    Listeners<OptionalDate, OptionalDate> CalendersUpdated;
    // Builds on the calendars' buttons; the grid builder calls it once they exist.
    virtual void Setup() { m_isSetUp = true; }
    // At scene start, unless the grid builder has set the picker up already: a pop-up shown for
    // the first time must keep the month it was opened on.
    void Start() override {
        if (!m_isSetUp) Setup();
    }

protected:
    bool m_isSetUp = false;
};

// What the four pickers share. The days between are highlighted only when `highlights` is set;
// the dual pickers look after buttons of their calendar's own month only.
class RangePicker : public DateRangePicker {
public:
    enum class Highlighting { InBetween, EndsOnly };
    enum class Calenders { One, Two };

    DayOfWeek m_FirstDayOfWeek = DayOfWeek::Monday;
    zeko::UITweenManager* UITweenManager = nullptr;
    bool m_ShowDaysInOtherMonths = false;
    bool m_CloseOnLastSelection = false;
    OptionalDate m_StartDate;
    CalenderButton* m_StartDate_SelectedBTN = nullptr;
    OptionalDate m_EndDate;
    // Where "today" comes from (the current month); set at scene assembly.
    const DateCulture* m_Culture = nullptr;

    void Setup() override;
    void OnPointerEnter(CalenderButton* chosenCalenderButton, Calender* calender);
    void OnPointerDown(CalenderButton* chosenCalenderButton, zeko::Date chosenDate, Calender* calender);
    void OnPointerExit(CalenderButton* chosenCalenderButton, Calender* calender);
    void OnCalenderRefreshed(zeko::Date calenderDate, CalenderButton* calenderButton, zeko::Date buttonDate);

    void OnClick_NextCalenderMonth() { Page(1); }
    void OnClick_PreviousCalenderMonth() { Page(-1); }
    void OnClick_NextCalenderYear() { Page(12); }
    void OnClick_PreviousCalenderYear() { Page(-12); }
    void OnClick_ToggleCalenders();
    static bool DateIsInCalenderMonth(zeko::Date chosenDate, zeko::Date calenderDate) {
        return Calender::DateIsInCalenderMonth(chosenDate, calenderDate);
    }

    // Shows the month of `month` (the first calendar; a second one the month after), keeping the
    // selection, which the refresh marks again.
    void ShowMonth(zeko::Date month);
    // Marks a range chosen elsewhere (an earlier search), shows its first month (the current one
    // without a start) and announces it.
    void Select(OptionalDate start, OptionalDate end);
    // The calendars in order, the absent ones left out.
    std::vector<Calender*> CalenderList() const;

protected:
    RangePicker(Highlighting highlighting, Calenders calenders) : m_highlighting(highlighting), m_calenders(calenders) {}
    virtual Calender* First() const = 0;
    virtual Calender* Second() const { return nullptr; }
    // The end button, kept by the pickers that mark only the two ends.
    virtual CalenderButton** EndButton() { return nullptr; }
    // Log lines of the single highlighting picker.
    virtual void Trace(zeko::Date chosen, bool newStart) {}

private:
    void Attach(Calender& calender, std::size_t slot);
    // The buttons of the chosen days on the shown pages (none where a day is not shown).
    void FindSelectedButtons();
    void ChooseStart(CalenderButton* button, zeko::Date date, Calender* calender);
    void ClearSelection();
    void HighlightRange();
    void Page(int months);
    bool OwnMonthOnly() const { return m_calenders == Calenders::Two; }

    Highlighting m_highlighting;
    Calenders m_calenders;
    // The listener ids this picker holds on each calendar, so a second Setup replaces them
    // instead of answering every tap twice.
    struct Attached {
        Calender* calender = nullptr;
        int enter = 0, down = 0, exit = 0, refreshed = 0;
    };
    std::vector<Attached> m_attached;
};

class Single_DateRangePicker final : public RangePicker {
public:
    Single_DateRangePicker() : RangePicker(Highlighting::InBetween, Calenders::One) {}
    Calender* m_Calender = nullptr;
    const char* DescribeName() const override { return "Single_DateRangePicker"; }
    void DescribeState(StateWriter& out) const override;

protected:
    Calender* First() const override { return m_Calender; }
    void Trace(zeko::Date chosen, bool newStart) override;
};

class nh_Single_DateRangePicker final : public RangePicker {
public:
    nh_Single_DateRangePicker() : RangePicker(Highlighting::EndsOnly, Calenders::One) {}
    Calender* m_Calender = nullptr;
    CalenderButton* m_EndDate_SelectedBTN = nullptr;

protected:
    Calender* First() const override { return m_Calender; }
    CalenderButton** EndButton() override { return &m_EndDate_SelectedBTN; }
};

class Dual_DateRangePicker final : public RangePicker {
public:
    Dual_DateRangePicker() : RangePicker(Highlighting::InBetween, Calenders::Two) {}
    Calender* FW_Calender = nullptr;
    Calender* SW_Calender = nullptr;

protected:
    Calender* First() const override { return FW_Calender; }
    Calender* Second() const override { return SW_Calender; }
};

class nh_Dual_DateRangePicker final : public RangePicker {
public:
    nh_Dual_DateRangePicker() : RangePicker(Highlighting::EndsOnly, Calenders::Two) {}
    Calender* FW_Calender = nullptr;
    Calender* SW_Calender = nullptr;
    CalenderButton* m_EndDate_SelectedBTN = nullptr;

protected:
    Calender* First() const override { return FW_Calender; }
    Calender* Second() const override { return SW_Calender; }
    CalenderButton** EndButton() override { return &m_EndDate_SelectedBTN; }
};

} // namespace zeko
