#pragma once
// DateCulture on ICU: names and upper-casing of one locale ("de-DE"), the short date of another
// (the current culture setting), Gregorian weekdays and month lengths from icu::Calendar.
#include <functional>
#include <memory>
#include <string>

#include "engine/dates.h"
#include "engine/result.h"

namespace zeko::platform {

struct DateCultureOptions {
    std::string namesLocale = "de-DE";
    std::string shortDateLocale = "de-DE";
    // Where today comes from; empty means the system clock in the device's time zone.
    std::function<Date()> today;
};

class IcuDateCulture final : public DateCulture {
public:
    // Fails when ICU cannot build a calendar or a date format for the locales.
    static Result<std::unique_ptr<IcuDateCulture>> Create(DateCultureOptions options = {});
    ~IcuDateCulture() override;

    std::string MonthName(int month) const override;
    std::string WeekdayName(int weekday, NameWidth width) const override;
    std::string ToUpper(std::string_view text) const override;
    int DayOfWeek(Date date) const override;
    int DaysInMonth(int year, int month) const override;
    std::string ShortDate(Date date) const override;
    std::optional<Date> ParseShortDate(std::string_view text) const override;
    Date Today() const override;

    // The pattern ShortDate writes and ParseShortDate reads ("dd.MM.yyyy" for "de-DE").
    const std::string& shortDatePattern() const { return m_pattern; }

private:
    struct Icu;
    explicit IcuDateCulture(DateCultureOptions options, std::unique_ptr<Icu> icu);

    DateCultureOptions m_options;
    std::unique_ptr<Icu> m_icu;
    std::string m_pattern;
};

} // namespace zeko::platform
