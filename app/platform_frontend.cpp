/*
 * Passes the driver's frontend calls on to the platform layer and turns a false result from its
 * input polling into a quit request.
 */
#include "app/platform_frontend.h"

#include "engine/scene.h"

namespace zeko::app {

void PlatformFrontend::PollInput(Scene& scene) {
    if (!m_platform.PollInput(scene.input(), scene.screen())) scene.application().Quit();
}

void PlatformFrontend::Present(Scene& scene) {
    // Headless frames are drawn only when a screenshot asks for one.
    if (m_window) m_platform.Render(scene);
}

Result<void> PlatformFrontend::SaveScreenshot(Scene& scene, const std::filesystem::path& file) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // Drawn here because Present skips headless frames, so the picture shows the scene as it is
    // now.
    m_platform.Render(scene);
    auto saved = m_platform.SaveScreenshot(file.string());
    if (!saved) return Error{"cannot write the screenshot " + file.string() + ": " + saved.error()};
    return {};
}

} // namespace zeko::app
