/*
 * Answers calendar questions and reads and writes short dates through ICU, with names from one
 * locale and the date format from another. Create builds the ICU objects once and returns an Error
 * if one cannot be made, so the methods use them without null checks. Dates pass through ICU as
 * midnight GMT instants, and the shared calendar and formatter both stay in GMT so that the day
 * survives the trip. Methods that use those two take the lock.
 */
#include "platform/dates/icu_date_culture.h"

#include <unicode/calendar.h>
#include <unicode/dtfmtsym.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <mutex>

namespace zeko::platform {

namespace {

std::string Utf8(const icu::UnicodeString& s) {
    std::string out;
    s.toUTF8String(out);
    return out;
}

// The culture's short date with the year written in full: ICU's short form of "de-DE" is
// "dd.MM.yy", the culture's short date as users know it is "dd.MM.yyyy".
icu::UnicodeString FullYearPattern(icu::UnicodeString pattern) {
    icu::UnicodeString out;
    for (int32_t i = 0; i < pattern.length();) {
        if (pattern[i] == u'y') {
            int32_t run = 0;
            while (i + run < pattern.length() && pattern[i + run] == u'y') ++run;
            // Only a run of exactly two is widened: "M/d/yy" becomes "M/d/yyyy", while "y" and
            // "yyyy" are copied as they are.
            out += run == 2 ? icu::UnicodeString(u"yyyy") : icu::UnicodeString(pattern, i, run);
            i += run;
        } else {
            out += pattern[i++];
        }
    }
    return out;
}

} // namespace

// Defined here so that the header needs no ICU includes. The lock covers utc and shortDate; names
// and symbols are only read after Create.
struct IcuDateCulture::Icu {
    icu::Locale names;
    std::unique_ptr<icu::DateFormatSymbols> symbols;
    // Gregorian in UTC: dates here are days, not instants, so no time zone may shift them.
    std::unique_ptr<icu::Calendar> utc;
    std::unique_ptr<icu::SimpleDateFormat> shortDate;
    // ICU's formats and calendars are not safe to share between threads; the app uses one thread,
    // tests and benchmarks may not.
    std::mutex lock;
};

Result<std::unique_ptr<IcuDateCulture>> IcuDateCulture::Create(DateCultureOptions options) {
    auto icu = std::make_unique<Icu>();
    UErrorCode status = U_ZERO_ERROR;
    icu->names = icu::Locale::forLanguageTag(options.namesLocale.c_str(), status);
    if (U_FAILURE(status) || icu->names.isBogus()) return Error{"dates: unknown locale '" + options.namesLocale + "'"};
    icu::Locale shortLocale = icu::Locale::forLanguageTag(options.shortDateLocale.c_str(), status);
    if (U_FAILURE(status) || shortLocale.isBogus()) return Error{"dates: unknown locale '" + options.shortDateLocale + "'"};

    // ICU calls do nothing once status holds a failure, so the check after the calendar covers
    // this line as well.
    icu->symbols = std::make_unique<icu::DateFormatSymbols>(icu->names, status);
    // createInstance takes ownership of the zone, while getGMT returns ICU's own shared object,
    // hence the clone.
    icu->utc.reset(icu::Calendar::createInstance(icu::TimeZone::getGMT()->clone(), icu->names, status));
    if (U_FAILURE(status)) return Error{std::string("dates: no calendar for '") + options.namesLocale + "': " + u_errorName(status)};

    std::unique_ptr<icu::DateFormat> base(icu::DateFormat::createDateInstance(icu::DateFormat::kShort, shortLocale));
    // The cast of a null base is null too, so one check covers both a missing format and one
    // without a pattern.
    auto* simple = dynamic_cast<icu::SimpleDateFormat*>(base.get());
    if (!simple) return Error{"dates: no short date format for '" + options.shortDateLocale + "'"};
    icu::UnicodeString pattern;
    simple->toPattern(pattern);
    icu->shortDate = std::make_unique<icu::SimpleDateFormat>(FullYearPattern(pattern), shortLocale, status);
    if (U_FAILURE(status)) return Error{std::string("dates: short date pattern refused: ") + u_errorName(status)};
    icu->shortDate->setTimeZone(*icu::TimeZone::getGMT());
    // A lenient parse would roll "31.02.2026" over to 3 March; strict parsing refuses it.
    icu->shortDate->setLenient(false);

    std::string patternText = Utf8(FullYearPattern(pattern));
    // The constructor is private, so make_unique cannot call it. options is moved from here, so
    // error texts that quote it must come earlier.
    auto culture = std::unique_ptr<IcuDateCulture>(new IcuDateCulture(std::move(options), std::move(icu)));
    culture->m_pattern = std::move(patternText);
    return culture;
}

IcuDateCulture::IcuDateCulture(DateCultureOptions options, std::unique_ptr<Icu> icu)
    : m_options(std::move(options)), m_icu(std::move(icu)) {}

IcuDateCulture::~IcuDateCulture() = default;

std::string IcuDateCulture::MonthName(int month) const {
    int32_t count = 0;
    const icu::UnicodeString* months =
        m_icu->symbols->getMonths(count, icu::DateFormatSymbols::STANDALONE, icu::DateFormatSymbols::WIDE);
    // Months count from 1 here and from 0 in ICU's array: 3 reads months[2]. A number out of range
    // gives an empty string.
    if (month < 1 || month > count) return {};
    return Utf8(months[month - 1]);
}

std::string IcuDateCulture::WeekdayName(int weekday, NameWidth width) const {
    // ICU's stand-alone abbreviations are the calendar headings ("Mo"); its SHORT width of
    // "de-DE" carries a full stop.
    const auto w = width == NameWidth::Wide    ? icu::DateFormatSymbols::WIDE
                   : width == NameWidth::Short ? icu::DateFormatSymbols::ABBREVIATED
                                               : icu::DateFormatSymbols::NARROW;
    int32_t count = 0;
    // ICU's list starts with an empty slot; UCAL_SUNDAY is 1.
    const icu::UnicodeString* days = m_icu->symbols->getWeekdays(count, icu::DateFormatSymbols::STANDALONE, w);
    // Weekdays count from 0 for Sunday, so Thursday, 4, reads slot 5.
    const int index = weekday + UCAL_SUNDAY;
    if (weekday < 0 || weekday > 6 || index >= count) return {};
    return Utf8(days[index]);
}

std::string IcuDateCulture::ToUpper(std::string_view text) const {
    icu::UnicodeString s = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), int32_t(text.size())));
    return Utf8(s.toUpper(m_icu->names));
}

