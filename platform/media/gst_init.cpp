/*
 * Starts GStreamer under call_once, so concurrent callers wait for the one attempt and then read
 * its failure text without a lock; empty text means it started.
 */
#include "platform/media/gst_init.h"

#include <gst/gst.h>

#include <mutex>
#include <string>

namespace zeko::platform {

Result<void> InitGstreamer() {
    static std::once_flag once;
    static std::string failure;
    std::call_once(once, [] {
        GError* error = nullptr;
        if (!gst_init_check(nullptr, nullptr, &error)) {
            failure = std::string("GStreamer cannot start: ") + (error ? error->message : "unknown reason");
            if (error) g_error_free(error);
        }
    });
    if (!failure.empty()) return Error{failure};
    return {};
}

} // namespace zeko::platform
