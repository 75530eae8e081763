/*
 * Converts between date text and Unix seconds in UTC. The two date parsers trim their input, move
 * a position through it with ReadNumber and Expect, and pass the fields to Assemble, which checks
 * the ranges and counts days through DaysFromCivil. FormatDateTime runs the same calendar
 * arithmetic backwards. Input that does not fit gives nullopt, not a guessed date.
 */
#include "Dates.h"

#include <charconv>
#include <cstdio>

#include "TextRules.h"

namespace zeko::server {

// Years are counted from March, so the leap day falls at the end and January and February belong
// to the year before. For 1970-01-01 the year becomes 1969, era 4, yoe 369, doy 306 and doe
// 135080; 4 * 146097 + 135080 - 719468 = 0.
std::int64_t DaysFromCivil(int year, unsigned month, unsigned day) {
    // Howard Hinnant's days_from_civil.
    year -= month <= 2 ? 1 : 0;
    // Division truncates towards zero, so negative years are shifted first: -1 lands in era -1,
    // not 0.
    const int era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(year - era * 400);
    const unsigned doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return static_cast<std::int64_t>(era) * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

namespace {

// Reads at most maxDigits, leaving a surplus digit for the caller's next check to refuse. With too
// few digits, pos and out stay as they were. Callers ask for four digits at most, so the int
// cannot overflow.
bool ReadNumber(std::string_view text, size_t& pos, size_t minDigits, size_t maxDigits, int& out) {
    size_t end = pos;
    while (end < text.size() && end - pos < maxDigits && text[end] >= '0' && text[end] <= '9') ++end;
    if (end - pos < minDigits) return false;
    std::from_chars(text.data() + pos, text.data() + end, out);
    pos = end;
    return true;
}

bool Expect(std::string_view text, size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

// The month must already be within 1 to 12, as it indexes the table. 2000 is a leap year, 1900 is
// not.
unsigned DaysInMonth(int year, int month) {
    static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

std::optional<std::int64_t> Assemble(int year, int month, int day, int hour, int minute, int second) {
    // The month is checked before DaysInMonth uses it.
    if (year < 1970 || year > 9999 || month < 1 || month > 12 || day < 1) return std::nullopt;
    if (static_cast<unsigned>(day) > DaysInMonth(year, month)) return std::nullopt;
    if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
    return DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 + hour * 3600 + minute * 60 + second;
}

} // namespace

std::optional<std::int64_t> ParseContentDate(std::string_view text) {
    text = Trim(text);
    size_t pos = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!ReadNumber(text, pos, 4, 4, year) || !Expect(text, pos, '-') || !ReadNumber(text, pos, 2, 2, month) ||
        !Expect(text, pos, '-') || !ReadNumber(text, pos, 2, 2, day)) {
        return std::nullopt;
    }
    // A date alone means midnight. Once a separator follows, hours and minutes are required and
    // seconds optional.
    if (pos < text.size()) {
        if (text[pos] != ' ' && text[pos] != 'T') return std::nullopt;
        ++pos;
        if (!ReadNumber(text, pos, 2, 2, hour) || !Expect(text, pos, ':') || !ReadNumber(text, pos, 2, 2, minute)) return std::nullopt;
        if (pos < text.size() && (!Expect(text, pos, ':') || !ReadNumber(text, pos, 2, 2, second))) return std::nullopt;
        // Refuses trailing text, such as the Z in "2024-03-05 12:30:15Z".
        if (pos != text.size()) return std::nullopt;
    }
    return Assemble(year, month, day, hour, minute, second);
}

std::optional<std::int64_t> ParseDeviceDay(std::string_view text) {
    text = Trim(text);
    size_t pos = 0;
    int a = 0, b = 0, c = 0;
    // A dash anywhere selects year-first order; otherwise the day comes first.
    if (text.find('-') != std::string_view::npos) {
        if (!ReadNumber(text, pos, 4, 4, a) || !Expect(text, pos, '-') || !ReadNumber(text, pos, 1, 2, b) ||
            !Expect(text, pos, '-') || !ReadNumber(text, pos, 1, 2, c) || pos != text.size()) {
            return std::nullopt;
        }
        return Assemble(a, b, c, 0, 0, 0);
    }
    if (!ReadNumber(text, pos, 1, 2, a) || !Expect(text, pos, '.') || !ReadNumber(text, pos, 1, 2, b) ||
        !Expect(text, pos, '.') || !ReadNumber(text, pos, 4, 4, c) || pos != text.size()) {
        return std::nullopt;
    }
    // "5.3.2024" reads as a=5, b=3, c=2024, so the arguments are turned round.
    return Assemble(c, b, a, 0, 0, 0);
}

std::string FormatDateTime(std::int64_t t) {
    // Rounds down for times before 1970: t = -1 gives day -1 and rest 86399, which prints as
    // 1969-12-31 23:59:59.
    std::int64_t days = t >= 0 ? t / 86400 : (t - 86399) / 86400;
    std::int64_t rest = t - days * 86400;
    // civil_from_days
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(days - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // mp counts months from March, so 10 and 11 are January and February and belong to the next
    // calendar year.
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2 ? 1 : 0);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04lld-%02u-%02u %02lld:%02lld:%02lld", static_cast<long long>(y), m, d,
                  static_cast<long long>(rest / 3600), static_cast<long long>(rest / 60 % 60), static_cast<long long>(rest % 60));
    return buffer;
}

std::optional<std::int64_t> ParseTimeStamp(std::string_view text) {
    text = Trim(text);
    // Eighteen digits always fit in 64 bits.
    if (text.empty() || text.size() > 18) return std::nullopt;
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Checking end refuses input that only starts with a number, such as "12a".
    if (error != std::errc{} || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

} // namespace zeko::server
