/*
 * Builds the final settings from layered sources and refuses values the app could not use.
 * ReadSettingsFile turns a TOML file into one layer; ResolveSettings starts from the defaults,
 * lays the given layers over them in order, checks the result and then makes the two folders
 * absolute. Beside each value it carries the name of the source that last set it, so an error can
 * point to the right place. Environment variables are reached through a passed-in function and
 * supply just the base folders.
 */
#include "app/settings.h"

#include "platform/camera/camera_source.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <fstream>

#include <toml++/toml.h>

namespace zeko::app {

namespace {

// True for an empty string, so callers that need a value test for emptiness themselves. The loop
// variable is unsigned because std::isalnum is undefined for negative char values.
bool OnlyChars(const std::string& s, std::string_view extra) {
    for (unsigned char c : s)
        if (!std::isalnum(c) && extra.find(char(c)) == std::string_view::npos) return false;
    return true;
}

// An XDG base folder: the variable when it holds an absolute path, else HOME + fallback.
std::optional<std::filesystem::path> BaseFolder(const Environment& env, const char* variable, const char* fallback) {
    // A relative path in the variable is passed over like an unset one, and HOME is tried next.
    if (auto v = env(variable); v && !v->empty() && std::filesystem::path(*v).is_absolute()) return *v;
    if (auto home = env("HOME"); home && !home->empty()) return std::filesystem::path(*home) / fallback;
    // With neither variable usable the folder stays empty, and Check reports it unless a layer
    // supplies one.
    return std::nullopt;
}

// Runs parallel to Settings: each string names the source of the value of the same name. scheme
// must stay the first member, since the others are initialised from it.
struct Origins {
    std::string scheme = "the defaults", host = scheme, group = scheme, user = scheme, room = scheme,
                contentSource = scheme, pathToken = scheme, caFile = scheme, camera = scheme, dataDir = scheme, cacheDir = scheme;
};

// Value and origin change together or not at all. If a file gives group 27 and a later layer gives
// 28, the result is 28 with the later layer's origin. A present but empty text counts as given and
// replaces the earlier value.
template <class T>
void Take(const std::optional<T>& value, T& target, std::string& origin, const std::string& layerOrigin) {
    if (!value) return;
    target = *value;
    origin = layerOrigin;
}

Error Bad(const char* name, const std::string& value, const std::string& origin, const std::string& why) {
    return Error{"bad setting " + std::string(name) + " '" + value + "' (from " + origin + "): " + why};
}

// Stops at the first bad value, so one error is reported at a time even when several settings are
// wrong.
Result<void> Check(const Settings& s, const Origins& o) {
    if (s.scheme != "https://" && s.scheme != "http://")
        return Bad("scheme", s.scheme, o.scheme, "expected \"https://\" or \"http://\"");
    // The host is also a folder name in the local store, so it may not leave its folder.
    if (s.host.empty() || s.host == "." || s.host == ".." || !OnlyChars(s.host, ".-:[]"))
        return Bad("host", s.host, o.host, "expected a host name with an optional :port (letters, digits, '.', '-', ':')");
    // Holds references into the two arguments, which outlive the loop, so nothing is copied.
    struct Id { const char* name; const std::string& value; const std::string& origin; };
    for (const Id& id : {Id{"group", s.group, o.group}, Id{"user", s.user, o.user}, Id{"room", s.room, o.room}}) {
        if (id.value.empty() || !OnlyChars(id.value, "_-"))
            return Bad(id.name, id.value, id.origin, "expected an id of letters, digits, '_' or '-'");
    }
    if (s.contentSource != "local_file_source" && s.contentSource != "streaming_source" && s.contentSource != "vanto_source")
        return Bad("content_source", s.contentSource, o.contentSource,
                   "expected local_file_source, streaming_source or vanto_source");
    // The default comes from the build, so an empty build value has to be replaced by a layer to
    // get past this check.
    if (s.pathToken.empty() || !OnlyChars(s.pathToken, ""))
        return Bad("path_token", s.pathToken, o.pathToken, "expected letters and digits");
    // Parsed here for the check alone; the setting itself stays a text.
    if (auto camera = camera::ParseCameraSetting(s.camera); !camera) return Bad("camera", s.camera, o.camera, camera.error());
    if (!s.caFile.empty()) {
        std::error_code ec;
        // The error_code overload reports a failed lookup as false instead of throwing. Opening
        // the file as well catches one that exists but may not be read.
        if (!std::filesystem::is_regular_file(s.caFile, ec) || !std::ifstream(s.caFile))
            return Bad("ca_file", s.caFile, o.caFile, "not a readable file");
    }
    if (s.dataDir.empty()) return Bad("data-dir", "", o.dataDir, "no folder: set --data-dir, XDG_DATA_HOME or HOME");
    if (s.cacheDir.empty()) return Bad("cache-dir", "", o.cacheDir, "no folder: set --cache-dir, XDG_CACHE_HOME or HOME");
    return {};
}

} // namespace

Environment ProcessEnvironment() {
    return [](const char* name) -> std::optional<std::string> {
        // The value is copied at once, because the buffer behind getenv may change when the
        // environment does. A variable set to nothing yields an empty string, not an empty
        // optional.
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
}

Result<SettingsLayer> ReadSettingsFile(const std::filesystem::path& file) {
    SettingsLayer layer;
    layer.origin = file.string();
    toml::table table;
    try {
        table = toml::parse_file(file.string());
    } catch (const toml::parse_error& e) {
        std::string where = file.string();
        // toml++ counts lines from 1; a zero line means there is no position to add.
        if (e.source().begin.line) where += ":" + std::to_string(e.source().begin.line);
        return Error{"cannot read the settings file " + where + ": " + std::string(e.description())};
    }
    // Ties a TOML key to the layer field it fills; target refers into layer, so assigning through
    // it writes the result. The two folders have no entry, so a settings file that names them is
    // refused as having an unknown setting.
    struct Key {
        const char* name;
        std::optional<std::string>& target;
        bool numberAllowed;   // ids may be written as plain numbers (group = 26)
    };
    Key keys[] = {{"scheme", layer.scheme, false},        {"host", layer.host, false},
                  {"group", layer.group, true},           {"user", layer.user, true},
                  {"room", layer.room, true},             {"content_source", layer.contentSource, false},
                  {"path_token", layer.pathToken, false}, {"ca_file", layer.caFile, false},
                  {"camera", layer.camera, false}};
    for (auto&& [name, node] : table) {
        Key* key = nullptr;
        for (auto& k : keys)
            if (name.str() == k.name) key = &k;
        std::string where = file.string() + ":" + std::to_string(node.source().begin.line);
        if (!key)
            return Error{where + ": unknown setting '" + std::string(name.str()) +
                         "' (known: scheme, host, group, user, room, content_source, path_token, ca_file, camera)"};
        // value_exact does no conversion: group = 26 becomes "26" through the integer branch,
        // while host = 26 or a boolean ends in the error.
        if (auto s = node.value_exact<std::string>()) key->target = *s;
        else if (auto n = node.value_exact<std::int64_t>(); n && key->numberAllowed) key->target = std::to_string(*n);
        else return Error{where + ": setting '" + std::string(name.str()) + "' must be a text in quotes"};
    }
    return layer;
}

Result<Settings> ResolveSettings(const std::vector<SettingsLayer>& layers, const Environment& env) {
    Settings s;
    Origins o;
    s.pathToken = ZEKO_PATH_TOKEN;
    // The app's own folder name is added to the defaults only. With HOME=/home/u and no XDG
    // variable this gives /home/u/.local/share/zeko-guide, whereas a folder from a layer is taken
    // as written.
    if (auto base = BaseFolder(env, "XDG_DATA_HOME", ".local/share")) s.dataDir = *base / "zeko-guide";
    if (auto base = BaseFolder(env, "XDG_CACHE_HOME", ".cache")) s.cacheDir = *base / "zeko-guide";
    // Order decides: a later layer overrides an earlier one, so callers list the strongest source
    // last.
    for (const SettingsLayer& l : layers) {
        Take(l.scheme, s.scheme, o.scheme, l.origin);
        Take(l.host, s.host, o.host, l.origin);
        Take(l.group, s.group, o.group, l.origin);
        Take(l.user, s.user, o.user, l.origin);
        Take(l.room, s.room, o.room, l.origin);
        Take(l.contentSource, s.contentSource, o.contentSource, l.origin);
        Take(l.pathToken, s.pathToken, o.pathToken, l.origin);
        Take(l.caFile, s.caFile, o.caFile, l.origin);
        Take(l.camera, s.camera, o.camera, l.origin);
        Take(l.dataDir, s.dataDir, o.dataDir, l.origin);
        Take(l.cacheDir, s.cacheDir, o.cacheDir, l.origin);
    }
    // Checked before the folders are touched, so a missing folder is reported under its setting's
    // name.
    if (auto checked = Check(s, o); !checked) return Error{checked.error()};
    // The store's rules (a full run's wipe among them) act only on absolute folders; a relative
    // one would also change meaning with the working folder.
    for (std::filesystem::path* folder : {&s.dataDir, &s.cacheDir}) {
        std::error_code ec;
        auto absolute = std::filesystem::absolute(*folder, ec);
        if (ec) return Error{"cannot make the folder " + folder->string() + " absolute: " + ec.message()};
        absolute = absolute.lexically_normal();
        // Normalising keeps a trailing slash, which leaves the last component empty. Dropping it
        // makes "/d/" and "/d" the same folder; the root itself is left alone.
        if (!absolute.has_filename() && absolute.has_parent_path() && absolute != absolute.root_path())
            absolute = absolute.parent_path();
        *folder = absolute;
    }
    return s;
}

} // namespace zeko::app
