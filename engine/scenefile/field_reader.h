#pragma once
// Reads the keys of one YAML map into typed values, reporting every problem with its line.
#include <limits>
#include <set>
#include <string>
#include <string_view>

#include "engine/scenefile/scene_node.h"

#include "engine/math.h"
#include "engine/scenefile/diagnostics.h"

namespace zeko::scenefile {

// The value of key in map; an undefined node when map is no map or lacks the key. (yaml-cpp's
// operator[] gives an invalid node for a missing key, which throws when asked anything.)
Node ChildOf(const Node& map, std::string_view key);

template <class E>
struct EnumName {
    std::string_view name;
    E value;
};

struct Range {
    float min = -std::numeric_limits<float>::infinity();
    float max = std::numeric_limits<float>::infinity();
};

// A bad value is reported and leaves its target unchanged, so one load reports every problem.
// Finish() reports the keys that no reader asked for.
class FieldReader {
public:
    // `what` prefixes the keys in messages ("image" gives "image.color"); empty for element keys.
    FieldReader(Diagnostics& diagnostics, std::string file, std::string path, const Node& map,
                std::string what);

    const std::string& file() const { return m_file; }
    const std::string& path() const { return m_path; }
    Diagnostics& diagnostics() const { return m_diagnostics; }
    bool isMap() const { return m_isMap; }
    const Node& map() const { return m_map; }

    // The value of key, marked as read; an undefined node when absent.
    Node Take(std::string_view key);

    bool Float(std::string_view key, float& out, Range range = {});
    bool Int(std::string_view key, int& out, int min = std::numeric_limits<int>::min());
    bool Bool(std::string_view key, bool& out);
    bool String(std::string_view key, std::string& out);
    bool Vector2(std::string_view key, Vec2& out);
    bool Colour(std::string_view key, Color& out);

    template <class E, std::size_t N>
    bool Enum(std::string_view key, E& out, const EnumName<E> (&names)[N]) {
        Node n = Take(key);
        if (!n.IsDefined()) return false;
        std::string known;
        if (n.IsScalar()) {
            for (auto& e : names) {
                if (n.Scalar() == e.name) {
                    out = e.value;
                    return true;
                }
            }
        }
        for (auto& e : names) known += (known.empty() ? "" : ", ") + std::string(e.name);
        Error(n, Label(key) + ": expected one of " + known + ", got " + Show(n));
        return false;
    }

    // Value parsers for nodes found elsewhere (inside sequences, nested maps).
    bool ParseFloat(const Node& n, const std::string& label, float& out);
    bool ParseBool(const Node& n, const std::string& label, bool& out);

    Where At(const Node& n) const;
    void Error(const Node& at, const std::string& message) const;
    std::string Label(std::string_view key) const;
    static std::string Show(const Node& n);

    // Reports the keys nobody took, naming the keys that were asked for (the known ones).
    // `noun` names what an unknown key could have meant ("key or component" for elements).
    void Finish(std::string_view noun = "key");

private:
    Diagnostics& m_diagnostics;
    std::string m_file;
    std::string m_path;
    Node m_map;
    std::string m_what;
    bool m_isMap = false;
    std::set<std::string, std::less<>> m_taken;
    int m_lastKeyLine = 0;   // where the last key taken stands; an empty value has no line of its own
};

} // namespace zeko::scenefile
