#pragma once
// The driver's frontend on the platform layer: a window, or offscreen drawing when headless.
#include "app/frontend.h"
#include "platform/platform_app.h"

namespace zeko::app {

class PlatformFrontend final : public Frontend {
public:
    PlatformFrontend(platform::PlatformApp& platform, bool window) : m_platform(platform), m_window(window) {}

    void PollInput(Scene& scene) override;
    void Present(Scene& scene) override;
    Result<void> SaveScreenshot(Scene& scene, const std::filesystem::path& file) override;

private:
    platform::PlatformApp& m_platform;
    bool m_window;
};

} // namespace zeko::app
