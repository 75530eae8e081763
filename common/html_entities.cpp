#include "common/html_entities.h"

#include <libxml/HTMLparser.h>

#include <cstdint>
#include <optional>

namespace zeko {

namespace {

// Longer than any HTML 4 entity name ("thetasym") or useful number, so a stray '&' costs little.
constexpr std::size_t kMaxReferenceLength = 32;

bool IsAsciiAlnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::optional<std::uint32_t> ParseNumber(std::string_view digits, int base) {
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    std::uint32_t value = 0;
    for (char c : digits) {
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else return std::nullopt;
        value = value * base + d;
    }
    return value;
}

// The code point a reference body (between '&' and ';') stands for, if it names a valid one.
std::optional<std::uint32_t> Resolve(std::string_view body) {
    std::optional<std::uint32_t> value;
    if (body.starts_with("#x") || body.starts_with("#X")) value = ParseNumber(body.substr(2), 16);
    else if (body.starts_with("#")) value = ParseNumber(body.substr(1), 10);
    else if (const auto* entity = htmlEntityLookup(reinterpret_cast<const xmlChar*>(std::string(body).c_str())))
        value = entity->value;
    // NUL, surrogates and values beyond Unicode are not characters; keeping the reference is safer
    // than inventing a replacement.
    if (!value || *value == 0 || (*value >= 0xD800 && *value <= 0xDFFF) || *value > 0x10FFFF) return std::nullopt;
    return value;
}

void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

}  // namespace

std::string DecodeHtmlEntities(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto amp = text.find('&', i);
        if (amp == std::string_view::npos) break;
        out.append(text.substr(i, amp - i));
        // The body runs to the first character that cannot belong to a reference.
        std::size_t end = amp + 1;
        if (end < text.size() && text[end] == '#') ++end;
        while (end < text.size() && IsAsciiAlnum(text[end]) && end - amp <= kMaxReferenceLength) ++end;
        std::optional<std::uint32_t> cp;
        if (end < text.size() && text[end] == ';') cp = Resolve(text.substr(amp + 1, end - amp - 1));
        if (cp) {
            AppendUtf8(out, *cp);
            i = end + 1;
        } else {
            out += '&';
            i = amp + 1;
        }
    }
    out.append(text.substr(i));
    return out;
}

} // namespace zeko
