// Design answers as the handlers read them: the body repaired as UTF-8, split into parts, and the
// record part read into both design records.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/text_records.h"
#include "common/utf8_text.h"
#include "sync/design_records.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string body = zeko::ValidUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    const auto parts = zeko::SplitParts(body);
    const std::string_view record = parts.size() > 1 ? parts[1] : parts[0];
    zeko::DesignApp app;
    if (app.ReadJson(record)) (void)zeko::IsSet(app.HomeFormaColor);
    zeko::DesignMultiApp multi;
    (void)multi.ReadJson(record);
    return 0;
}
