// Request paths below the path token: percent-decoding and the confinement rule that keeps a
// request inside its folder. Whatever the rule lets through must name no folder above it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Paths.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view raw(reinterpret_cast<const char*>(data), size);
    for (const bool plusIsSpace : {false, true}) {
        auto decoded = zeko::server::PercentDecode(raw, plusIsSpace);
        if (!decoded) continue;
        if (!zeko::server::RequestPathProblem(*decoded)) {
            if (decoded->empty() || decoded->front() == '/' || decoded->find('\0') != std::string::npos ||
                decoded->find('\\') != std::string::npos) {
                __builtin_trap();
            }
            for (std::string_view segment : zeko::server::SplitPath(*decoded)) {
                if (segment.empty() || segment == "." || segment == "..") __builtin_trap();
            }
        }
        (void)zeko::server::ContentPathProblem(*decoded);
        (void)zeko::server::LowerExtension(*decoded);
    }
    return 0;
}
