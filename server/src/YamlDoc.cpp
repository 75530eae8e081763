/*
 * Loads one YAML file and reads typed fields out of it, stopping at the first fault by throwing.
 * Most readers go through Text, which looks a key up and hands the node to Value for the shared
 * checks; Id, Flag, Choice and Date then narrow that text. List walks a sequence and passes on
 * each element with its indexed path, and IdList builds on it. A complaint made through Fail gets
 * the display name, the line and the field path, and leaves through Refuse as a LoadError. Callers
 * build the field path with Join as they go deeper.
 */
#include "YamlDoc.h"

#include <algorithm>
#include <cctype>

#include "Dates.h"
#include "Paths.h"
#include "TextRules.h"

namespace zeko::server {

void Refuse(std::string message) { throw LoadError{std::move(message)}; }

YamlDoc::YamlDoc(const std::filesystem::path& absolute, std::string display) : m_display(std::move(display)) {
    try {
        m_root = YAML::LoadFile(absolute.string());
    } catch (const YAML::Exception& e) {
        Refuse(m_display + (e.mark.is_null() ? "" : ":" + std::to_string(e.mark.line + 1)) + ": " + e.msg);
    }
}

void YamlDoc::Fail(const YAML::Node& at, const std::string& field, const std::string& problem) const {
    std::string where = m_display;
    // A missing key yields an undefined node, and asking that for its mark would throw yaml-cpp's
    // own exception instead of a LoadError.
    if (at.IsDefined() && !at.Mark().is_null()) where += ":" + std::to_string(at.Mark().line + 1);
    Refuse(where + ": " + field + ": " + problem);
}

void YamlDoc::CheckKeys(const YAML::Node& map, const std::string& where, std::initializer_list<std::string_view> allowed) const {
    // The root of an empty file is null, not a map, so it is refused here as well.
    if (!map.IsMap()) Fail(map, where.empty() ? "(top level)" : where, "must be a map of named fields");
    for (auto it = map.begin(); it != map.end(); ++it) {
        // A key that is itself a list or map has an empty Scalar(), which then has to pass the
        // same lookup as a name.
        const std::string key = it->first.Scalar();
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
            std::string known;
            for (auto name : allowed) known += (known.empty() ? "" : ", ") + std::string(name);
            Fail(it->first, Join(where, key), "unknown field (known: " + known + ")");
        }
    }
}

std::string YamlDoc::Join(const std::string& where, std::string_view key) {
    return where.empty() ? std::string(key) : where + "." + std::string(key);
}

std::string YamlDoc::Text(const YAML::Node& map, std::string_view key, const std::string& where, bool required) const {
    // The map is const, so this lookup does not insert the key when it is missing.
    const YAML::Node node = map[std::string(key)];
    const std::string field = Join(where, key);
    // "key:" with nothing after it parses as null and counts as missing.
    if (!node.IsDefined() || node.IsNull()) {
        // There is no node to point at, so the complaint carries the line of the enclosing map.
        if (required) Fail(map, field, "missing");
        return {};
    }
    return Value(node, field, required);
}

std::string YamlDoc::Value(const YAML::Node& node, const std::string& field, bool required) const {
    if (!node.IsScalar()) Fail(node, field, "must be a single value");
    std::string value = node.Scalar();
    if (!IsValidUtf8(value)) Fail(node, field, "is not UTF-8");
    if (auto separator = FindSeparator(value)) Fail(node, field, "holds " + *separator + ", a separator of the protocol");
    // Trim serves the test alone: the value goes back with its outer spaces, so callers that
    // compare it trim it again.
    if (required && Trim(value).empty()) Fail(node, field, "must not be empty");
    return value;
}

std::string YamlDoc::Id(const YAML::Node& map, std::string_view key, const std::string& where) const {
    std::string id = Text(map, key, where, true);
    // Text was asked for a required value, so missing and blank ids have already been refused with
    // their own messages.
    if (!IsValidId(id)) Fail(map[std::string(key)], Join(where, key), "'" + id + "' is not an id (1-64 of A-Z a-z 0-9 _ -)");
    return id;
}

std::string YamlDoc::Flag(const YAML::Node& map, std::string_view key, const std::string& where, bool fallback) const {
    const std::string value = Text(map, key, where);
    if (Trim(value).empty()) return fallback ? "1" : "0";
    std::string lower;
    // std::tolower is undefined for negative values, which a plain char holding a UTF-8 byte can
    // be; hence the detour over unsigned char.
    for (char c : Trim(value)) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    if (lower == "1" || lower == "yes" || lower == "true" || lower == "on") return "1";
    if (lower == "0" || lower == "no" || lower == "false" || lower == "off") return "0";
    // Fail does not return, so no path runs off the end without a value.
    Fail(map[std::string(key)], Join(where, key), "'" + value + "' is not a flag (yes/no, true/false, 1/0)");
}

std::string YamlDoc::Choice(const YAML::Node& map, std::string_view key, const std::string& where,
                   std::initializer_list<std::pair<std::string_view, std::string_view>> choices, std::string_view fallback) const {
    const std::string value = Text(map, key, where);
    if (Trim(value).empty()) return std::string(fallback);
    for (const auto& [name, wire] : choices) {
        // The comparison is case-sensitive, unlike Flag's. The wire value goes out, not the name,
        // and the fallback is handed back without being looked up among the choices.
        if (Trim(value) == name) return std::string(wire);
    }
    std::string known;
    for (const auto& [name, wire] : choices) known += (known.empty() ? "" : ", ") + std::string(name);
    Fail(map[std::string(key)], Join(where, key), "unknown value '" + value + "' (" + known + ")");
}

std::optional<Published> YamlDoc::Date(const YAML::Node& map, std::string_view key, const std::string& where) const {
    const std::string value = Text(map, key, where);
    if (Trim(value).empty()) return std::nullopt;
    const auto seconds = ParseContentDate(value);
    if (!seconds) Fail(map[std::string(key)], Join(where, key), "'" + value + "' is not a date (YYYY-MM-DD HH:MM)");
    // Keeps the moment twice, as seconds and as text formatted again from them, so the text does
    // not depend on how the file spelled the date.
    return Published{*seconds, FormatDateTime(*seconds)};
}

void YamlDoc::List(const YAML::Node& map, std::string_view key, const std::string& where,
          const std::function<void(const YAML::Node&, const std::string&)>& visit) const {
    const YAML::Node node = map[std::string(key)];
    const std::string field = Join(where, key);
    if (!node.IsDefined() || node.IsNull()) return;
    if (!node.IsSequence()) Fail(node, field, "must be a list");
    // Indexes count from 0: the third element of "targets" is visited as "targets[2]".
    for (size_t i = 0; i < node.size(); ++i) visit(node[i], field + "[" + std::to_string(i) + "]");
}

std::vector<std::string> YamlDoc::IdList(const YAML::Node& map, std::string_view key, const std::string& where) const {
    std::vector<std::string> ids;
    List(map, key, where, [&](const YAML::Node& item, const std::string& field) {
        // Required here, so a blank item is refused instead of being skipped. File order is kept
        // and repeated ids stay in the list.
        std::string id = Value(item, field, true);
        if (!IsValidId(id)) Fail(item, field, "'" + id + "' is not an id (1-64 of A-Z a-z 0-9 _ -)");
        ids.push_back(std::move(id));
    });
    return ids;
}

} // namespace zeko::server
