#pragma once
// Culture-aware dates as the screens need them: month and weekday names, the weekday of a date,
// month lengths, short dates and their parsing. platform/dates implements it with ICU; the
// screens get it from scene assembly, so tests can pin "today".
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace zeko {

using Date = std::chrono::year_month_day;

class DateCulture {
public:
    enum class NameWidth { Wide, Short, Narrow };

    virtual ~DateCulture() = default;
    // month 1..12 in the naming culture ("März" for 3 in "de-DE").
    virtual std::string MonthName(int month) const = 0;
    // weekday 0 (Sunday) .. 6 (Saturday) in the naming culture ("Mo" is Monday, Short).
    virtual std::string WeekdayName(int weekday, NameWidth width) const = 0;
    // Upper case by the naming culture's rules ("märz" → "MÄRZ").
    virtual std::string ToUpper(std::string_view text) const = 0;
    // 0 (Sunday) .. 6 (Saturday).
    virtual int DayOfWeek(Date date) const = 0;
    virtual int DaysInMonth(int year, int month) const = 0;
    // The short date of the current culture ("05.03.2026" for "de-DE").
    virtual std::string ShortDate(Date date) const = 0;
    // The reverse of ShortDate; none for text that is not a whole, valid date.
    virtual std::optional<Date> ParseShortDate(std::string_view text) const = 0;
    // Today in the device's time zone.
    virtual Date Today() const = 0;
};

} // namespace zeko
