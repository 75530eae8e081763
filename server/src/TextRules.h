#pragma once
// Rules for text that travels inside the protocol's records: UTF-8, no separators (raw or as a
// character reference), '&' escaped in inline texts, and the folding used by text search.
#include <optional>
#include <string>
#include <string_view>

namespace zeko::server {

bool IsValidUtf8(std::string_view text);

// Describes the first protocol separator ('{', '}' or "|||") in text, raw or written as an HTML
// character reference, or nothing when the text is clean.
std::optional<std::string> FindSeparator(std::string_view text);

// '&' becomes "&amp;": the app decodes character references in inline texts before splitting them.
std::string EscapeAmpersands(std::string_view text);

// Lower-cases ASCII, Latin-1 and German letters (ẞ to ß) so that search is case-insensitive for the
// languages the content is written in. Other characters stay as they are.
std::string FoldForSearch(std::string_view text);

std::string_view StripByteOrderMark(std::string_view text);
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view Trim(std::string_view text);

} // namespace zeko::server
