// What arrives on a connection: where a request ends, which heads are refused. A complete
// request lies within the bytes received, and the Range line within its head.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "RequestFramer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    zeko::server::FrameLimits limits;
    limits.maxHead = 1024;
    limits.maxHeaderLines = 16;
    limits.maxBody = 512;
    for (const auto& frame : {zeko::server::FrameRequest(bytes), zeko::server::FrameRequest(bytes, limits)}) {
        if (frame.state == zeko::server::Frame::State::Complete) {
            if (frame.length > size || frame.headLength > frame.length || frame.headLength < 4) __builtin_trap();
            if (frame.hasRange && (frame.rangeBegin >= frame.rangeEnd || frame.rangeEnd > frame.headLength)) __builtin_trap();
        }
        if (frame.state == zeko::server::Frame::State::Refused && frame.refuseStatus != 400 && frame.refuseStatus != 431) __builtin_trap();
    }
    (void)zeko::server::RequestLineMethod(bytes);
    (void)zeko::server::RequestLineTarget(bytes);
    return 0;
}
