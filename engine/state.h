#pragma once
// What a controller exposes to the driver's dump: its plain fields by name.
#include <cstddef>
#include <string>
#include <string_view>

namespace zeko {

class StateWriter {
public:
    virtual ~StateWriter() = default;
    virtual void Field(std::string_view name, bool value) = 0;
    virtual void Field(std::string_view name, int value) = 0;
    virtual void Field(std::string_view name, float value) = 0;
    virtual void Field(std::string_view name, std::string_view value) = 0;
    void Field(std::string_view name, const char* value) { Field(name, std::string_view(value)); }
    void Field(std::string_view name, const std::string& value) { Field(name, std::string_view(value)); }
    // Tables show as their row count.
    void TableLength(std::string_view name, std::size_t rows) { Field(name, int(rows)); }
};

} // namespace zeko
