/*
 * Changes one stored flag word, either by replacing bits under a mask or by only adding them, then
 * logs the call.
 */
#include "device/desktop_window_flags_host.h"

#include <string>

#include "engine/log.h"

namespace zeko {

namespace {
std::string FlagName(int flags) {
    return flags == FLAG_TRANSLUCENT_STATUS ? "FLAG_TRANSLUCENT_STATUS" : std::to_string(flags);
}
} // namespace

void DesktopWindowFlagsHost::RunOnUiThread(std::function<void()> work) {
    if (work) work();
}

void DesktopWindowFlagsHost::SetFlags(int flags, int mask) {
    // Bits outside the mask are kept: with 6 held, flags 1 and mask 3 leave 5.
    m_flags = (m_flags & ~mask) | (flags & mask);
    Log("status bar: setFlags(" + std::to_string(flags) + ", " + std::to_string(mask) + ")");
}

void DesktopWindowFlagsHost::AddFlags(int flags) {
    m_flags |= flags;
    Log("status bar: addFlags(" + FlagName(flags) + ")");
}

} // namespace zeko
