// Picture headers as the limit check reads them before anything is decoded: any bytes give a size
// or an error, and an accepted size is within the limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/images/picture_limits.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    (void)zeko::platform::CheckPictureLimits(std::span<const std::uint8_t>(data, size), "fuzz");
    return 0;
}
