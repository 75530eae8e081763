/*
 * Builds an indented JSON text in one string as the calls arrive, without checking that they form
 * valid JSON. Every key and value goes through BeforeValue, which picks the comma and line break
 * from the innermost open level. Callers must pair each Begin with its End and follow each key
 * with one value.
 */
#include "app/json_writer.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace zeko::app {

std::string FormatFloat(float v) {
    // JSON has no way to write NaN or infinity as a number.
    if (!std::isfinite(v)) return "null";
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string("null");
}

void JsonWriter::NewLine() {
    m_out += '\n';
    m_out.append(m_levels.size() * 2, ' ');
}

// A key has already placed the comma and line break, so the value after it adds neither, and the
// outermost value has no level to separate it in. In an object with members a and b, a finds the
// level empty and writes only the break; b puts a comma before it.
void JsonWriter::BeforeValue() {
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (m_levels.empty()) return;
    Level& level = m_levels.back();
    if (!level.empty) m_out += ',';
    level.empty = false;
    NewLine();
}

void JsonWriter::BeginObject() {
    BeforeValue();
    m_out += '{';
    m_levels.push_back({true});
}

void JsonWriter::EndObject() {
    bool empty = m_levels.back().empty;
    // Popped before NewLine, so the closing brace lines up with the parent level; an empty object
    // stays {} on one line.
    m_levels.pop_back();
    if (!empty) NewLine();
    m_out += '}';
}

void JsonWriter::BeginArray() {
    BeforeValue();
    m_out += '[';
    m_levels.push_back({false});
}

void JsonWriter::EndArray() {
    bool empty = m_levels.back().empty;
    m_levels.pop_back();
    if (!empty) NewLine();
    m_out += ']';
}

void JsonWriter::Key(std::string_view name) {
    BeforeValue();
    Escaped(name);
    m_out += ": ";
    m_afterKey = true;
}

void JsonWriter::String(std::string_view text) {
    BeforeValue();
    Escaped(text);
}

void JsonWriter::Number(float v) {
    BeforeValue();
    m_out += FormatFloat(v);
}

void JsonWriter::Integer(long long v) {
    BeforeValue();
    m_out += std::to_string(v);
}

void JsonWriter::Bool(bool v) {
    BeforeValue();
    m_out += v ? "true" : "false";
}

void JsonWriter::Null() {
    BeforeValue();
    m_out += "null";
}

namespace {

// Length of the valid UTF-8 sequence starting at s[i], or 0 when it is not one.
std::size_t Utf8Length(std::string_view s, std::size_t i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    // Checked before the loop reads ahead: E2 82 at the end of a text announces 3 bytes but has 2,
    // which gives 0.
    if (n == 0 || i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k)
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    if (n == 2 && c < 0xC2) return 0;                                   // overlong
    if (n == 3 && c == 0xE0 && byte(i + 1) < 0xA0) return 0;            // overlong
    if (n == 3 && c == 0xED && byte(i + 1) >= 0xA0) return 0;           // surrogate
    // F0 followed by less than 90 is overlong; F4 followed by 90 or more, and any higher lead
    // byte, lies beyond U+10FFFF.
    if (n == 4 && (c > 0xF4 || (c == 0xF0 && byte(i + 1) < 0x90) || (c == 0xF4 && byte(i + 1) >= 0x90))) return 0;
    return n;
}

} // namespace

void JsonWriter::Escaped(std::string_view text) {
    m_out += '"';
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        switch (c) {
            case '"': m_out += "\\\""; ++i; continue;
            case '\\': m_out += "\\\\"; ++i; continue;
            case '\n': m_out += "\\n"; ++i; continue;
            case '\r': m_out += "\\r"; ++i; continue;
            case '\t': m_out += "\\t"; ++i; continue;
            default: break;
        }
        if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            m_out += buf;
            ++i;
            continue;
        }
        // Texts come from servers too; a broken byte must not make the whole dump unreadable.
        std::size_t n = Utf8Length(text, i);
        if (n == 0) {
            // U+FFFD replaces one byte and reading resumes at the next, so C3 followed by A gives
            // the replacement and then A.
            m_out += "\xEF\xBF\xBD";
            ++i;
        } else {
            m_out.append(text.substr(i, n));
            i += n;
        }
    }
    m_out += '"';
}

} // namespace zeko::app
