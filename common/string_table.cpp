/*
 * Supplies shared or static empty values where a reader would otherwise find nothing.
 */
#include "common/string_table.h"

namespace zeko {

SharedStringTable EmptyStringTable() {
    return std::make_shared<const StringTable>();
}

const std::string& Field(const StringRow& row, std::size_t column) {
    // Static because a reference is returned, which must stay valid after the call.
    static const std::string empty;
    return column < row.size() ? row[column] : empty;
}

} // namespace zeko
