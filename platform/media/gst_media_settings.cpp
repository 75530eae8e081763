/*
 * Turns a player's location into the URI GStreamer opens. Web addresses go to the connect-to
 * mappings and come back unchanged when no entry fits; everything else is taken as a local path
 * and escaped into a file URI. An empty result means that there is nothing to open.
 */
#include "platform/media/gst_media_settings.h"

#include <gst/gst.h>

#include <filesystem>

namespace zeko::platform {
namespace {

bool StartsWith(const std::string& s, std::string_view prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// Splits "HOST:PORT:CONNECT-HOST:CONNECT-PORT"; false for anything else.
bool SplitConnectTo(const std::string& entry, std::string& from, std::string& to) {
    // The cut is at the second colon: "a:80:b:90" gives "a:80" and "b:90".
    auto first = entry.find(':');
    auto second = first == std::string::npos ? first : entry.find(':', first + 1);
    if (second == std::string::npos) return false;
    from = entry.substr(0, second);
    to = entry.substr(second + 1);
    return !from.empty() && to.find(':') != std::string::npos;
}

std::string MapHost(const std::string& uri, std::string_view scheme, const GstMediaSettings& settings) {
    std::string rest = uri.substr(scheme.size());
    auto slash = rest.find('/');
    std::string authority = rest.substr(0, slash);
    std::string path = slash == std::string::npos ? std::string() : rest.substr(slash);
    std::string hostPort = authority.find(':') == std::string::npos
                               ? authority + (scheme == "https://" ? ":443" : ":80")
                               : authority;
    for (const auto& entry : settings.connectTo) {
        std::string from, to;
        // The first matching entry wins, and malformed ones are passed over. Scheme and path stay
        // as they were.
        if (SplitConnectTo(entry, from, to) && from == hostPort) return std::string(scheme) + to + path;
    }
    return uri;
}

} // namespace

std::string MediaUri(const std::string& location, const GstMediaSettings& settings) {
    if (location.empty()) return {};
    if (StartsWith(location, "http://")) return MapHost(location, "http://", settings);
    if (StartsWith(location, "https://")) return MapHost(location, "https://", settings);
    std::string path = StartsWith(location, "file://") ? location.substr(7) : location;
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    // If no absolute path can be formed, the path is tried as given. The returned string is ours
    // to free.
    gchar* uri = gst_filename_to_uri(ec ? path.c_str() : absolute.c_str(), nullptr);
    if (!uri) return {};
    std::string result = uri;
    g_free(uri);
    return result;
}

} // namespace zeko::platform
