#include "screens/picture_loads.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <system_error>

#include "common/local_files.h"
#include "engine/log.h"
#include "engine/services.h"

namespace zeko {

namespace {

// A file name for the address that no address can turn into a path of its own: a hash, and the
// picture's extension when it is a plain one (the decoder does not need it, a person looking into
// the cache does).
std::string CacheName(const std::string& address) {
    std::uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : address) hash = (hash ^ c) * 1099511628211ull;
    char name[17];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(hash));
    std::string extension;
    const std::size_t slash = address.find_last_of('/');
    const std::size_t dot = address.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash) && address.size() - dot <= 5) {
        extension = address.substr(dot);
        const bool plain = std::all_of(extension.begin() + 1, extension.end(), [](unsigned char c) { return std::isalnum(c); });
        if (!plain) extension.clear();
    }
    return name + extension;
}

} // namespace

int PictureLoads::DefaultWorkers() {
    // Two decoders keep a gallery ahead of the user; more would take cores from the frame.
    return std::clamp(int(std::thread::hardware_concurrency()) - 1, 1, 2);
}

PictureLoads::PictureLoads(ImageCodec* codec, HttpClient* http, std::string cacheFolder, int workers,
                           std::int64_t backgroundBudget)
    : m_codec(codec), m_http(http), m_cacheFolder(std::move(cacheFolder)), m_budget(backgroundBudget) {
    for (int w = 0; w < std::max(1, workers); ++w) {
        try {
            m_workers.emplace_back([this] { Work(); });
        } catch (const std::system_error& e) {
            LogError(std::string("picture loads: no worker thread: ") + e.what());
            break;
        }
    }
}

PictureLoads::~PictureLoads() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    for (std::thread& worker : m_workers) worker.join();
    for (Fetch& fetch : m_fetches) fetch.transfer->Cancel();
}

std::string PictureLoads::CachePathOf(const std::string& address) const {
    return m_cacheFolder + "/pictures/" + CacheName(address);
}

void PictureLoads::Start(const ImageLoaderPtr& loader, LoadPriority priority) {
    if (!loader || loader->done()) return;
    if (!loader->IsLocal() && !loader->IsRemote()) return;
    if (loader->loading()) {
        if (priority == LoadPriority::Background || loader->m_priority == LoadPriority::Foreground) return;
        // Asked for by the open target while waiting in the background queue: a foreground job of
        // the same generation goes ahead; whichever ends first finishes the loader.
        loader->m_priority = LoadPriority::Foreground;
        for (Fetch& fetch : m_fetches)
            if (fetch.loader.lock() == loader) {
                fetch.priority = priority;
                return;
            }
        if (loader->IsLocal()) Enqueue({loader, loader->m_generation, loader->LocalPath(), loader->m_cancelled}, priority);
        return;
    }
    loader->m_loading = true;
    loader->m_priority = priority;
    loader->m_heldBytes = m_heldBytes;
    loader->m_cancelled = std::make_shared<std::atomic<bool>>(false);
    const std::uint64_t generation = ++loader->m_generation;
    if (loader->IsLocal()) {
        Enqueue({loader, generation, loader->LocalPath(), loader->m_cancelled}, priority);
        return;
    }
    const std::string path = CachePathOf(loader->address());
    if (m_fetched.count(loader->address()) && FileExists(path)) {
        Enqueue({loader, generation, path, loader->m_cancelled}, priority);
        return;
    }
    if (!m_http) {
        loader->Finish(generation, Error{"no HTTP client for " + loader->address()});
        return;
    }
    m_fetches.push_back({loader, generation, priority, path, m_http->Download(loader->address(), path)});
}

void PictureLoads::StartAll(const std::vector<ImageLoaderPtr>& loaders, LoadPriority priority) {
    for (const ImageLoaderPtr& loader : loaders) Start(loader, priority);
}

void PictureLoads::Enqueue(Job job, LoadPriority priority) {
    {
        std::lock_guard lock(m_mutex);
        (priority == LoadPriority::Foreground ? m_foreground : m_background).push_back(std::move(job));
    }
    m_wake.notify_one();
}

bool PictureLoads::MayTakeBackground() const { return m_heldBytes->load() < m_budget; }

void PictureLoads::Dispose(std::shared_ptr<const void> picture) {
    if (!picture) return;
    {
        std::lock_guard lock(m_mutex);
        m_disposals.push_back(std::move(picture));
    }
    m_wake.notify_one();
}

void PictureLoads::Work() {
    for (;;) {
        Job job;
        std::vector<std::shared_ptr<const void>> disposals;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] {
                return m_stop || !m_disposals.empty() || !m_foreground.empty() || (!m_background.empty() && MayTakeBackground());
            });
            if (m_stop) return;
            if (!m_disposals.empty()) {
                disposals.swap(m_disposals);
                lock.unlock();
                disposals.clear();
                continue;
            }
            std::deque<Job>& queue = m_foreground.empty() ? m_background : m_foreground;
            job = std::move(queue.front());
            queue.pop_front();
            // A loader dropped with its tables, or a load released since, needs no picture any more.
            if (job.loader.expired() || (job.cancelled && job.cancelled->load())) {
                if (m_running == 0 && m_foreground.empty() && m_background.empty()) m_idle.notify_all();
                continue;
            }
            ++m_running;
        }
        const bool fit = job.width > 0;
        Result<std::shared_ptr<Texture>> result = Error{ImageLoader::kNotFound};
        if (!FileExists(job.path)) result = Error{ImageLoader::kNotFound};
        else if (!m_codec) result = Error{"no picture decoder in this scene"};
        else if (fit) result = m_codec->DecodeFileAtSize(job.path, job.width, job.height);
        else result = m_codec->DecodeFile(job.path);
        // Counted at once, so the next background job sees the budget this picture takes.
        const std::int64_t bytes = result && !fit ? PictureBytes(**result) : 0;
        if (bytes) m_heldBytes->fetch_add(bytes);
        {
            std::lock_guard lock(m_mutex);
            m_outcomes.push_back({std::move(job.loader), job.generation, std::move(result), bytes, fit});
            --m_running;
        }
        m_idle.notify_all();
    }
}

