/*
 * Checks and converts text for the protocol's records and for search. The functions share no state
 * and work on bytes, stepping through UTF-8 sequences by hand where characters matter.
 * FindSeparator looks through character references with SeparatorReference, since a separator
 * written that way would become a real one once decoded.
 */
#include "TextRules.h"

#include <array>
#include <cctype>
#include <cstdint>

namespace zeko::server {

// Takes the sequence length from the lead byte, then shifts in six bits from each following byte.
// For E2 82 AC, cp goes from 0x2 to 0x82 to 0x20AC. Empty text is valid.
bool IsValidUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        size_t extra = 0;
        std::uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // The last byte of the sequence is at i + extra, so a sequence cut off by the end of the
        // text is refused before the loop reads past it.
        if (i + extra >= text.size()) return false;
        for (size_t k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
        if ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000)) return false;
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

namespace {

// The character a reference at text[pos] ('&') stands for when it is one of the separator
// characters, and the reference's length; decoding is lenient about the closing ';' because
// decoders differ there.
std::optional<std::pair<char, size_t>> SeparatorReference(std::string_view text, size_t pos) {
    if (pos + 1 >= text.size()) return std::nullopt;
    size_t i = pos + 1;
    if (text[i] == '#') {
        ++i;
        int base = 10;
        if (i < text.size() && (text[i] == 'x' || text[i] == 'X')) {
            base = 16;
            ++i;
        }
        const size_t digitsStart = i;
        std::uint64_t value = 0;
        // Twelve digits are at most 48 bits even in base 16, so value cannot overflow.
        while (i < text.size() && i - digitsStart < 12) {
            const char d = text[i];
            int v = -1;
            if (d >= '0' && d <= '9') v = d - '0';
            else if (base == 16 && d >= 'a' && d <= 'f') v = d - 'a' + 10;
            else if (base == 16 && d >= 'A' && d <= 'F') v = d - 'A' + 10;
            if (v < 0) break;
            value = value * base + v;
            ++i;
        }
        if (i == digitsStart) return std::nullopt;
        if (i < text.size() && text[i] == ';') ++i;
        // The length counts from the '&' and includes the ';' if there is one: "&#x7C;" is 7 * 16
        // + 12 = 124, a '|' of length 6, and "&#124" gives the same character with length 5.
        if (value == '{' || value == '}' || value == '|') return std::pair{static_cast<char>(value), i - pos};
        return std::nullopt;
    }
    static constexpr std::array<std::pair<std::string_view, char>, 7> kNamed{{
        {"lcub", '{'}, {"lbrace", '{'}, {"rcub", '}'}, {"rbrace", '}'},
        {"verbar", '|'}, {"vert", '|'}, {"VerticalLine", '|'},
    }};
    for (const auto& [name, ch] : kNamed) {
        if (text.substr(i, name.size()) == name) {
            size_t end = i + name.size();
            // "&vert" must not match the start of a longer name such as "&vertical;".
            if (end < text.size() && text[end] != ';' && std::isalnum(static_cast<unsigned char>(text[end]))) continue;
            if (end < text.size() && text[end] == ';') ++end;
            return std::pair{ch, end - pos};
        }
    }
    return std::nullopt;
}

} // namespace

// The first pass returns at once on a brace written as a reference, so that is reported ahead of
// any raw separator. Bars need the second pass, since only three in a row count and they may mix
// raw and decoded ones.
std::optional<std::string> FindSeparator(std::string_view text) {
    // Decode just the references that stand for separator characters, remembering where each
    // decoded character came from so the message can quote what the editor wrote.
    std::string decoded;
    std::string origin;  // per decoded char: 'r' raw, 'c' from a reference
    decoded.reserve(text.size());
    std::string firstReference;
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '&') {
            if (auto ref = SeparatorReference(text, i)) {
                decoded.push_back(ref->first);
                origin.push_back('c');
                if (ref->first != '|') {
                    return "'" + std::string(1, ref->first) + "' written as the character reference '" +
                           std::string(text.substr(i, ref->second)) + "'";
                }
                if (firstReference.empty()) firstReference = std::string(text.substr(i, ref->second));
                i += ref->second;
                continue;
            }
        }
        decoded.push_back(text[i]);
        origin.push_back('r');
        ++i;
    }
    for (size_t i = 0; i < decoded.size(); ++i) {
        if (decoded[i] == '{' || decoded[i] == '}') return "'" + std::string(1, decoded[i]) + "'";
        // "|&#124;|" decodes to three bars with origin "rcr" and gets the longer message below.
        // Near the end compare sees fewer than three characters, which never equal "|||".
        if (decoded.compare(i, 3, "|||") == 0) {
            if (origin.compare(i, 3, "rrr") == 0) return std::string("'|||'");
            return "'|||' (partly written as the character reference '" + firstReference + "')";
        }
    }
    return std::nullopt;
}

// Escapes every '&', even one that begins a reference: "&lt;" becomes "&amp;lt;", which one
// decoding turns back into "&lt;". Calling it twice on the same text would therefore show "&amp;"
// to the reader.
std::string EscapeAmpersands(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 16);
    for (char c : text) {
        if (c == '&') out += "&amp;";
        else out.push_back(c);
    }
    return out;
}

// Stored text and query must both pass through this to match. The result is never longer than the
// input: "Ä" (C3 84) becomes "ä" (C3 A4), and "ẞ" shrinks from three bytes to two.
std::string FoldForSearch(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 'A' && c <= 'Z') {
            out.push_back(static_cast<char>(c + 32));
        } else if (c == 0xC3 && i + 1 < text.size()) {
            // U+00C0..U+00DE (except U+00D7 ×) map to U+00E0..U+00FE: second byte 0x80..0x9E → +0x20.
            auto c2 = static_cast<unsigned char>(text[i + 1]);
            if (c2 >= 0x80 && c2 <= 0x9E && c2 != 0x97) c2 = static_cast<unsigned char>(c2 + 0x20);
            out.push_back(static_cast<char>(c));
            out.push_back(static_cast<char>(c2));
            ++i;
        } else if (c == 0xE1 && text.substr(i, 3) == "\xE1\xBA\x9E") {
            out += "\xC3\x9F";  // ẞ → ß
            i += 2;
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

std::string_view StripByteOrderMark(std::string_view text) {
    if (text.substr(0, 3) == kByteOrderMark) text.remove_prefix(3);
    return text;
}

// Returns a view into the caller's text, which has to outlive it. Blank text gives an empty view,
// and only ASCII white space is cut, so a no-break space stays.
std::string_view Trim(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

} // namespace zeko::server
