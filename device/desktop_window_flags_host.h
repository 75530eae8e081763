#pragma once
// The desktop's stand-in for the phone window: it has no status bar, so it keeps the flag word a
// phone window would have and logs each call.
#include "device/window_flags_host.h"

namespace zeko {

class DesktopWindowFlagsHost : public WindowFlagsHost {
public:
    // The desktop has one thread, so the work runs at once.
    void RunOnUiThread(std::function<void()> work) override;
    void SetFlags(int flags, int mask) override;
    void AddFlags(int flags) override;

    int flags() const { return m_flags; }

private:
    int m_flags = 0;
};

} // namespace zeko
