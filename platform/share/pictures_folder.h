#pragma once
// Where "Bild speichern" puts a picture: the user's pictures folder as the XDG user dirs name it
// (XDG_PICTURES_DIR in user-dirs.dirs of $XDG_CONFIG_HOME, default ~/.config), else ~/Pictures;
// and a copy that never replaces a file already there.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/result.h"

namespace zeko::platform {

using Environment = std::function<std::optional<std::string>(const char* name)>;
// The process's environment.
Environment ProcessEnvironment();

// The pictures folder, or none without a home folder.
std::optional<std::filesystem::path> PicturesFolder(const Environment& env);

// Copies `source` into `folder` (created when missing) as `name`, or "stem (2).ext", "stem (3).ext"
// and so on when that name is taken; an existing file is never written. Returns the new file.
Result<std::filesystem::path> SaveCopyInto(const std::filesystem::path& source, const std::filesystem::path& folder,
                                           const std::string& name);

} // namespace zeko::platform
