/*
 * Checks the culture against the real ICU library, so expected texts such as "Mo" depend on ICU's
 * locale data. Tests of the default settings share German(); those that need another locale or a
 * fixed day call Create themselves.
 */
#include <gtest/gtest.h>

#include "platform/dates/icu_date_culture.h"

namespace zeko::platform {
namespace {

using namespace std::chrono;

std::unique_ptr<IcuDateCulture> German() {
    auto culture = IcuDateCulture::Create();
    // EXPECT is used because ASSERT only compiles in functions that return void.
    EXPECT_TRUE(culture.ok()) << culture.error();
    return std::move(culture.value());
}

TEST(Dates, GermanNamesAndUpperCase) {
    auto de = German();
    EXPECT_EQ(de->MonthName(3), "März");
    EXPECT_EQ(de->MonthName(12), "Dezember");
    EXPECT_EQ(de->ToUpper(de->MonthName(3)), "MÄRZ");
    EXPECT_EQ(de->WeekdayName(1, DateCulture::NameWidth::Short), "Mo");
    EXPECT_EQ(de->WeekdayName(4, DateCulture::NameWidth::Short), "Do");
    EXPECT_EQ(de->WeekdayName(0, DateCulture::NameWidth::Wide), "Sonntag");
    // This is Dienstag; Donnerstag starts with the same letter, so a narrow name does not identify
    // a day.
    EXPECT_EQ(de->WeekdayName(2, DateCulture::NameWidth::Narrow), "D");
    EXPECT_EQ(de->MonthName(0), "");
}

TEST(Dates, WeekdaysAndMonthLengths) {
    auto de = German();
    EXPECT_EQ(de->DayOfWeek(2026y / March / 1d), 0);       // a Sunday
    EXPECT_EQ(de->DayOfWeek(2027y / February / 1d), 1);    // a Monday
    EXPECT_EQ(de->DaysInMonth(2026, 2), 28);
    EXPECT_EQ(de->DaysInMonth(2028, 2), 29);
    // 2100 is divisible by 100 but not by 400, so it is no leap year.
    EXPECT_EQ(de->DaysInMonth(2100, 2), 28);
    EXPECT_EQ(de->DaysInMonth(2026, 12), 31);
}

TEST(Dates, ShortDatesOfTheCulture) {
    auto de = German();
    EXPECT_EQ(de->shortDatePattern(), "dd.MM.yyyy");
    EXPECT_EQ(de->ShortDate(2026y / March / 5d), "05.03.2026");
    EXPECT_EQ(de->ParseShortDate("05.03.2026"), 2026y / March / 5d);
    EXPECT_EQ(de->ParseShortDate(" 29.02.2028 "), 2028y / February / 29d);

    // namesLocale keeps its default, so only the short date turns American, with day and month
    // unpadded.
    auto us = IcuDateCulture::Create({.shortDateLocale = "en-US", .today = {}});
    ASSERT_TRUE(us.ok());
    EXPECT_EQ(us.value()->ShortDate(2026y / March / 5d), "3/5/2026");
}

TEST(Dates, TextThatIsNoDateParsesToNothing) {
    auto de = German();
    for (const char* text : {"", "   ", "gestern", "31.02.2026", "29.02.2027", "05.03.2026x", "13.13.2026", "5/3/2026"})
        EXPECT_FALSE(de->ParseShortDate(text).has_value()) << text;
}

TEST(Dates, TodayCanBePinned) {
    auto culture = IcuDateCulture::Create({.namesLocale = "de-DE", .shortDateLocale = "de-DE", .today = [] { return 2026y / March / 10d; }});
    ASSERT_TRUE(culture.ok());
    EXPECT_EQ(culture.value()->Today(), 2026y / March / 10d);
    // Without a pinned day the result follows the clock, so only its validity can be checked.
    EXPECT_TRUE(German()->Today().ok());
}

TEST(Dates, UnknownLocaleIsRefused) {
    // The other locale is valid, so the refusal comes from namesLocale.
    EXPECT_FALSE(IcuDateCulture::Create({.namesLocale = "not a locale", .shortDateLocale = "de-DE", .today = {}}).ok());
}

} // namespace
} // namespace zeko::platform
