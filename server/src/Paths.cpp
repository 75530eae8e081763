/*
 * Decides which ids, content names and request paths are acceptable, and holds the small string
 * helpers those decisions rest on. Both path checks cut the path at its slashes and return the
 * first problem found as text, with an empty optional meaning the path passed. The content check
 * admits a fixed set of ASCII characters, while the request check refuses only particular
 * dangerous forms.
 */
#include "Paths.h"

#include <algorithm>
#include <cctype>

#include "TextRules.h"

namespace zeko::server {

bool IsValidId(std::string_view id) {
    if (id.empty() || id.size() > 64) return false;
    return std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

// Empty parts are kept, because both path checks rely on them to notice doubled, leading or
// trailing slashes: "a//b" gives "a", "", "b", and "" gives one empty part. The parts are views
// into path and must not outlive its buffer.
std::vector<std::string_view> SplitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t slash = path.find('/', start);
        parts.push_back(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return parts;
}

namespace {

// Percent, backslash, colon and control characters are absent from the list, so a content name
// can't contain them.
bool AllowedAscii(char c) {
    static constexpr std::string_view kPunctuation = " ._-()+,'!~@=;";
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           kPunctuation.find(c) != std::string_view::npos;
}

} // namespace

std::optional<std::string> ContentPathProblem(std::string_view path) {
    if (path.empty()) return "empty path";
    if (!IsValidUtf8(path)) return "not UTF-8";
    if (path.front() == '/') return "absolute path";
    for (std::string_view segment : SplitPath(path)) {
        if (segment.empty()) return "empty path segment";
        if (segment == "." || segment == "..") return "'.' or '..' segment";
        if (segment.front() == ' ' || segment.back() == ' ') return "segment '" + std::string(segment) + "' starts or ends with a space";
        for (char c : segment) {
            // Bytes of multi-byte characters pass, since the whole path went through the UTF-8
            // check above.
            if (static_cast<unsigned char>(c) >= 0x80) continue;
            if (!AllowedAscii(c)) return "character '" + std::string(1, c) + "' is not allowed in names";
        }
    }
    return std::nullopt;
}

// Decodes in a single pass and never looks at its own output again: "%2541" becomes "%41", not
// "A".
std::optional<std::string> PercentDecode(std::string_view text, bool plusIsSpace) {
    std::string out;
    out.reserve(text.size());
    const auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            // Both digits must lie inside the text, so "%4" at the end fails while "%41" is
            // accepted.
            if (i + 2 >= text.size()) return std::nullopt;
            const int hi = hex(text[i + 1]);
            const int lo = hex(text[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out.push_back(static_cast<char>(hi * 16 + lo));
            i += 2;
        } else if (c == '+' && plusIsSpace) {
            out.push_back(' ');
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::optional<std::string> RequestPathProblem(std::string_view path) {
    if (path.empty()) return "empty path";
    if (path.front() == '/') return "absolute path";
    if (path.find('\0') != std::string_view::npos) return "NUL in path";
    if (path.find('\\') != std::string_view::npos) return "backslash in path";
    for (std::string_view segment : SplitPath(path)) {
        if (segment.empty()) return "empty path segment";
        if (segment == "." || segment == "..") return "'.' or '..' segment";
        // A segment that is still percent-encoded after the server's decoding names no content
        // file, but refusing the climbing forms explicitly keeps the answer a clean 400.
        if (segment.find('%') != std::string_view::npos) {
            const auto again = PercentDecode(segment, false);
            // A stray percent sign, as in "100%", is no encoding and may stay in the name.
            if (!again) continue;
            if (*again == "." || *again == ".." || again->find('/') != std::string::npos ||
                again->find('\\') != std::string::npos || again->find('\0') != std::string::npos) {
                return "encoded '.', '..', '/' or '\\' in path";
            }
        }
    }
    return std::nullopt;
}

std::string LowerExtension(std::string_view path) {
    // The name is cut off first so that a dot in a folder doesn't count: "a.b/c" has no extension,
    // and "x.tar.gz" gives ".gz".
    const size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return {};
    std::string ext(name.substr(dot));
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

} // namespace zeko::server
