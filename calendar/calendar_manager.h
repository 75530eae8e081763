#pragma once
// CalendarManager: the lighter month calendar. Its companions hold the title (HeaderManager), the
// grid (BodyManager) and the two field texts (StartDateManager, EndDateManager); taps alternate
// between the start and the end.
#include <string>
#include <utility>
#include <vector>

#include "calendar/button_manager.h"
#include "engine/behaviour.h"
#include "engine/dates.h"

namespace zeko {

class Element;
class Text;

class HeaderManager final : public Behaviour {
public:
    Text* DateText = nullptr;
    void SetTitle(const std::string& text);
};

class StartDateManager final : public Behaviour {
public:
    Text* StartDateText = nullptr;
    Element* Placeholder = nullptr;
    void SetLegend(const std::string& text);
};

class EndDateManager final : public Behaviour {
public:
    Text* EndDatelegend = nullptr;
    Element* EndDatePlaceholder = nullptr;
    void SetLegend(const std::string& text);
};

class BodyManager final : public Behaviour {
public:
    // Days whose numbers stand in these cells (the weekend columns of the first five rows) are green.
    static constexpr int kWeekendCells[] = {5, 6, 12, 13, 19, 20, 26, 27, 33, 34};
    static constexpr Color kWeekendGreen{0, 1, 0, 1};

    const Element* buttonPrefab = nullptr;
    const Element* placeHolderPrefab = nullptr;
    std::vector<Element*> cells;
    const DateCulture* culture = nullptr;

    void Initialize(int year, int month, DayClickHandler handler);
    // The day cell whose label is that day number, or null.
    ButtonManager* CellOfDay(const std::string& label) const;
};

class CalendarManager final : public Behaviour {
public:
    HeaderManager* headerManager = nullptr;
    BodyManager* bodyManager = nullptr;
    StartDateManager* startDateManager = nullptr;
    EndDateManager* endDateManager = nullptr;
    // The cell whose circle marks the pending start.
    ButtonManager* buttonManager = nullptr;
    std::vector<int> MonthArr;
    zeko::Date targetDateTime{std::chrono::year(2000), std::chrono::January, std::chrono::day(1)};
    const DateCulture* cultureInfo = nullptr;
    Element* CalendarBody = nullptr;
    bool IntervalFlag = false;
    // The weekday row, filled with the culture's short names from Monday.
    std::vector<Text*> WeekdayLabels;

    void Start() override;
    void Refresh(int year, int month);
    void OnGoToPreviousOrNextMonthButtonClicked(const std::string& param);
    void OnButtonClicked(std::pair<std::string, std::string> param);

    const char* DescribeName() const override { return "CalendarManager"; }
    void DescribeState(StateWriter& out) const override;
};

} // namespace zeko
