/*
 * Reads typed fields out of one map of a scene file and reports bad values with their file, line
 * and element path. The typed readers fetch their node through Take, which also records the key as
 * known, and Finish then reports the keys of the map that were not asked for. Every accepted key
 * must therefore be taken before Finish runs. A typed reader returns true only if it stored a
 * value; when the key is absent or the value is bad, out keeps what it held, so callers can pass
 * current values as defaults.
 */
#include "engine/scenefile/field_reader.h"

#include <charconv>
#include <cmath>

namespace zeko::scenefile {

// Looks a key up without recording it as known, unlike Take. A missing key and a node that is not
// a map both give an undefined node.
Node ChildOf(const Node& map, std::string_view key) {
    if (map.IsDefined() && map.IsMap())
        for (const auto& kv : map.entries())
            if (kv.first.IsScalar() && kv.first.Scalar() == key) return kv.second;
    return Node();
}

FieldReader::FieldReader(Diagnostics& diagnostics, std::string file, std::string path, const Node& map,
                         std::string what)
    : m_diagnostics(diagnostics), m_file(std::move(file)), m_path(std::move(path)), m_map(map),
      m_what(std::move(what)) {
    // "button:" with nothing after it means a component with its defaults.
    m_isMap = map.IsMap() || map.IsNull();
    // Reading can go on after this error: Take finds nothing in a node that is not a map, so the
    // typed readers return false without further messages.
    if (!m_isMap) Error(map, (m_what.empty() ? std::string("element") : m_what) + ": expected a map of fields, got " + Show(map));
}

Node FieldReader::Take(std::string_view key) {
    // Recorded even when the map lacks the key, so that the "known" list in Finish also names
    // optional keys that were left out.
    m_taken.insert(std::string(key));
    if (m_map.IsDefined() && m_map.IsMap()) {
        for (const auto& kv : m_map.entries()) {
            if (kv.first.IsScalar() && kv.first.Scalar() == key) {
                m_lastKeyLine = kv.first.Line();
                return kv.second;
            }
        }
    }
    return Node();
}

// An empty value is placed at the line of its key, other nodes at their own line, with the map's
// line as fallback and 0 if none is known. m_lastKeyLine belongs to the key found by the most
// recent Take.
Where FieldReader::At(const Node& n) const {
    Where w{m_file, 0, m_path};
    if (n.IsDefined() && n.IsNull() && m_lastKeyLine > 0) w.line = m_lastKeyLine;
    else if (n.Line() > 0) w.line = n.Line();
    else if (m_map.Line() > 0) w.line = m_map.Line();
    return w;
}

void FieldReader::Error(const Node& at, const std::string& message) const {
    m_diagnostics.Add(At(at), message);
}

// With m_what "image" the key "color" is shown as "image.color"; for an element's own fields
// m_what is empty and the key stands alone.
std::string FieldReader::Label(std::string_view key) const {
    return m_what.empty() ? std::string(key) : m_what + "." + std::string(key);
}

std::string FieldReader::Show(const Node& n) {
    if (!n.IsDefined() || n.IsNull()) return "nothing";
    if (n.IsScalar()) return "'" + n.Scalar() + "'";
    if (n.IsSequence()) return "a list";
    return "a map";
}

bool FieldReader::ParseFloat(const Node& n, const std::string& label, float& out) {
    if (n.IsScalar()) {
        std::string_view s = n.Scalar();
        // from_chars does not accept a leading plus sign, so "+1.5" needs it removed first.
        if (!s.empty() && s.front() == '+') s.remove_prefix(1);
        float v = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        // The whole text must be consumed, which rejects "12px". The isfinite test is needed
        // because from_chars accepts "inf" and "nan".
        if (ec == std::errc() && end == s.data() + s.size() && std::isfinite(v)) {
            out = v;
            return true;
        }
    }
    Error(n, label + ": expected a number, got " + Show(n));
    return false;
}

bool FieldReader::ParseBool(const Node& n, const std::string& label, bool& out) {
    // Only true and false: YAML 1.1's yes/no/on/off surprise more often than they help.
    if (n.IsScalar() && (n.Scalar() == "true" || n.Scalar() == "false")) {
        out = n.Scalar() == "true";
        return true;
    }
    Error(n, label + ": expected true or false, got " + Show(n));
    return false;
}

bool FieldReader::Float(std::string_view key, float& out, Range range) {
    Node n = Take(key);
    if (!n.IsDefined()) return false;
    float v = 0;
    if (!ParseFloat(n, Label(key), v)) return false;
    // Both limits are allowed values; only numbers beyond them are refused.
    if (v < range.min || v > range.max) {
        Error(n, Label(key) + ": " + n.Scalar() + " is out of range");
        return false;
    }
    out = v;
    return true;
}

bool FieldReader::Int(std::string_view key, int& out, int min) {
    Node n = Take(key);
    if (!n.IsDefined()) return false;
    if (n.IsScalar()) {
        const std::string& s = n.Scalar();
        int v = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        // "3.5" fails because parsing stops at the dot, and a number too large for int fails
        // through ec. Both get the whole-number message below, while a value under min gets the
        // range message.
        if (ec == std::errc() && end == s.data() + s.size()) {
            if (v < min) {
                Error(n, Label(key) + ": " + s + " is out of range");
                return false;
            }
            out = v;
            return true;
        }
    }
    Error(n, Label(key) + ": expected a whole number, got " + Show(n));
    return false;
}

bool FieldReader::Bool(std::string_view key, bool& out) {
    Node n = Take(key);
    return n.IsDefined() && ParseBool(n, Label(key), out);
}

bool FieldReader::String(std::string_view key, std::string& out) {
    Node n = Take(key);
    if (!n.IsDefined()) return false;
    // An empty value counts as an empty text and returns true, so a template copy can clear a text
    // its template had set.
    if (n.IsNull()) {
        out.clear();
        return true;
    }
    if (!n.IsScalar()) {
        Error(n, Label(key) + ": expected a text, got " + Show(n));
        return false;
    }
    out = n.Scalar();
    return true;
}

bool FieldReader::Vector2(std::string_view key, Vec2& out) {
    Node n = Take(key);
    if (!n.IsDefined()) return false;
    if (!n.IsSequence() || n.size() != 2) {
        Error(n, Label(key) + ": expected [x, y], got " + Show(n));
        return false;
    }
    // Parsed into a local so that [1, abc] leaves out untouched instead of half changed.
    Vec2 v;
    if (!ParseFloat(n[0], Label(key) + ".x", v.x) || !ParseFloat(n[1], Label(key) + ".y", v.y)) return false;
    out = v;
    return true;
}

bool FieldReader::Colour(std::string_view key, Color& out) {
    Node n = Take(key);
    if (!n.IsDefined()) return false;
    // An unquoted #FF0000 arrives here as null, because YAML drops it as a comment, so this case
    // gets its own hint about quotes.
    if (n.IsNull()) {
        Error(n, Label(key) + ": expected a colour such as \"#RRGGBB\" or \"#RRGGBBAA\" in quotes "
                              "(an unquoted # starts a YAML comment)");
        return false;
    }
    if (n.IsScalar()) {
        if (auto c = Color::ParseHtml(n.Scalar())) {
            out = *c;
            return true;
        }
    }
    Error(n, Label(key) + ": expected a colour such as \"#RRGGBB\" or \"#RRGGBBAA\", got " + Show(n));
    return false;
}

// Call this last: a key taken afterwards would already have been reported as unknown. A misspelt
// "pivott" is reported at its own line together with the keys that were asked for.
void FieldReader::Finish(std::string_view noun) {
    if (!m_map.IsMap()) return;
    std::string known;
    for (auto& k : m_taken) known += (known.empty() ? "" : ", ") + k;
    for (const auto& kv : m_map.entries()) {
        std::string key = kv.first.IsScalar() ? kv.first.Scalar() : std::string();
        if (m_taken.count(key)) continue;
        std::string where = m_what.empty() ? "element" : m_what;
        Error(kv.first, "unknown " + std::string(noun) + " '" + key + "' in " + where + " (known: " + known + ")");
    }
}

} // namespace zeko::scenefile
