#pragma once
// The phone's window as the status bar component sees it: work handed to the UI thread, and the
// window's flag word. The desktop implements it by logging; tests record the calls.
#include <functional>

namespace zeko {

// Window flag values as the phone's window manager defines them.
constexpr int kFlagFullscreen = 1024;
constexpr int kFlagForceNotFullscreen = 2048;
constexpr int FLAG_TRANSLUCENT_STATUS = 0x04000000;

class WindowFlagsHost {
public:
    virtual ~WindowFlagsHost() = default;
    // Runs work on the thread that owns the window, now or later, in the order given.
    virtual void RunOnUiThread(std::function<void()> work) = 0;
    // Replaces the bits of mask in the window's flag word with those of flags.
    virtual void SetFlags(int flags, int mask) = 0;
    virtual void AddFlags(int flags) = 0;
};

} // namespace zeko
