#pragma once
// Calender: one month page of 42 day buttons (six weeks of seven days) with a month title and
// seven weekday labels. It raises the buttons' pointer events and a refresh per button; the
// range pickers listen and decide which button shows which state.
#include <optional>
#include <vector>

#include "calendar/display_states.h"
#include "engine/behaviour.h"
#include "engine/dates.h"
#include "engine/listeners.h"

namespace zeko {

class CalenderButton;

// Weekdays counted as the grid counts them: Sunday 0 to Saturday 6.
enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class Calender final : public Behaviour {
public:
    static constexpr int kDays = 42;

    zeko::Date Date{std::chrono::year(2000), std::chrono::January, std::chrono::day(1)};
    DayOfWeek m_FirstDayOfWeek = DayOfWeek::Monday;
    std::vector<CalenderButton*> CalenderButtons;
    Text* m_DateLabel = nullptr;
    std::vector<Text*> m_DaysOfWeekLabels;
    bool m_ShowDatesInOtherMonths = false;
    // Month and weekday names, weekdays of dates; set at scene assembly.
    const DateCulture* m_Culture = nullptr;

    Listeners<CalenderButton*, Calender*> PointerEnter;
    Listeners<CalenderButton*, zeko::Date, Calender*> PointerDown;
    Listeners<CalenderButton*, Calender*> PointerExit;
    Listeners<zeko::Date, CalenderButton*, zeko::Date> CalenderRefreshed;

    // Shows a month. The two dates are not used: the pickers mark the selection on refresh.
    void Setup(int year, int month, DayOfWeek firstDayOfWeek, bool showDaysInOtherMonths, OptionalDate startDate,
               OptionalDate endDate, zeko::UITweenManager* uiTweenManager);
    // The first date of the grid; none without a culture to say the weekday of the 1st.
    OptionalDate StartDate() const;
    // Same month number; the year is not compared.
    static bool DateIsInCalenderMonth(zeko::Date chosenDate, zeko::Date calenderDate);

    const char* Kind() const override { return "calender"; }
};

// The date n days after (or before) d.
zeko::Date AddDays(zeko::Date d, int days);
// The first of the month `months` months after d's month.
zeko::Date AddMonths(zeko::Date d, int months);

} // namespace zeko
