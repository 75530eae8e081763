/*
 * Turns the text of a search answer into hit rows and gives the lists what they need to show them.
 * ParseSearchAnswer cuts the text into records and fields; FormatHitDate and FindHitKind then
 * interpret single columns of such a row. The functions share no state, and unusable input leads
 * to a refused record, an empty optional or a null pointer, not to an exception of their own.
 */
#include "multiroom/search_answer.h"

#include <charconv>
#include <chrono>
#include <cstdio>

#include "engine/log.h"
#include "sync/design_records.h"

namespace zeko {

namespace {

constexpr std::string_view kPartSeparator = "|||";

// Reads exactly count characters as a number. The check on r.ptr refuses a number that ends early:
// for "1x" from_chars stops after the 1 and reports no error.
bool Digits(std::string_view text, std::size_t at, std::size_t count, int& out) {
    if (at + count > text.size()) return false;
    const auto r = std::from_chars(text.data() + at, text.data() + at + count, out);
    return r.ec == std::errc() && r.ptr == text.data() + at + count;
}

// Keeps a long, broken answer from flooding the log: at most 80 bytes and the dots are shown.
std::string Shorten(std::string_view text) {
    constexpr std::size_t kShown = 80;
    return text.size() <= kShown ? std::string(text) : std::string(text.substr(0, kShown)) + "...";
}

} // namespace

SearchAnswer ParseSearchAnswer(std::string_view body) {
    SearchAnswer answer;
    const std::size_t end = body.find(kPartSeparator);
    const std::string_view records = end == std::string_view::npos ? body : body.substr(0, end);
    std::size_t start = 0;
    while (start < records.size()) {
        const std::size_t close = records.find('}', start);
        if (close == std::string_view::npos) {
            LogError("search answer: a record without its closing '}' gives no hit: " + Shorten(records.substr(start)));
            ++answer.refused;
            break;
        }
        const std::string_view record = records.substr(start, close - start);
        start = close + 1;
        if (record.empty()) continue;
        StringRow fields;
        fields.reserve(hit::kFieldCount);
        std::size_t from = 0;
        // A record with n braces gives n + 1 fields, so "a{b{" becomes "a", "b" and an empty third
        // one. Empty fields must stay, as the columns are found by position.
        while (true) {
            const std::size_t brace = record.find('{', from);
            fields.emplace_back(record.substr(from, brace == std::string_view::npos ? std::string_view::npos : brace - from));
            if (brace == std::string_view::npos) break;
            from = brace + 1;
        }
        // Extra fields are kept. Too few are refused here, so readers of a row can index up to
        // hit::kDate without a check.
        if (fields.size() < hit::kFieldCount) {
            LogError("search answer: a record of " + std::to_string(fields.size()) + " fields (" +
                     std::to_string(hit::kFieldCount) + " needed) gives no hit: " + Shorten(record));
            ++answer.refused;
            continue;
        }
        answer.rows.push_back(std::move(fields));
    }
    return answer;
}

std::optional<std::string> FormatHitDate(std::string_view text) {
    // yyyy-MM-dd HH:mm[:ss], the date and time of the server's records.
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    // The length has to be tested first, since the separators are read at fixed places up to index
    // 13.
    if (text.size() < 16 || text[4] != '-' || text[7] != '-' || (text[10] != ' ' && text[10] != 'T') || text[13] != ':')
        return std::nullopt;
    if (!Digits(text, 0, 4, year) || !Digits(text, 5, 2, month) || !Digits(text, 8, 2, day) || !Digits(text, 11, 2, hour) ||
        !Digits(text, 14, 2, minute))
        return std::nullopt;
    const std::string_view rest = text.substr(16);
    int second = 0;
    if (!rest.empty() && !(rest.size() == 3 && rest[0] == ':' && Digits(rest, 1, 2, second) && second < 60)) return std::nullopt;
    // ok() knows the length of the months, so 2026-02-29 is refused while 2028-02-29 passes.
    const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(unsigned(month)), std::chrono::day(unsigned(day))};
    if (!date.ok() || hour > 23 || minute > 59) return std::nullopt;
    // "05.03.2026, (18:30)" takes 19 characters and the closing zero.
    char out[24];
    std::snprintf(out, sizeof out, "%02d.%02d.%04d, (%02d:%02d)", day, month, year, hour, minute);
    return std::string(out);
}

// Compares the whole name, case included. The table is static, so the returned pointer stays
// valid; null means that the kind has no entry.
const HitKind* FindHitKind(std::string_view kind) {
    static const HitKind kinds[] = {
        {"Search_Picture", "Bilder", &DesignApp::TargetIconPictureDeaActiv, kSymbolGallery, HitTap::OpenTarget},
        {"Search_Video", "Video", &DesignApp::TargetIconVideoDeaActiv, kSymbolVideo, HitTap::OpenTarget},
        // A document shows the document symbol, as its design icon is the text one (not headphones).
        {"Search_PDF", "PDF", &DesignApp::TargetIconTextDeaActiv, kSymbolText, HitTap::OpenTarget},
        {"Search_Target", "Beitrag", nullptr, kSymbolTarget, HitTap::OpenTarget},
        {"Search_Category_in_Room", "Kategorie", nullptr, kSymbolCategory, HitTap::EnterRoom},
        {"Search_Route_in_Room", "Route", &DesignApp::AppIconMapFilterDeaActiv, kSymbolRoute, HitTap::EnterRoom},
        {"Search_Audio", "Audio", &DesignApp::TargetIconAudioDeaActiv, kSymbolAudio, HitTap::OpenTarget},
        {"Search_Text", "Text", &DesignApp::TargetIconTextDeaActiv, kSymbolText, HitTap::OpenTarget},
        {"Search_Ort", "Ort", &DesignApp::TargetIconMehrOrtDeaActiv, kSymbolOrt, HitTap::OpenTarget},
    };
    for (const HitKind& k : kinds)
        if (kind == k.kind) return &k;
    return nullptr;
}

} // namespace zeko
