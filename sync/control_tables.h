#pragma once
// The control tables built from the server's answers and the local target folder.
//
// ContentControlPerson holds the very rows of ContentControlAll, not copies: each entry is a
// pointer into the content table that also keeps that table alive, so a reader holding the
// person rows stays valid when a new answer replaces both tables.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/string_table.h"

namespace zeko {

using SharedRow = std::shared_ptr<const StringRow>;
using RowList = std::vector<SharedRow>;
using SharedRowList = std::shared_ptr<const RowList>;

SharedRowList EmptyRowList();

struct ContentControlTables {
    SharedStringTable all;
    SharedRowList person;
};

// One row per record of the content control answer, in server order; the person rows are the
// "TARGET" rows (column 6) with column 9 "1", in the same order.
ContentControlTables BuildContentControlTables(std::string_view body);

// A target control record: the target id, its seven control values and the content time stamp.
inline constexpr std::size_t kTargetControlFields = 9;
inline constexpr std::size_t kTargetStampField = 8;

// The line of targets/<id>.txt: fields 1 to 8, each followed by ';', then a line feed.
std::string TargetControlFileLine(const StringRow& record);

// TargetsListObj: one row of eight columns per "*.jpg" in the folder, sorted by name: the target
// id and the first seven values of its "<id>.txt". A picture without a readable control line
// gives a row of empty values and an error line in the log.
StringTable BuildTargetsList(const std::string& targetsFolder);

} // namespace zeko