int IcuDateCulture::DayOfWeek(Date date) const {
    std::lock_guard guard(m_icu->lock);
    UErrorCode status = U_ZERO_ERROR;
    // The calendar is shared, so fields left by the previous call must go first; this also puts
    // the time of day at midnight.
    m_icu->utc->clear();
    m_icu->utc->set(int(date.year()), int(unsigned(date.month())) - 1, int(unsigned(date.day())));
    const int day = m_icu->utc->get(UCAL_DAY_OF_WEEK, status);
    return U_FAILURE(status) ? 0 : day - UCAL_SUNDAY;
}

int IcuDateCulture::DaysInMonth(int year, int month) const {
    std::lock_guard guard(m_icu->lock);
    UErrorCode status = U_ZERO_ERROR;
    m_icu->utc->clear();
    // Day 1 exists in every month, so the date cannot roll into the next month before the length
    // is read.
    m_icu->utc->set(year, month - 1, 1);
    const int days = m_icu->utc->getActualMaximum(UCAL_DAY_OF_MONTH, status);
    return U_FAILURE(status) ? 0 : days;
}

std::string IcuDateCulture::ShortDate(Date date) const {
    std::lock_guard guard(m_icu->lock);
    UErrorCode status = U_ZERO_ERROR;
    m_icu->utc->clear();
    m_icu->utc->set(int(date.year()), int(unsigned(date.month())) - 1, int(unsigned(date.day())));
    const UDate instant = m_icu->utc->getTime(status);
    if (U_FAILURE(status)) return {};
    icu::UnicodeString out;
    m_icu->shortDate->format(instant, out);
    return Utf8(out);
}

std::optional<Date> IcuDateCulture::ParseShortDate(std::string_view text) const {
    icu::UnicodeString s = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), int32_t(text.size())));
    // Trimming comes before the parse because the end position is compared with the trimmed
    // length.
    s.trim();
    if (s.isEmpty()) return std::nullopt;
    std::lock_guard guard(m_icu->lock);
    icu::ParsePosition position(0);
    const UDate instant = m_icu->shortDate->parse(s, position);
    // The whole text must be the date: "05.03.2026x" is no date.
    if (position.getErrorIndex() >= 0 || position.getIndex() != s.length()) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    m_icu->utc->clear();
    m_icu->utc->setTime(instant, status);
    // The extended year runs on through 0 and below for years before 1 AD, where UCAL_YEAR would
    // count up within its era; the range check relies on that.
    const int year = m_icu->utc->get(UCAL_EXTENDED_YEAR, status);
    const int month = m_icu->utc->get(UCAL_MONTH, status) + 1;
    const int day = m_icu->utc->get(UCAL_DATE, status);
    if (U_FAILURE(status) || year < 1 || year > 9999) return std::nullopt;
    const Date date{std::chrono::year(year), std::chrono::month(unsigned(month)), std::chrono::day(unsigned(day))};
    if (!date.ok()) return std::nullopt;
    return date;
}

Date IcuDateCulture::Today() const {
    if (m_options.today) return m_options.today();
    UErrorCode status = U_ZERO_ERROR;
    // A calendar made without a zone starts at the current time in ICU's default zone. It is local
    // to this call, so no lock is needed.
    std::unique_ptr<icu::Calendar> local(icu::Calendar::createInstance(m_icu->names, status));
    // The fallback is the UTC day, which can differ from the local one around midnight: 00:30 at
    // UTC+1 is still the day before.
    if (U_FAILURE(status)) return std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    return Date{std::chrono::year(local->get(UCAL_YEAR, status)), std::chrono::month(unsigned(local->get(UCAL_MONTH, status) + 1)),
                std::chrono::day(unsigned(local->get(UCAL_DATE, status)))};
}

} // namespace zeko::platform
