#pragma once
// The sync controller's settings and the local folders: defaults, then a TOML file, then flags.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/result.h"

namespace zeko::app {

struct Settings {
    std::string scheme = "https://";
    std::string host = "zeko-demo.invalid";
    std::string group = "26";
    std::string user = "376";
    std::string room = "122";
    std::string contentSource = "local_file_source";
    std::string pathToken;                 // defaults to the build setting
    std::string caFile;                    // empty: the system's certificate authorities
    std::string camera;                    // the scan view's camera: auto, none, /dev/videoN, film:PATH, pictures:FOLDER
    std::filesystem::path dataDir;         // the persistent data folder
    std::filesystem::path cacheDir;        // the temporary cache folder
};

// Values given by one source; what a source leaves out keeps the value before it.
struct SettingsLayer {
    std::string origin;                    // "--settings FILE", "the command line": for messages
    std::optional<std::string> scheme, host, group, user, room, contentSource, pathToken, caFile, camera;
    std::optional<std::filesystem::path> dataDir, cacheDir;
};

// Reads a TOML settings file (keys scheme, host, group, user, room, content_source, path_token,
// ca_file, camera). Unknown keys and values of the wrong type are errors.
Result<SettingsLayer> ReadSettingsFile(const std::filesystem::path& file);

// Looks up an environment variable; empty optional when unset. Tests pass their own.
using Environment = std::function<std::optional<std::string>(const char*)>;
Environment ProcessEnvironment();

// Defaults (data folders from XDG_DATA_HOME / XDG_CACHE_HOME, else ~/.local/share and ~/.cache),
// then each layer in order, then checks every value. The error is one line naming the setting,
// its value and where it came from.
Result<Settings> ResolveSettings(const std::vector<SettingsLayer>& layers, const Environment& env);

} // namespace zeko::app
