// Control answers as the server sends them: entities decoded first, then parts, records and fields.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/html_entities.h"
#include "common/text_records.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string decoded = zeko::DecodeHtmlEntities(std::string_view(reinterpret_cast<const char*>(data), size));
    for (std::string_view part : zeko::SplitParts(decoded)) {
        zeko::ParseRecordTable(part);
        zeko::ParseSlotTable(part);
        zeko::SplitNonBlankRecords(part);
    }
    return 0;
}
