#pragma once
// Draws built-in vector pictures at a size on worker threads, so that a frame never waits for
// SDL_image's rasteriser; the pictures come from (and go to) the cache folder's files first.
//
//   auto result = rasteriser.Take(key, svg, 96, 96);   // main thread, each frame that draws it
//   if (result.state == RasterState::Pending) ... draw without it; rasteriser.WaitForPending(deadline)
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/images/raster_file_cache.h"
#include "platform/sdl/sdl_handles.h"

namespace zeko::platform {

enum class RasterState { Ready, Pending, Failed };

struct RasterResult {
    RasterState state = RasterState::Pending;
    SurfacePtr picture;   // ARGB8888, when Ready
};

class SpriteRasteriser {
public:
    // `workers` threads (at least one); an empty cache folder keeps nothing.
    SpriteRasteriser(std::filesystem::path cacheFolder, int workers);
    ~SpriteRasteriser();
    SpriteRasteriser(const SpriteRasteriser&) = delete;
    SpriteRasteriser& operator=(const SpriteRasteriser&) = delete;

    // The picture of `svg` at width × height, stored under `key` (which names everything the
    // pixels depend on). Ready hands the picture over once; Pending queues it (once) and the next
    // call after it is made gets it; Failed when it cannot be drawn (logged once per key).
    RasterResult Take(const std::string& key, std::shared_ptr<const std::string> svg, int width, int height);

    // Waits until nothing asked for is still being made, or until the deadline; true when nothing is.
    bool WaitForPending(std::chrono::steady_clock::time_point deadline);
    bool HasPending() const;

    // Pictures drawn and read from files so far, for tests and benchmarks.
    struct Counts {
        int drawn = 0;
        int readFromFiles = 0;
    };
    Counts counts() const;

private:
    struct Job {
        std::string key;
        std::shared_ptr<const std::string> svg;
        int width = 0, height = 0;
    };
    void Work();
    SurfacePtr Make(const Job& job);

    RasterFileCache m_files;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;   // workers: a job or the end
    std::condition_variable m_done;   // the main thread: a job finished
    std::deque<Job> m_queue;
    std::set<std::string> m_pending;   // queued or being made, by key
    std::map<std::string, SurfacePtr> m_ready;
    std::set<std::string> m_failed;
    Counts m_counts;
    bool m_stop = false;
    std::vector<std::thread> m_workers;
};

// Workers for a machine: leaves the main thread a core, at most four.
int DefaultRasterWorkers();

} // namespace zeko::platform
