/*
 * Fills one month page from a year and a month number. Setup finds the first grid day from the
 * weekday of the 1st, then walks 42 consecutive dates, setting up the button of each and
 * announcing it through CalenderRefreshed. Without a culture the weekday is unknown, so Setup logs
 * and stops before touching a button.
 */
#include "calendar/calender.h"

#include "calendar/calender_button.h"
#include "engine/element.h"
#include "engine/log.h"
#include "engine/ui_graphics.h"

namespace zeko {

using namespace std::chrono;

zeko::Date AddDays(zeko::Date d, int days) { return zeko::Date(sys_days(d) + std::chrono::days(days)); }

// The day of d is dropped before the addition, so 31 January plus one month gives 1 February and
// never an invalid 31 February.
zeko::Date AddMonths(zeko::Date d, int months) {
    const year_month ym = year_month(d.year(), d.month()) + std::chrono::months(months);
    return ym / day(1);
}

namespace {

// The first letter of a UTF-8 text (one code point).
std::string FirstLetter(const std::string& text) {
    // Bytes of the form 10xxxxxx continue a code point, so a two-byte letter is kept whole.
    std::size_t end = text.empty() ? 0 : 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    return text.substr(0, end);
}

} // namespace

OptionalDate Calender::StartDate() const {
    if (!m_Culture) return std::nullopt;
    const zeko::Date first = Date.year() / Date.month() / day(1);
    const int f = m_Culture->DayOfWeek(first);
    const int F = int(m_FirstDayOfWeek);
    // Steps back to the first column's weekday; the added 7 keeps the remainder from going
    // negative. With Monday (1) first, a 1st on Wednesday (3) goes back 2 days and one on Sunday
    // (0) goes back 6.
    return AddDays(first, -((f - F + 7) % 7));
}

bool Calender::DateIsInCalenderMonth(zeko::Date chosenDate, zeko::Date calenderDate) {
    return chosenDate.month() == calenderDate.month();
}

void Calender::Setup(int year, int month, DayOfWeek firstDayOfWeek, bool showDaysInOtherMonths, OptionalDate, OptionalDate,
                     zeko::UITweenManager* uiTweenManager) {
    Date = std::chrono::year(year) / std::chrono::month(unsigned(month)) / day(1);
    m_FirstDayOfWeek = firstDayOfWeek;
    m_ShowDatesInOtherMonths = showDaysInOtherMonths;
    if (!m_Culture) {
        LogError(element().Path() + ": the calendar has no date culture; the month cannot be shown");
        return;
    }
    if (m_DateLabel) m_DateLabel->text = m_Culture->ToUpper(m_Culture->MonthName(month)) + " " + std::to_string(year);

    zeko::Date d = *StartDate();
    const zeko::Date today = m_Culture->Today();
    for (int index = 0; index < kDays; ++index) {
        if (index < 7 && index < int(m_DaysOfWeekLabels.size()) && m_DaysOfWeekLabels[index]) {
            const int weekday = (int(m_FirstDayOfWeek) + index) % 7;
            m_DaysOfWeekLabels[index]->text =
                m_Culture->ToUpper(FirstLetter(m_Culture->WeekdayName(weekday, DateCulture::NameWidth::Wide)));
        }
        // The grids may not be built yet when a picker shows its first month at start.
        if (index < int(CalenderButtons.size()) && CalenderButtons[index]) {
            CalenderButton* button = CalenderButtons[index];
            button->Setup(this, d, std::to_string(unsigned(d.day())), m_ShowDatesInOtherMonths, uiTweenManager);
            // Today stands out in bold; the display states own the colours.
            if (button->m_ButtonText) button->m_ButtonText->fontStyle = d == today ? FontStyle::Bold : FontStyle::Normal;
            // Must follow the button's Setup, which resets the display state; a mark set by a
            // listener before it would be lost.
            if (CalenderRefreshed.Count() > 0) CalenderRefreshed.Invoke(Date, button, d);
        }
        d = AddDays(d, 1);
    }
}

} // namespace zeko
