/*
 * Splits and joins lines of ';'-terminated values without any escaping, so a value must not itself
 * hold a ';' or the fields after it shift.
 */
#include "common/control_line.h"

#include "common/local_files.h"

namespace zeko {

// With count 3, "1;0;" gives "1", "0" and an empty third field.
StringRow ControlLineFields(std::string_view line, std::size_t count) {
    StringRow fields(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto end = line.find(';');
        fields[i] = line.substr(0, end);
        if (end == std::string_view::npos) break;
        line.remove_prefix(end + 1);
    }
    return fields;
}

std::string JoinControlLine(const StringRow& fields) {
    std::string line;
    for (const auto& field : fields) {
        line += field;
        line += ';';
    }
    line += '\n';
    return line;
}

Result<StringRow> ReadControlLine(const std::string& path, std::size_t count) {
    auto text = ReadText(path);
    if (!text) return Error{text.error()};
    std::string_view line = *text;
    line = line.substr(0, line.find('\n'));
    // With CRLF line ends the '\r' would otherwise end up in a last field that has no ';'.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return ControlLineFields(line, count);
}

} // namespace zeko
