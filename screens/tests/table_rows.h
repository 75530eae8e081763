#pragma once
// Rows of the room's tables for the screens' tests, shared by both fixtures.
#include <initializer_list>
#include <string>
#include <utility>

#include "common/string_table.h"

namespace zeko::testrows {

// A row of the content control table: id (column 0), kind (column 6), the named columns; the
// others empty.
StringRow Record(const std::string& id, const std::string& kind, std::initializer_list<std::pair<int, std::string>> columns = {});
// A row of the target table: id, then the flags of columns 1 to 7 (first panel, video, audio,
// text, gallery, uploaded preview, uploaded audio picture; "3001000": text first, text on).
StringRow TargetRow(const std::string& id, const std::string& flags = "1000000");

} // namespace zeko::testrows