void PictureLoads::Pump() {
    PumpFetches();
    std::vector<Outcome> outcomes;
    bool wake = false;
    {
        std::lock_guard lock(m_mutex);
        outcomes.swap(m_outcomes);
        wake = !m_background.empty() && MayTakeBackground();
    }
    // Pictures released since the last frame may have made room for the background queue.
    if (wake) m_wake.notify_all();
    for (Outcome& outcome : outcomes) {
        if (outcome.fit) {
            FinishFit(outcome);
            continue;
        }
        ImageLoaderPtr loader = outcome.loader.lock();
        const bool taken = loader && loader->Finish(outcome.generation, std::move(outcome.result), outcome.bytes);
        if (!taken && outcome.bytes) m_heldBytes->fetch_sub(outcome.bytes);
    }
    PumpFits();
}

void PictureLoads::Fit(const ImageLoaderPtr& loader) {
    if (!loader || !loader->IsLocal()) return;
    for (const Fitting& f : m_fits)
        if (f.loader == loader) return;
    m_fits.push_back({loader});
}

void PictureLoads::PumpFits() {
    for (std::size_t i = 0; i < m_fits.size();) {
        Fitting& f = m_fits[i];
        const ImageLoaderPtr& loader = f.loader;
        // Kept while a sprite it made is shown; a list rebuilt has made new ones.
        if (!loader->HasSprites()) {
            if (!f.decoding) m_fits.erase(m_fits.begin() + std::ptrdiff_t(i));
            else ++i;
            continue;
        }
        ++i;
        const std::shared_ptr<const Texture>& held = loader->picture();
        if (f.decoding || !held || held->drawnFrame == f.seenFrame) continue;
        f.seenFrame = held->drawnFrame;
        // Never beyond its own size: a picture drawn larger is scaled up by the renderer, as before.
        int width = held->drawnWidth, height = held->drawnHeight;
        if (width >= loader->naturalWidth() || height >= loader->naturalHeight())
            width = loader->naturalWidth(), height = loader->naturalHeight();
        // Two draws in a row at one size: a tile's first draw may come before its layout has
        // settled, and a size that changes every frame (an animation) is not worth a decode.
        f.draws = width == f.width && height == f.height ? f.draws + 1 : 1;
        f.width = width;
        f.height = height;
        if (width <= 0 || height <= 0 || f.draws < 2 || (width == held->width && height == held->height)) continue;
        f.decoding = true;
        Enqueue({loader, loader->m_generation, loader->LocalPath(), nullptr, width, height}, LoadPriority::Foreground);
    }
}

void PictureLoads::FinishFit(Outcome& outcome) {
    ImageLoaderPtr loader = outcome.loader.lock();
    auto fitting = std::find_if(m_fits.begin(), m_fits.end(), [&](const Fitting& f) { return f.loader == loader; });
    if (!loader || fitting == m_fits.end()) return;
    fitting->decoding = false;
    // Released or loaded anew since: the copy is of a picture no longer held.
    if (outcome.generation != loader->m_generation || !loader->picture()) return;
    if (!outcome.result) {
        LogError("picture " + loader->address() + " at its drawn size: " + outcome.result.error());
        m_fits.erase(fitting);
        return;
    }
    std::shared_ptr<Texture>& copy = *outcome.result;
    // A codec that cannot scale gives the picture at its own size; that one is not asked again.
    if (copy->width != fitting->width || copy->height != fitting->height) {
        m_fits.erase(fitting);
        if (copy->width != loader->naturalWidth() || copy->height != loader->naturalHeight()) return;
    }
    // The full-size pixels go on a worker, as a large picture's pages take a while to give back.
    std::shared_ptr<const void> previous = loader->picture();
    loader->Refit(std::move(copy));
    Dispose(std::move(previous));
}

void PictureLoads::PumpFetches() {
    for (std::size_t i = 0; i < m_fetches.size();) {
        Fetch& fetch = m_fetches[i];
        if (!fetch.transfer->done()) {
            ++i;
            continue;
        }
        ImageLoaderPtr loader = fetch.loader.lock();
        if (!fetch.transfer->error()) m_fetched.insert(fetch.transfer->url());
        if (loader && loader->m_generation == fetch.generation) {
            if (fetch.transfer->error()) {
                const std::string& text = fetch.transfer->errorText();
                loader->Finish(fetch.generation, Error{text.empty() ? "fetch failed: " + loader->address() : text});
            } else {
                Enqueue({loader, fetch.generation, fetch.path, loader->m_cancelled}, fetch.priority);
            }
        }
        m_fetches.erase(m_fetches.begin() + std::ptrdiff_t(i));
    }
}

int PictureLoads::Pending() const {
    std::lock_guard lock(m_mutex);
    return int(m_foreground.size() + m_background.size() + m_outcomes.size() + m_fetches.size()) + m_running;
}

bool PictureLoads::WaitForDecodes(std::chrono::milliseconds limit) {
    std::unique_lock lock(m_mutex);
    return m_idle.wait_for(lock, limit, [this] {
        return m_running == 0 && m_foreground.empty() && (m_background.empty() || !MayTakeBackground());
    });
}

} // namespace zeko
