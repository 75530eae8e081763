#pragma once
// Keeps the phone's status bar visible and drawn translucent over the app.
#include <cstdint>

#include "device/window_flags_host.h"
#include "engine/behaviour.h"

namespace zeko {

class StatusBarChangerAndroid : public Behaviour {
public:
    static constexpr std::uint32_t DEFAULT_BACKGROUND_COLOR = 0xFFFF3300;  // ARGB

    explicit StatusBarChangerAndroid(WindowFlagsHost& host) : m_host(host) {}

    // Status bar visible (force not full screen).
    void Show() { setStatusBarValue(kFlagForceNotFullscreen); }
    // Full screen: status bar hidden.
    void Hide() { setStatusBarValue(kFlagFullscreen); }
    // Stores the value and hands the window update to the UI thread.
    void setStatusBarValue(int value);

    int newStatusBarValue() const { return m_newStatusBarValue; }
    std::uint32_t statusBarColor() const { return m_statusBarColor; }
    void SetStatusBarColor(std::uint32_t argb) { m_statusBarColor = argb; }

    const char* DescribeName() const override { return "StatusBarChangerAndroid"; }
    void DescribeState(StateWriter& out) const override;

private:
    WindowFlagsHost& m_host;
    int m_newStatusBarValue = 0;
    std::uint32_t m_statusBarColor = DEFAULT_BACKGROUND_COLOR;
};

} // namespace zeko
