// Control answers as the app reads them: invalid UTF-8 replaced, entities decoded, then parts,
// records and fields, and control lines.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/control_line.h"
#include "common/html_entities.h"
#include "common/text_records.h"
#include "common/utf8_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text = zeko::ValidUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string decoded = zeko::DecodeHtmlEntities(text);
    zeko::ControlLineFields(text, 7);
    for (std::string_view part : zeko::SplitParts(decoded)) {
        zeko::ParseRecordTable(part);
        zeko::ParseSlotTable(part);
        zeko::SplitNonBlankRecords(part);
    }
    return 0;
}
