#pragma once
// Draws built-in vector pictures at a size on worker threads, so that a frame never waits for
// SDL_image's rasteriser; the pictures come from (and go to) the cache folder's files first.
//
//   auto result = rasteriser.Take(key, svg, 96, 96);   // main thread, each frame that draws it
//   if (result.state == RasterState::Pending) ... draw without it; rasteriser.WaitForPending(deadline)
#include <atomic>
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

// What pictures made and not taken may hold; the folder's files beyond their budget are removed.
inline constexpr std::size_t kReadyBudgetBytes = std::size_t(64) << 20;
inline constexpr std::uintmax_t kFolderBudgetBytes = std::uintmax_t(256) << 20;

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
    void KeepReady(const std::string& key, SurfacePtr picture);
    SurfacePtr Make(const Job& job);

    RasterFileCache m_files;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;   // workers: a job or the end
    std::condition_variable m_done;   // the main thread: a job finished
    std::deque<Job> m_queue;
    std::set<std::string> m_pending;   // queued or being made, by key
    // Made and not yet taken, oldest first; a picture no frame takes any more goes once the
    // bytes waiting pass the budget (it is read from its file if asked for again).
    std::map<std::string, SurfacePtr> m_ready;
    std::deque<std::string> m_readyOrder;
    std::size_t m_readyBytes = 0;
    std::set<std::string> m_failed;
    Counts m_counts;
    bool m_stop = false;
    std::atomic<bool> m_sweepOnce{true};
    std::vector<std::thread> m_workers;
};

// Workers for a machine: leaves the main thread a core, at most four.
int DefaultRasterWorkers();

} // namespace zeko::platform
