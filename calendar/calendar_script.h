#pragma once
// CalendarScript: a month calendar with a start field and an end field. It draws the month grid,
// tracks which field is being filled and draws the chosen interval as a strip across the cells.
#include <string>
#include <utility>
#include <vector>

#include "calendar/button_manager.h"
#include "engine/behaviour.h"
#include "engine/dates.h"

namespace zeko {

class Button;
class Element;
class Text;

class CalendarScript final : public Behaviour {
public:
    // The colours the Part gives the grid: labels outside the month and weekend days.
    static constexpr Color kGrey{225 / 255.0f, 225 / 255.0f, 225 / 255.0f, 1};
    static constexpr Color kWeekendRed{195 / 255.0f, 82 / 255.0f, 82 / 255.0f, 1};

    zeko::Date targetDateTime{std::chrono::year(2000), std::chrono::January, std::chrono::day(1)};
    const DateCulture* cultureInfo = nullptr;   // the "de-DE" culture; set at scene assembly
    std::vector<int> MonthArr;

    Button* PreviousMonthButton = nullptr;
    Button* NextMonthButton = nullptr;
    Button* StartDateFieldButton = nullptr;
    Button* EndDateFieldButton = nullptr;
    Text* HeaderMonthYear = nullptr;
    Text* StartDateText = nullptr;
    Text* EndDateText = nullptr;
    Element* StartDatePlaceholder = nullptr;
    Element* EndDatePlaceholder = nullptr;
    const Element* buttonPrefab = nullptr;
    const Element* placeHolderPrefab = nullptr;   // not used by this form
    std::vector<ButtonManager*> cells;
    Element* CalendarBody = nullptr;
    // The weekday row, filled with the culture's short names from the first column (Monday).
    std::vector<Text*> WeekdayLabels;

    bool StartDateFieldClicked = false, EndDateFieldClicked = false;
    bool firstTimeClick = false, CalendarButtonClicked = false;
    bool smallerisclicked = false, biggerisclicked = false;
    bool monthinit = false;
    int firstdayofMonth = 1, lastdayofMonth = 1, today = 0, StartDate = 0, EndDate = 0;
    int StartMonth = 0, EndMonth = 0, InitMonth = 0;
    int tempdeactivechildStartDate = -1, tempdeactivechildEndDate = -1;
    int PrevMonth = 0, ThisMonth = 0, NextMonth = 0, firstzero = 0, secondzero = 0;
    int PrevMonthPrepare = 0, prevmonthdigits = 0, nextmonthdigits = 0;

    void Start() override;
    void PreviousMonthButtonClicked();
    void NextMonthButtonClicked();
    void SetStartDateText();
    void SetEndDateText();
    void Refresh(int year, int month);
    void Initialize(int year, int month, DayClickHandler handler);
    void SetTitle(const std::string& text);
    void OnButtonClicked(std::pair<std::string, std::string> param);

    const char* DescribeName() const override { return "CalendarScript"; }
    void DescribeState(StateWriter& out) const override;

private:
    int CellOf(int day) const { return firstdayofMonth + day - 1; }
    void ShowCircle(int cell, bool shown);
    void HideStrip();
    // The strip over the days of the shown month that lie between the two dates.
    void DrawStrip(zeko::Date from, zeko::Date to);
    void ColourFields(bool startActive);
    zeko::Date Shown(int day) const;

    // The years of the chosen days, so that a range across a month or year compares as dates.
    int m_startYear = 0, m_endYear = 0;
    std::vector<int> m_buttonActions;
};

} // namespace zeko
