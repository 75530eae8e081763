#pragma once
// What the driver needs from a window or an offscreen surface.
#include <filesystem>

#include "engine/result.h"

namespace zeko {
class Scene;
}

namespace zeko::app {

class Frontend {
public:
    virtual ~Frontend() = default;
    // Moves the platform's events into the scene's input; a closed window asks the app to quit.
    virtual void PollInput(Scene& scene) = 0;
    // Shows the frame just run (a window draws it; headless there is nothing to show).
    virtual void Present(Scene& scene) = 0;
    virtual Result<void> SaveScreenshot(Scene& scene, const std::filesystem::path& file) = 0;
};

} // namespace zeko::app
