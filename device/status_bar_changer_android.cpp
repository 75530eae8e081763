#include "device/status_bar_changer_android.h"

namespace zeko {

namespace {
constexpr int kFullscreenFlags = kFlagFullscreen | kFlagForceNotFullscreen;

// "Force not full screen" overrides "full screen" on the phone, so a request for one of the two
// also clears the other; with the value alone as mask, Hide() after Show() would leave the bar shown.
int MaskFor(int value) {
    return (value & kFullscreenFlags) != 0 ? value | kFullscreenFlags : value;
}
} // namespace

void StatusBarChangerAndroid::setStatusBarValue(int value) {
    m_newStatusBarValue = value;
    // The value travels with the work rather than being read back from this component, so work
    // queued on the UI thread never touches a component that has gone in the meantime.
    WindowFlagsHost& host = m_host;
    host.RunOnUiThread([&host, value] {
        host.SetFlags(value, MaskFor(value));
        host.AddFlags(FLAG_TRANSLUCENT_STATUS);
    });
}

void StatusBarChangerAndroid::DescribeState(StateWriter& out) const {
    out.Field("newStatusBarValue", m_newStatusBarValue);
}

} // namespace zeko
