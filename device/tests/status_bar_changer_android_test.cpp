/*
 * Checks that a status bar request stores its value at once but changes the window through work
 * handed to the UI thread. A recording host holds that work back, so the state before and after it
 * runs can be told apart. The desktop host is then used to see the resulting flag word and the
 * logged calls, and a last test covers the stored colour.
 */
#include "device/status_bar_changer_android.h"

#include <functional>
#include <string>
#include <vector>

#include "device/desktop_window_flags_host.h"
#include "device_test.h"

using namespace zeko;

namespace {
// Holds the UI thread's work until the test runs it, and records the window calls.
class RecordingHost : public WindowFlagsHost {
public:
    void RunOnUiThread(std::function<void()> work) override { pending.push_back(std::move(work)); }
    void SetFlags(int flags, int mask) override { calls.push_back("setFlags(" + std::to_string(flags) + ", " + std::to_string(mask) + ")"); }
    void AddFlags(int flags) override { calls.push_back("addFlags(" + std::to_string(flags) + ")"); }
    // Runs the held work in the order it was queued, then empties the queue so that a second call
    // does not repeat it.
    void RunUiThread() {
        for (auto& work : pending) work();
        pending.clear();
    }

    std::vector<std::function<void()>> pending;
    std::vector<std::string> calls;
};

const std::string kTranslucent = "addFlags(" + std::to_string(FLAG_TRANSLUCENT_STATUS) + ")";
} // namespace

TEST_F(Device, StatusBarRequestStoresValueAndUpdatesWindowOnUiThread) {
    struct Case {
        const char* name;
        std::function<void(StatusBarChangerAndroid&)> request;
        int value;
        std::string setFlags;
    };
    // Show and Hide share the mask 3072 = 1024 | 2048, so setting one of the two flags clears the
    // other. The value 128 lies outside that pair and is its own mask.
    const std::vector<Case> cases = {
        {"Show", [](StatusBarChangerAndroid& s) { s.Show(); }, 2048, "setFlags(2048, 3072)"},
        {"Hide", [](StatusBarChangerAndroid& s) { s.Hide(); }, 1024, "setFlags(1024, 3072)"},
        {"other flag", [](StatusBarChangerAndroid& s) { s.setStatusBarValue(128); }, 128, "setFlags(128, 128)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingHost host;
        auto* changer = Add("StatusBar").AddComponent<StatusBarChangerAndroid>(host);
        c.request(*changer);
        EXPECT_EQ(changer->newStatusBarValue(), c.value);
        EXPECT_TRUE(host.calls.empty()) << "the window is only touched on the UI thread";
        host.RunUiThread();
        // The vector comparison fixes the order as well as the content: the status flag first, the
        // translucent flag after it.
        EXPECT_EQ(host.calls, (std::vector<std::string>{c.setFlags, kTranslucent}));
    }
}

TEST_F(Device, StatusBarHideAfterShowHidesOnTheDesktopWindow) {
    DesktopWindowFlagsHost host;
    auto* changer = Add("StatusBar").AddComponent<StatusBarChangerAndroid>(host);
    changer->Show();
    // The flags are read straight after the request, so this relies on the desktop host having run
    // the work by then.
    EXPECT_EQ(host.flags(), kFlagForceNotFullscreen | FLAG_TRANSLUCENT_STATUS);
    changer->Hide();
    // The 2048 bit left by Show must be gone, which the mask 3072 achieves; the translucent bit
    // lies outside the mask and survives.
    EXPECT_EQ(host.flags(), kFlagFullscreen | FLAG_TRANSLUCENT_STATUS);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "status bar: setFlags(2048, 3072)", "status bar: addFlags(FLAG_TRANSLUCENT_STATUS)",
                         "status bar: setFlags(1024, 3072)", "status bar: addFlags(FLAG_TRANSLUCENT_STATUS)"}));
}

TEST_F(Device, StatusBarColourDefaultsToOrangeAndKeepsWhatIsSet) {
    DesktopWindowFlagsHost host;
    auto* changer = Add("StatusBar").AddComponent<StatusBarChangerAndroid>(host);
    // The value is 0xFFFF3300, beyond the range of a signed 32-bit int, hence the unsigned
    // literal.
    EXPECT_EQ(changer->statusBarColor(), 4294914816u);
    changer->SetStatusBarColor(0xFF000000);
    EXPECT_EQ(changer->statusBarColor(), 0xFF000000u);
}
