/*
 * Builds tables from two sources: the body of a server answer, and a local folder of target
 * pictures with a control line beside each. The person list points into the full table instead of
 * copying rows. Read failures in the folder are logged and the build goes on.
 */
#include "sync/control_tables.h"

#include "common/control_line.h"
#include "common/local_files.h"
#include "common/text_records.h"
#include "engine/log.h"

namespace zeko {

namespace {
constexpr std::size_t kKindColumn = 6;
constexpr std::size_t kPersonColumn = 9;
constexpr std::size_t kTargetValues = 7;
}  // namespace

SharedRowList EmptyRowList() {
    static const SharedRowList empty = std::make_shared<const RowList>();
    return empty;
}

ContentControlTables BuildContentControlTables(std::string_view body) {
    auto all = std::make_shared<const StringTable>(ParseRecordTable(body));
    auto person = std::make_shared<RowList>();
    // The loop runs over the finished, const table because its entries are addresses of rows,
    // which growth could move.
    for (const StringRow& row : *all)
        if (Field(row, kKindColumn) == "TARGET" && Field(row, kPersonColumn) == "1")
            person->push_back(SharedRow(all, &row));  // shares ownership of the whole table
    return {all, std::move(person)};
}

std::string TargetControlFileLine(const StringRow& record) {
    StringRow values;
    // Starts at 1 because field 0 is the id, which the file name already carries.
    for (std::size_t i = 1; i < kTargetControlFields; ++i) values.push_back(Field(record, i));
    return JoinControlLine(values);
}

StringTable BuildTargetsList(const std::string& targetsFolder) {
    StringTable table;
    auto pictures = ListFiles(targetsFolder, "*.jpg");
    if (!pictures) {
        // A store without a targets folder simply has no targets.
        if (FolderExists(targetsFolder)) LogError("TargetsListObj: " + pictures.error());
        return table;
    }
    for (const std::string& picture : *pictures) {
        // Four characters is ".jpg": "T1.jpg" gives the id "T1" and the control file "T1.txt".
        const std::string id = picture.substr(0, picture.size() - 4);
        StringRow row{id};
        auto values = ReadControlLine(targetsFolder + id + ".txt", kTargetValues);
        if (!values) {
            LogError("TargetsListObj: target " + id + " has no control line: " + values.error());
            // Seven empty values keep the row at eight columns.
            values = StringRow(kTargetValues);
        }
        row.insert(row.end(), values->begin(), values->end());
        table.push_back(std::move(row));
    }
    return table;
}

} // namespace zeko
