/*
 * Shows one month as a Monday-first grid and turns taps on its days into a start and an end text.
 * The shown month lives in targetDateTime; Start and the month buttons change it and then call
 * Refresh, which renews the title, weekday names and grid. A tap comes back through the handler to
 * OnButtonClicked, which joins the day to targetDateTime, so that date and the grid must name the
 * same month. Stepping to another month keeps IntervalFlag, so a range can start in one month and
 * end in another.
 */
#include "calendar/calendar_manager.h"

#include "calendar/calender.h"
#include "engine/element.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/state.h"
#include "engine/ui_graphics.h"

namespace zeko {

namespace {
void Show(Element* e, bool shown) {
    if (e) e->SetActive(shown);
}
} // namespace

void HeaderManager::SetTitle(const std::string& text) {
    if (DateText) DateText->text = text;
}
void StartDateManager::SetLegend(const std::string& text) {
    if (StartDateText) StartDateText->text = text;
}
void EndDateManager::SetLegend(const std::string& text) {
    if (EndDatelegend) EndDatelegend->text = text;
}

// Lays the day numbers out in an array first, with 0 for an empty cell, then makes one copy per
// entry. Without a culture or either template it returns early and the old grid stays.
void BodyManager::Initialize(int year, int month, DayClickHandler handler) {
    if (!culture || !buttonPrefab || !placeHolderPrefab) return;
    const int D = culture->DaysInMonth(year, month);
    // Turns a Sunday-first weekday into a Monday-first column: Monday, 1, becomes 0, while Sunday,
    // 0, becomes -1 and is moved to 6 below.
    int o = culture->DayOfWeek(std::chrono::year(year) / std::chrono::month(unsigned(month)) / std::chrono::day(1)) - 1;
    Log("dayOfWeek is : " + std::to_string(o));
    if (o < 0) {
        o = 6;
        Log("dayOfWeek correction : " + std::to_string(o));
    }
    // Rounds up to whole weeks: 30 days from column 2 give (30 + 2 + 6) / 7 * 7 = 35 cells.
    const int count = (D + o + 6) / 7 * 7;
    std::vector<int> grid(std::size_t(count), 0);
    for (int k = 1; k <= D; ++k) grid[std::size_t(o + k - 1)] = k;

    for (Element* cell : cells) scene().Destroy(cell);
    cells.clear();
    for (int i = 0; i < count; ++i) {
        const int a = grid[std::size_t(i)];
        Log("a is :" + std::to_string(a));
        Element* copy = scene().Instantiate(a == 0 ? *placeHolderPrefab : *buttonPrefab, &element());
        copy->SetName(std::to_string(i));
        PlaceGridCell(*copy, i);
        // Placeholders get no ButtonManager, so they carry no tap handler and CellOfDay passes
        // over them.
        if (a != 0) {
            auto* cell = copy->AddComponent<ButtonManager>();
            cell->Bind();
            cell->Initialize(std::to_string(a), handler);
            Show(cell->DateCircle, false);
            Show(cell->IntervalBlock, false);
        }
        cells.push_back(copy);
    }
    // The list can stop at 34 because a sixth row reaches Tuesday at most (6 + 31 = 37 cells). The
    // count test covers a 28-cell February, which has no cells 33 and 34.
    for (int weekendCell : kWeekendCells) {
        if (weekendCell >= count || grid[std::size_t(weekendCell)] == 0) continue;
        if (auto* cell = cells[std::size_t(weekendCell)]->GetComponent<ButtonManager>(); cell && cell->label)
            cell->label->color = kWeekendGreen;
    }
}

ButtonManager* BodyManager::CellOfDay(const std::string& label) const {
    for (Element* e : cells)
        if (auto* cell = e->GetComponent<ButtonManager>(); cell && cell->label && cell->label->text == label) return cell;
    return nullptr;
}

void CalendarManager::Start() {
    if (!cultureInfo) {
        LogError(element().Path() + ": the month calendar has no date culture");
        return;
    }
    targetDateTime = cultureInfo->Today();
    Refresh(int(targetDateTime.year()), int(unsigned(targetDateTime.month())));
}

// Draws the given month without storing it, so callers set targetDateTime first.
void CalendarManager::Refresh(int year, int month) {
    if (!cultureInfo) return;
    if (headerManager) headerManager->SetTitle(cultureInfo->MonthName(month) + " " + std::to_string(year) + " ");
    // Label 0 takes weekday 1, Monday; label 6 wraps round to 0, Sunday.
    for (std::size_t i = 0; i < WeekdayLabels.size() && i < 7; ++i)
        if (WeekdayLabels[i]) WeekdayLabels[i]->text = cultureInfo->WeekdayName(int((i + 1) % 7), DateCulture::NameWidth::Short);
    // The marked cell goes with the old grid.
    buttonManager = nullptr;
    if (bodyManager) bodyManager->Initialize(year, month, [this](std::pair<std::string, std::string> p) { OnButtonClicked(std::move(p)); });
}

void CalendarManager::OnGoToPreviousOrNextMonthButtonClicked(const std::string& param) {
    targetDateTime = AddMonths(targetDateTime, param == "Prev" ? -1 : 1);
    Refresh(int(targetDateTime.year()), int(unsigned(targetDateTime.month())));
}

// IntervalFlag false means the tap is a new start, which empties the end text and moves the
// circle; true means it is the end. Day 5 in March 2024 gives "5.3.2024". The circle stays on the
// start until the next start tap.
void CalendarManager::OnButtonClicked(std::pair<std::string, std::string> param) {
    const std::string text = param.first + "." + std::to_string(unsigned(targetDateTime.month())) + "." +
                             std::to_string(int(targetDateTime.year()));
    if (!IntervalFlag) {
        if (startDateManager) {
            startDateManager->SetLegend(text);
            Show(startDateManager->Placeholder, false);
        }
        if (endDateManager) {
            endDateManager->SetLegend("");
            Show(endDateManager->EndDatePlaceholder, true);
        }
        if (buttonManager) Show(buttonManager->DateCircle, false);
        buttonManager = bodyManager ? bodyManager->CellOfDay(param.first) : nullptr;
        if (buttonManager) Show(buttonManager->DateCircle, true);
        IntervalFlag = true;
    } else {
        if (endDateManager) {
            endDateManager->SetLegend(text);
            Show(endDateManager->EndDatePlaceholder, false);
        }
        IntervalFlag = false;
    }
}

void CalendarManager::DescribeState(StateWriter& out) const { out.Field("IntervalFlag", IntervalFlag); }

} // namespace zeko
