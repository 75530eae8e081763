/*
 * Rewrites a record's date as list text by testing fixed character positions, year-first before
 * day-first. Digits reads each number and its bounds check guards the fixed offsets; input that
 * fails a test comes back untrimmed, exactly as passed.
 */
#include "screens/date_text.h"

#include <cstdio>

#include "common/text_trim.h"

namespace zeko {

namespace {

// On failure value may hold a partial number: "07.03.2024" tried as a year leaves 7, which the
// day-first branch overwrites.
bool Digits(std::string_view s, std::size_t at, std::size_t count, int& value) {
    if (at + count > s.size()) return false;
    value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        value = value * 10 + (s[i] - '0');
    }
    return true;
}

}  // namespace

std::string ListDateText(std::string_view recordDate) {
    const std::string_view s = Trim(recordDate);
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    std::size_t timeAt = 0;
    if (Digits(s, 0, 4, year) && s.size() >= 10 && s[4] == '-' && Digits(s, 5, 2, month) && s[7] == '-' && Digits(s, 8, 2, day)) {
        timeAt = 10;
    } else if (Digits(s, 0, 2, day) && s.size() >= 10 && s[2] == '.' && Digits(s, 3, 2, month) && s[5] == '.' &&
               Digits(s, 6, 4, year)) {
        timeAt = 10;
    } else {
        return std::string(recordDate);
    }
    // A bare date keeps 00:00. Text after the minutes is ignored, so "2024-03-07 14:05:59" gives
    // (14:05).
    if (s.size() > timeAt) {
        if ((s[timeAt] != ' ' && s[timeAt] != 'T') || !Digits(s, timeAt + 1, 2, hour) || s.size() < timeAt + 6 ||
            s[timeAt + 3] != ':' || !Digits(s, timeAt + 4, 2, minute))
            return std::string(recordDate);
    }
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59) return std::string(recordDate);
    char text[32];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d, (%02d:%02d)", day, month, year, hour, minute);
    return text;
}

} // namespace zeko
