#pragma once
// The viewer's picture loads: a small pool of worker threads that decode pictures with the scene's
// codec, and the fetch of server-stored pictures into the cache folder with the app's HTTP client.
// The main thread starts loads and, once a frame, takes the finished ones (Pump), so a decoded
// picture reaches its loader — and the renderer, which uploads it — on the main thread only.
//
// Pictures of the lists are kept at the size they are drawn at (Fit): the renderer notes the size
// it draws a picture at on its texture, and a picture drawn twice in a row at another size than
// the copy held is decoded again at that size by a worker (see ImageLoader). Headless frames are
// drawn only for screenshots, so there it takes two screenshots.
//
// Foreground loads (the open target's pictures) go first. Background loads (every picture of the
// media tables, started when they are built) run only while the decoded pictures held stay below
// a memory budget, so a large room cannot fill the memory with pictures nobody has opened.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/http.h"
#include "screens/image_loader.h"

namespace zeko {

class ImageCodec;

class PictureLoads {
public:
    static constexpr std::int64_t kDefaultBackgroundBudget = 64ll << 20;

    // `cacheFolder` receives the fetched pictures; `http` may be null (a server picture then fails).
    PictureLoads(ImageCodec* codec, HttpClient* http, std::string cacheFolder, int workers = DefaultWorkers(),
                 std::int64_t backgroundBudget = kDefaultBackgroundBudget);
    ~PictureLoads();
    PictureLoads(const PictureLoads&) = delete;
    PictureLoads& operator=(const PictureLoads&) = delete;

    static int DefaultWorkers();

    // Starts the loader's load: a local file is decoded by a worker, a server address fetched
    // first. Nothing for a finished loader, one in flight (a background one asked for in the
    // foreground is moved ahead), or an address that names no picture (the "0" of the tables).
    void Start(const ImageLoaderPtr& loader, LoadPriority priority);
    void StartAll(const std::vector<ImageLoaderPtr>& loaders, LoadPriority priority);
    // Keeps the loader's picture at the size it is drawn at while a sprite it made is shown.
    void Fit(const ImageLoaderPtr& loader);
    // Main thread, once a frame: finishes the loaders whose decode or fetch ended, and starts the
    // decodes of pictures drawn at another size.
    void Pump();

    // Lets a worker drop the last reference to a picture: freeing the pixels of a large picture
    // costs the main thread a millisecond and more (the pages go back to the system).
    void Dispose(std::shared_ptr<const void> picture);

    // Decodes queued or running; fetches in flight. For tests and benchmarks.
    int Pending() const;
    // Blocks until no decode is queued or running (background ones held back by the budget do
    // not count), or `limit` has passed; true when idle. Pump still has to hand the results over.
    bool WaitForDecodes(std::chrono::milliseconds limit);
    std::int64_t HeldBytes() const { return m_heldBytes->load(); }
    // Where a server address is fetched to.
    std::string CachePathOf(const std::string& address) const;

private:
    struct Job {
        std::weak_ptr<ImageLoader> loader;
        std::uint64_t generation = 0;
        std::string path;
        std::shared_ptr<std::atomic<bool>> cancelled;
        int width = 0, height = 0;  // a fit: the size to decode at
    };
    struct Outcome {
        std::weak_ptr<ImageLoader> loader;
        std::uint64_t generation = 0;
        Result<std::shared_ptr<Texture>> result;
        std::int64_t bytes = 0;  // already in the held count
        bool fit = false;
    };
    // A loader kept at its drawn size (held here while its sprites are shown, as a list may keep
    // only the sprites): the renderer's frame seen last, the size drawn at then (clamped to the
    // picture's own) and how many draws in a row had it, and the decode under way.
    struct Fitting {
        ImageLoaderPtr loader;
        std::uint64_t seenFrame = 0;
        int width = 0, height = 0;
        int draws = 0;
        bool decoding = false;
    };
    struct Fetch {
        std::weak_ptr<ImageLoader> loader;
        std::uint64_t generation = 0;
        LoadPriority priority;
        std::string path;
        HttpTransferPtr transfer;
    };

    void Enqueue(Job job, LoadPriority priority);
    void Work();
    bool MayTakeBackground() const;
    void PumpFetches();
    void PumpFits();
    void FinishFit(Outcome& outcome);

    ImageCodec* m_codec;
    HttpClient* m_http;
    std::string m_cacheFolder;
    const std::int64_t m_budget;
    std::shared_ptr<std::atomic<std::int64_t>> m_heldBytes = std::make_shared<std::atomic<std::int64_t>>(0);

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Job> m_foreground;
    std::deque<Job> m_background;
    std::vector<Outcome> m_outcomes;
    std::vector<std::shared_ptr<const void>> m_disposals;
    int m_running = 0;
    bool m_stop = false;
    std::vector<std::thread> m_workers;

    // Main thread only.
    std::vector<Fetch> m_fetches;
    std::set<std::string> m_fetched;  // addresses fetched in this run; their cache files are current
    std::vector<Fitting> m_fits;
};

} // namespace zeko
