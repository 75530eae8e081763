// The repair of answer bodies: its output is well-formed UTF-8, repairing it again changes
// nothing, and valid text passes unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/utf8_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string repaired = zeko::ValidUtf8(text);
    if (zeko::ValidUtf8(repaired) != repaired) std::abort();
    if (repaired.size() < text.size()) std::abort();
    if (repaired.find("\xEF\xBF\xBD") == std::string::npos && repaired != text) std::abort();
    return 0;
}
