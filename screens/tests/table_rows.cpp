/*
 * Builds fixed-width string rows that stay empty except for the given cells.
 */
#include "screens/tests/table_rows.h"

namespace zeko::testrows {

StringRow Record(const std::string& id, const std::string& kind, std::initializer_list<std::pair<int, std::string>> columns) {
    StringRow r(13);
    r[0] = id;
    r[6] = kind;
    for (const auto& [column, value] : columns) r[column] = value;
    return r;
}

StringRow TargetRow(const std::string& id, const std::string& flags) {
    StringRow r(8);
    r[0] = id;
    // Flags past the seventh are dropped; "30" fills columns 1 and 2 and leaves 3 to 7 empty.
    for (std::size_t k = 0; k < 7 && k < flags.size(); ++k) r[k + 1] = std::string(1, flags[k]);
    return r;
}

} // namespace zeko::testrows
