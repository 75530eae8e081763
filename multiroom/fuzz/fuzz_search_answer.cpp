// Search answers as the server sends them: split into hits, each hit's date formatted and its kind
// looked up, as the result list does.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/log.h"
#include "multiroom/search_answer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zeko::SetConsoleLog(false);
    const zeko::SearchAnswer answer = zeko::ParseSearchAnswer(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const zeko::StringRow& row : answer.rows) {
        zeko::FormatHitDate(row[zeko::hit::kDate]);
        zeko::FindHitKind(row[zeko::hit::kKind]);
    }
    return 0;
}
