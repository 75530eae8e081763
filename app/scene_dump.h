#pragma once
// The driver's JSON dump of a scene: screen, controller state and the element tree.
#include <filesystem>
#include <string>

#include "engine/result.h"
#include "engine/screen.h"

namespace zeko {
class Scene;
}

namespace zeko::app {

std::string DumpScene(Scene& scene);
Result<void> WriteDump(Scene& scene, const std::filesystem::path& file);

// "portrait", "landscape-left", ... as the dump and the script spell them.
const char* OrientationName(DeviceOrientation orientation);

} // namespace zeko::app
