#pragma once
// Dates as the content writes them and as the app sends them; all in UTC.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zeko::server {

// "YYYY-MM-DD", "YYYY-MM-DD HH:MM" or "YYYY-MM-DD HH:MM:SS" (also with 'T'), as Unix seconds.
std::optional<std::int64_t> ParseContentDate(std::string_view text);

// The day the app's short date text names ("dd.MM.yyyy", "d.M.yyyy" or "yyyy-MM-dd"), as the
// Unix seconds of its midnight.
std::optional<std::int64_t> ParseDeviceDay(std::string_view text);

// "YYYY-MM-DD HH:MM:SS".
std::string FormatDateTime(std::int64_t unixSeconds);

// A decimal Unix time stamp as the app sends it back (surrounding white space allowed).
std::optional<std::int64_t> ParseTimeStamp(std::string_view text);

std::int64_t DaysFromCivil(int year, unsigned month, unsigned day);

} // namespace zeko::server
