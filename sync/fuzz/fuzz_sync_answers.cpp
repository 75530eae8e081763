// The list answers of the sync as their handlers read them: the first-init counts, the target
// control records with their control lines, the content control tables, and the names of file and
// deleted-file lists through the store's path rules.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/store_names.h"
#include "common/text_records.h"
#include "common/utf8_text.h"
#include "sync/control_tables.h"
#include "sync/first_init.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string body = zeko::ValidUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    if (auto counts = zeko::ParseFirstInitCounts(body)) (void)zeko::DecideFirstInit(*counts);
    for (std::string_view piece : zeko::SplitRecords(body)) {
        const zeko::StringRow record = zeko::SplitFields(piece);
        if (record.size() >= zeko::kTargetControlFields && zeko::CheckTargetId(record[0]))
            (void)zeko::TargetControlFileLine(record);
        if (record.size() >= 2) {
            if (record[1] == "targets") (void)zeko::CheckTargetId(record[0]);
            else (void)zeko::JoinStorePath(zeko::StoreRoot::Room, "/room/", record[0], zeko::StoreUse::Delete);
        }
    }
    for (std::string_view piece : zeko::SplitNonBlankRecords(body))
        (void)zeko::JoinStorePath(zeko::StoreRoot::Room, "/room/", piece, zeko::StoreUse::Write);
    const zeko::ContentControlTables tables = zeko::BuildContentControlTables(body);
    (void)tables;
    return 0;
}
