/*
 * Sorts sound sources into server addresses and local paths by their prefix, and turns an address
 * into a cache file path that depends on nothing but the address and the folder.
 */
#include "media/sound_cache.h"

#include <cstdint>
#include <cstdio>

namespace zeko {

bool IsServerAddress(const std::string& source) {
    return source.rfind("http://", 0) == 0 || source.rfind("https://", 0) == 0;
}

std::string LocalSoundPath(const std::string& source) {
    return source.rfind("file://", 0) == 0 ? source.substr(7) : source;
}

std::string SoundCachePath(const std::string& cacheFolder, const std::string& address) {
    // FNV-1a: stable across runs and builds, so a cached sound is found again next time.
    std::uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : address) hash = (hash ^ c) * 1099511628211ull;
    // The query and fragment leave the readable part but still count in the hash: "a/my
    // song.mp3?v=2" ends in "-my_song.mp3", and "?v=3" gives another file.
    std::string path = address.substr(0, address.find_first_of("?#"));
    std::string last = path.substr(path.find_last_of('/') + 1);
    std::string safe;
    for (char c : last) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        safe += plain ? c : '_';
    }
    // An address ending in a slash leaves nothing here, and a segment of dots alone makes a poor
    // file name, so both take a fixed one.
    if (safe.empty() || safe.find_first_not_of('.') == std::string::npos) safe = "sound.mp3";
    char prefix[20];
    std::snprintf(prefix, sizeof prefix, "%016llx", static_cast<unsigned long long>(hash));
    return cacheFolder + "/sounds/" + prefix + "-" + safe;
}

} // namespace zeko
