#pragma once
// Jagged tables of strings, as the control answers arrive: rows of fields, indexed by column number.
// A table is built whole and shared by reference; readers hold the pointer they were given, and a
// new answer replaces the pointer instead of editing rows in place.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace zeko {

using StringRow = std::vector<std::string>;
using StringTable = std::vector<StringRow>;
using SharedStringTable = std::shared_ptr<const StringTable>;

// A table with zero rows, so readers never meet a null table.
SharedStringTable EmptyStringTable();

// The field at `column`, or an empty string when the row is shorter: a short record from the
// server must not crash a reader.
const std::string& Field(const StringRow& row, std::size_t column);

} // namespace zeko
