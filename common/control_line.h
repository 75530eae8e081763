#pragma once
// Control lines: values each followed by ';' on one line ("1;1;0;1;0;0;0;1700000000;").
#include <cstddef>
#include <string>
#include <string_view>

#include "common/string_table.h"
#include "engine/result.h"

namespace zeko {

// The first `count` ';'-separated fields of `line`, untrimmed; missing ones are empty, so the
// result always has `count` fields.
StringRow ControlLineFields(std::string_view line, std::size_t count);

// Every field followed by ';', then a line feed.
std::string JoinControlLine(const StringRow& fields);

// The first `count` fields of the first line of a control file (a target's "<id>.txt" gives its
// seven feature values with count 7). Fails when the file cannot be read.
Result<StringRow> ReadControlLine(const std::string& path, std::size_t count);

} // namespace zeko
