#pragma once
// A small streaming JSON writer. Numbers are single-precision values printed as the shortest
// text that reads back to the same float (88.045, not 88.04499816894531).
#include <string>
#include <string_view>
#include <vector>

namespace zeko::app {

// The shortest decimal text of v that reads back as the same float; "null" when not finite.
std::string FormatFloat(float v);

class JsonWriter {
public:
    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    // Inside an object: the next value's name.
    void Key(std::string_view name);

    void String(std::string_view text);
    void Number(float v);
    void Integer(long long v);
    void Bool(bool v);
    void Null();

    const std::string& text() const { return m_out; }

private:
    void BeforeValue();
    void NewLine();
    void Escaped(std::string_view text);

    struct Level {
        bool isObject;
        bool empty = true;
    };
    std::string m_out;
    std::vector<Level> m_levels;
    bool m_afterKey = false;
};

} // namespace zeko::app
