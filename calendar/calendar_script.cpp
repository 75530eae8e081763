/*
 * Runs a month calendar with a start and an end field, where the active field decides what a tap
 * on a day sets. Refresh and Initialize rebuild the grid for a month and record its layout, such
 * as the first day's column and the number of days; the tap handler and the drawing helpers then
 * work from those numbers. The grid and targetDateTime must therefore describe the same month.
 * OnButtonClicked first clears the old marks, then updates the range and remembers which circles
 * to clear on the next tap. The picked dates are kept as separate day, month and year numbers,
 * with day 0 meaning not picked.
 */
#include "calendar/calendar_script.h"

#include <algorithm>
#include <charconv>

#include "calendar/calender.h"
#include "engine/element.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/state.h"
#include "engine/ui_controls.h"
#include "engine/ui_graphics.h"

namespace zeko {

using namespace std::chrono;

namespace {

// Colours an Image and a Text alike, so the caller need not know which of them the element
// carries.
void SetGraphicColour(Element* e, Color c) {
    if (!e) return;
    if (auto* image = e->GetComponent<Image>()) image->color = c;
    if (auto* text = e->GetComponent<Text>()) text->color = c;
}

void Show(Element* e, bool shown) {
    if (e) e->SetActive(shown);
}

// Accepts the text only if the whole of it is a number that fits an int: "12" gives 12, while
// "12a", an empty text or an overflow gives 0, which OnButtonClicked rejects as no day.
int Number(const std::string& text) {
    int n = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    return ec == std::errc() && end == text.data() + text.size() ? n : 0;
}

} // namespace

// Builds a date in the shown month from a day number. The day is not checked here; callers pass 1
// to lastdayofMonth.
zeko::Date CalendarScript::Shown(int day) const {
    return targetDateTime.year() / targetDateTime.month() / std::chrono::day(unsigned(day));
}

// Takes today's month as the shown one, builds the grid, connects the buttons and makes the start
// field active. StartDate and EndDate are left alone: the date put into the start field is text,
// not a pick.
void CalendarScript::Start() {
    if (!cultureInfo) {
        LogError(element().Path() + ": the month calendar has no date culture");
        return;
    }
    targetDateTime = cultureInfo->Today();
    Refresh(int(targetDateTime.year()), int(unsigned(targetDateTime.month())));
    // Skips a button that is not bound and keeps what AddListener returns in m_buttonActions.
    const auto connect = [this](Button* b, void (CalendarScript::*op)()) {
        if (b) m_buttonActions.push_back(b->onClick.AddListener([this, op] { (this->*op)(); }));
    };
    connect(PreviousMonthButton, &CalendarScript::PreviousMonthButtonClicked);
    connect(NextMonthButton, &CalendarScript::NextMonthButtonClicked);
    connect(StartDateFieldButton, &CalendarScript::SetStartDateText);
    connect(EndDateFieldButton, &CalendarScript::SetEndDateText);
    SetStartDateText();
    StartMonth = EndMonth = int(unsigned(targetDateTime.month()));
    m_startYear = m_endYear = int(targetDateTime.year());
}

void CalendarScript::PreviousMonthButtonClicked() {
    targetDateTime = AddMonths(targetDateTime, -1);
    Refresh(int(targetDateTime.year()), int(unsigned(targetDateTime.month())));
}

void CalendarScript::NextMonthButtonClicked() {
    targetDateTime = AddMonths(targetDateTime, 1);
    Refresh(int(targetDateTime.year()), int(unsigned(targetDateTime.month())));
}

// Makes one field active: its child turns grey, the other's white, and the two flags become
// opposites, so a tap is taken by one field. A missing button loses its colour change, but the
// flags are still set.
void CalendarScript::ColourFields(bool startActive) {
    Element* start = StartDateFieldButton ? StartDateFieldButton->element().GetChild(1) : nullptr;
    Element* end = EndDateFieldButton ? EndDateFieldButton->element().GetChild(1) : nullptr;
    SetGraphicColour(startActive ? start : end, kGrey);
    SetGraphicColour(startActive ? end : start, Color::White());
    StartDateFieldClicked = startActive;
    EndDateFieldClicked = !startActive;
}

// Until a day cell has been tapped, this also fills the start text from today's day number and the
// shown month and year. After that it just makes the start field active, so a picked date is not
// overwritten.
void CalendarScript::SetStartDateText() {
    if (!CalendarButtonClicked && StartDateText && cultureInfo) {
        StartDateText->text = DayMonthYear(int(unsigned(cultureInfo->Today().day())), int(unsigned(targetDateTime.month())),
                                           int(targetDateTime.year()));
        Show(StartDatePlaceholder, false);
    }
    ColourFields(true);
}

void CalendarScript::SetEndDateText() { ColourFields(false); }

void CalendarScript::SetTitle(const std::string& text) {
    if (HeaderMonthYear) HeaderMonthYear->text = text;
}

void CalendarScript::Refresh(int year, int month) {
    if (!cultureInfo) return;
    SetTitle(cultureInfo->MonthName(month) + " " + std::to_string(year) + " ");
    // Labels run from Monday: index 0 asks for weekday 1 and index 6 wraps round to 0, Sunday.
    for (std::size_t i = 0; i < WeekdayLabels.size() && i < 7; ++i)
        if (WeekdayLabels[i]) WeekdayLabels[i]->text = cultureInfo->WeekdayName(int((i + 1) % 7), DateCulture::NameWidth::Short);
    Initialize(year, month, [this](std::pair<std::string, std::string> p) { OnButtonClicked(std::move(p)); });
}

// Builds the cells, then records the layout, then relabels the filler cells and colours the
// weekends. Filler cells are made from the same prefab as days and start with the number 0. If the
// culture, body or prefab is missing, the old grid stays.
void CalendarScript::Initialize(int year, int month, DayClickHandler handler) {
    if (!cultureInfo || !CalendarBody || !buttonPrefab) return;
    const int D = cultureInfo->DaysInMonth(year, month);
    // Adding 6 modulo 7 makes Monday the first column: Monday, 1, gives 0 and Sunday, 0, gives 6.
    const int o = (cultureInfo->DayOfWeek(std::chrono::year(year) / std::chrono::month(unsigned(month)) / day(1)) + 6) % 7;
    // Rounds up to whole weeks: 30 days from column 2 fill 35 cells, with 2 filler cells before
    // and 3 after.
    const int count = (D + o + 6) / 7 * 7;
    MonthArr.assign(std::size_t(count), 0);
    for (int k = 1; k <= D; ++k) MonthArr[std::size_t(o + k - 1)] = k;

    for (ButtonManager* cell : cells) scene().Destroy(&cell->element());
    cells.clear();
    for (int i = 0; i < count; ++i) {
        Element* copy = scene().Instantiate(*buttonPrefab, CalendarBody);
        copy->SetName(std::to_string(i));
        PlaceGridCell(*copy, i);
        auto* cell = copy->AddComponent<ButtonManager>();
        cell->Bind();
        cell->Initialize(std::to_string(MonthArr[std::size_t(i)]), handler);
        Show(cell->DateCircle, false);
        Show(cell->IntervalBlock, false);
        cells.push_back(cell);
    }

    const Date now = cultureInfo->Today();
    const bool currentMonth = int(now.year()) == year && int(unsigned(now.month())) == month;
    // Day k sits in cell o + k - 1, so with o = 2 the 10th is cell 11.
    if (currentMonth) Show(cells[std::size_t(o + int(unsigned(now.day())) - 1)]->DateCircle, true);

    InitMonth = month;
    if (StartDateFieldClicked) StartMonth = month;
    if (EndDateFieldClicked) EndMonth = month;
    firstdayofMonth = o;
    lastdayofMonth = D;
    today = int(unsigned(now.day()));
    firstzero = o;
    secondzero = count - o - D;
    const int previousMonth = month == 1 ? 12 : month - 1;
    // January looks back to December of the year before; NextMonth below wraps the same way from
    // December to January.
    PrevMonth = cultureInfo->DaysInMonth(month == 1 ? year - 1 : year, previousMonth);
    ThisMonth = D;
    NextMonth = cultureInfo->DaysInMonth(month == 12 ? year + 1 : year, month == 12 ? 1 : month + 1);
    PrevMonthPrepare = firstzero - 1;
    // The number in the first cell. With o = 2 after a 31-day month it is 31 - 2 + 1 = 30, so
    // cells 0 and 1 read 30 and 31.
    prevmonthdigits = PrevMonth - firstzero + 1;
    nextmonthdigits = 1;

    for (int i = 0; i < count; ++i) {
        ButtonManager* cell = cells[std::size_t(i)];
        if (!cell->label) continue;
        if (i < o) {
            cell->label->text = std::to_string(prevmonthdigits + i);
            cell->label->color = kGrey;
        } else if (i >= o + D) {
            // Counts on from 1: with o = 2 and 30 days, cells 32 to 34 read 1 to 3.
            cell->label->text = std::to_string(nextmonthdigits + i - o - D);
            cell->label->color = kGrey;
        }
    }
    // 6 - o is the first Saturday and 7 - o the first Sunday. With o = 2 these are the 4th and
    // 5th, then steps of 7. With o = 6 the first value is 0, which the range test drops, as it
    // does days past the month's end. Filler cells stay grey.
    for (int first : {6 - o, 7 - o})
        for (int week = 0; week <= 28; week += 7)
            if (int k = first + week; k >= 1 && k <= D && cells[std::size_t(CellOf(k))]->label)
                cells[std::size_t(CellOf(k))]->label->color = kWeekendRed;
    // Tells the next tap on the start field that today's circle may still be showing.
    monthinit = true;
}

// Ignores an index outside the grid. OnButtonClicked relies on this when it stores -1 for an end
// of the range that lies in another month.
void CalendarScript::ShowCircle(int cell, bool shown) {
    if (cell >= 0 && cell < int(cells.size())) Show(cells[std::size_t(cell)]->DateCircle, shown);
}

void CalendarScript::HideStrip() {
    for (ButtonManager* cell : cells) Show(cell->IntervalBlock, false);
}

// Cuts the range to the shown month before drawing. For 28 March to 5 April with April shown, the
// strip covers days 1 to 5, and the cut edge on day 1 is placed as a first piece. A range wholly
// outside the month leaves b before a and draws nothing.
void CalendarScript::DrawStrip(zeko::Date from, zeko::Date to) {
    const zeko::Date monthStart = Shown(1), monthEnd = Shown(lastdayofMonth);
    const zeko::Date a = std::max(from, monthStart), b = std::min(to, monthEnd);
    if (b < a) return;
    const int first = int(unsigned(a.day())), last = int(unsigned(b.day()));
    for (int k = first; k <= last; ++k) {
        Element* piece = cells[std::size_t(CellOf(k))]->IntervalBlock;
        if (!piece) continue;
        PlaceStripPiece(*piece, k == first, k == last);
        Show(piece, true);
    }
}

// Clears the strip and both remembered circles before it looks at the number, so a tap that is
// then rejected still removes the old marks. The active field decides which of the two branches
// below handles a valid day.
void CalendarScript::OnButtonClicked(std::pair<std::string, std::string> param) {
    const int n = Number(param.first);
    CalendarButtonClicked = true;
    HideStrip();
    ShowCircle(tempdeactivechildStartDate, false);
    ShowCircle(tempdeactivechildEndDate, false);
    // The grey cells of the neighbouring months are no days of the shown month; neither field
    // takes them.
    if (n <= 0 || n > lastdayofMonth) return;

    const int shownYear = int(targetDateTime.year());
    const zeko::Date tapped = Shown(n);
    const bool hasStart = StartDate > 0, hasEnd = EndDate > 0;
    // These read the members at the moment of the call, so they must be called before the new pick
    // is stored, and only when the matching day is above 0.
    const auto start = [&] { return std::chrono::year(m_startYear) / std::chrono::month(unsigned(StartMonth)) / day(unsigned(StartDate)); };
    const auto end = [&] { return std::chrono::year(m_endYear) / std::chrono::month(unsigned(EndMonth)) / day(unsigned(EndDate)); };
    const std::string text = DayMonthYear(n, InitMonth, shownYear);

    if (StartDateFieldClicked) {
        if (monthinit) {
            // today is a bare day number, so the 31st has no cell in a 30-day month and is
            // skipped. In months other than the current one its circle is hidden already.
            if (today >= 1 && today <= lastdayofMonth) {
                ShowCircle(CellOf(today), false);
                Show(cells[std::size_t(CellOf(today))]->IntervalBlock, false);
            }
            monthinit = false;
        }
        // Worked out before the fields change, since end() would otherwise give the new date. With
        // 10 to 15 picked, a start tap on 20 collapses the range to the 20th, while a tap on 12
        // keeps the end and draws 12 to 15.
        const bool collapse = hasEnd && tapped > end();
        if (hasEnd && end() > tapped) DrawStrip(tapped, end());
        ShowCircle(CellOf(n), true);
        StartDate = n;
        StartMonth = InitMonth;
        m_startYear = shownYear;
        if (StartDateText) StartDateText->text = text;
        Log("StartDate 01: " + std::to_string(StartDate));
        // The first start tap also sets the end, so that both ends name a real day from then on.
        if (collapse || !smallerisclicked) {
            EndDate = n;
            EndMonth = InitMonth;
            m_endYear = shownYear;
            if (EndDateText) EndDateText->text = text;
            Log("EndDate 01: " + std::to_string(EndDate));
        } else if (int endCell = CellOf(EndDate); EndMonth == InitMonth && m_endYear == shownYear) {
            ShowCircle(endCell, true);
        }
        biggerisclicked = collapse;
        smallerisclicked = true;
        Show(StartDatePlaceholder, false);
        tempdeactivechildStartDate = CellOf(n);
        // The end circle is remembered only if the end lies in the shown month and year; -1 makes
        // the next ShowCircle do nothing.
        tempdeactivechildEndDate = EndMonth == InitMonth && m_endYear == shownYear ? CellOf(EndDate) : -1;
        Log("tempdeactivechildStartDate bbbbbb: " + std::to_string(tempdeactivechildStartDate));
        // Once, after the first start tap, the end field becomes active by itself, so the next tap
        // picks the end.
        if (!firstTimeClick) {
            ColourFields(false);
            if (EndDateText) EndDateText->text = text;
            Show(EndDatePlaceholder, false);
            firstTimeClick = true;
        }
        Log("EndDate 04: " + std::to_string(EndDate));
        Log("StartDate 04: " + std::to_string(StartDate));
        return;
    }

    if (EndDateFieldClicked) {
        // An end before the start, or with no start yet, restarts the range on the tapped day.
        // With a start on 10, a tap on 7 gives 7 to 7; the end field stays active, so a following
        // tap on 12 gives 7 to 12.
        if (!hasStart || tapped < start()) {
            for (ButtonManager* cell : cells) Show(cell->DateCircle, false);
            ShowCircle(CellOf(n), true);
            StartDate = EndDate = n;
            StartMonth = EndMonth = InitMonth;
            m_startYear = m_endYear = shownYear;
            if (StartDateText) StartDateText->text = text;
            if (EndDateText) EndDateText->text = text;
            Show(StartDatePlaceholder, false);
            Show(EndDatePlaceholder, false);
            tempdeactivechildStartDate = tempdeactivechildEndDate = CellOf(n);
            Log("StartDate 02: " + std::to_string(StartDate));
            Log("EndDate 02: " + std::to_string(EndDate));
            Log("tempdeactivechildEndDate for going smaller is: " + std::to_string(tempdeactivechildEndDate));
            return;
        }
        // The start may lie in an earlier month; DrawStrip then begins at day 1. A tap on the
        // start day itself draws a single piece that is both first and last.
        DrawStrip(start(), tapped);
        ShowCircle(CellOf(n), true);
        // Compares the year as well as the month, so a start in the same month of another year
        // gets no circle here.
        const bool startShown = StartMonth == InitMonth && m_startYear == shownYear;
        if (smallerisclicked && startShown) ShowCircle(CellOf(StartDate), true);
        EndDate = n;
        EndMonth = InitMonth;
        m_endYear = shownYear;
        if (EndDateText) EndDateText->text = text;
        Show(EndDatePlaceholder, false);
        tempdeactivechildEndDate = CellOf(n);
        tempdeactivechildStartDate = startShown ? CellOf(StartDate) : -1;
        Log("EndDate 03: " + std::to_string(EndDate));
        Log("StartDate 03: " + std::to_string(StartDate));
        Log("tempdeactivechildEndDate in enddate is: " + std::to_string(tempdeactivechildEndDate));
    }
}

void CalendarScript::DescribeState(StateWriter& out) const {
    out.Field("StartDate", StartDate);
    out.Field("EndDate", EndDate);
    out.Field("StartMonth", StartMonth);
    out.Field("EndMonth", EndMonth);
    out.Field("StartDateFieldClicked", StartDateFieldClicked);
    out.Field("EndDateFieldClicked", EndDateFieldClicked);
}

} // namespace zeko
