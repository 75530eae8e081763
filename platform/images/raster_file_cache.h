#pragma once
// Pictures the platform drew itself, kept as files in the cache folder so that the next launch
// reads them instead of drawing them again. Each file holds its full key and a checksum of its
// pixels: a file that is truncated, corrupt or made for another key is removed and reads as
// missing, never trusted. Files are written beside their place and renamed into it, so several
// processes may share a folder and a kill while writing leaves no half file under a real name.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/sdl/sdl_handles.h"

namespace zeko::platform {

class RasterFileCache {
public:
    // An empty folder keeps nothing (every read misses, writes are skipped).
    explicit RasterFileCache(std::filesystem::path folder);

    // The ARGB8888 picture stored under `key`, or null.
    SurfacePtr Read(std::string_view key) const;
    // Stores an ARGB8888 picture under `key`; false (and logged once) when the folder refuses it.
    bool Write(std::string_view key, const SDL_Surface& picture) const;

    // Removes temporary files older than a minute (a writer killed mid-write) and, while the
    // pictures pass `budgetBytes`, the ones read or written longest ago.
    void Sweep(std::uintmax_t budgetBytes) const;

    const std::filesystem::path& folder() const { return m_folder; }
    std::filesystem::path FileOf(std::string_view key) const;

private:
    std::filesystem::path m_folder;
    mutable std::atomic<bool> m_writeFailureLogged{false};
};

// 64-bit FNV-1a, for cache keys made of long texts (an SVG document) and file names.
std::uint64_t HashText(std::string_view text, std::uint64_t seed = 0xcbf29ce484222325ull);

} // namespace zeko::platform
