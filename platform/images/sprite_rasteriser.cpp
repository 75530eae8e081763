/*
 * Makes pictures from SVG text on worker threads and hands them to the caller by key. Take queues
 * a key the first time it is asked for; a worker reads it from the file cache or draws and stores
 * it, then parks the result for a later Take. A key moves from pending to ready or failed, and
 * m_mutex guards those sets, the queue and the counts. File access and drawing happen outside the
 * lock, so Take does not wait for them.
 */
#include "platform/images/sprite_rasteriser.h"

#include <algorithm>
#include <vector>

#include <SDL_image.h>

#include "engine/log.h"
#include "platform/images/svg_size.h"

namespace zeko::platform {

int DefaultRasterWorkers() {
    // hardware_concurrency may return 0 when the count is unknown; -1 is then clamped to 1. Eight
    // cores give 4.
    int cores = int(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 1, 4);
}

SpriteRasteriser::SpriteRasteriser(std::filesystem::path cacheFolder, int workers) : m_files(std::move(cacheFolder)) {
    for (int i = 0; i < std::max(1, workers); ++i) m_workers.emplace_back([this] { Work(); });
}

SpriteRasteriser::~SpriteRasteriser() {
    {
        std::lock_guard lock(m_mutex);
        // Set under the mutex, so a worker cannot test the condition, miss the notification and
        // sleep on. Queued jobs are dropped, but join waits for those being made.
        m_stop = true;
        m_queue.clear();
    }
    m_wake.notify_all();
    for (auto& worker : m_workers) worker.join();
}

RasterResult SpriteRasteriser::Take(const std::string& key, std::shared_ptr<const std::string> svg, int width, int height) {
    std::lock_guard lock(m_mutex);
    if (auto it = m_ready.find(key); it != m_ready.end()) {
        RasterResult result{RasterState::Ready, std::move(it->second)};
        m_readyBytes -= std::size_t(result.picture->pitch) * std::size_t(result.picture->h);
        // The key stays behind in m_readyOrder, where KeepReady skips it. Asking for the same key
        // again queues a new job.
        m_ready.erase(it);
        return result;
    }
    if (m_failed.count(key)) return {RasterState::Failed, nullptr};
    if (m_pending.insert(key).second) {
        m_queue.push_back(Job{key, std::move(svg), width, height});
        m_wake.notify_one();
    }
    return {};
}

bool SpriteRasteriser::WaitForPending(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(m_mutex);
    return m_done.wait_until(lock, deadline, [this] { return m_pending.empty(); });
}

bool SpriteRasteriser::HasPending() const {
    std::lock_guard lock(m_mutex);
    return !m_pending.empty();
}

SpriteRasteriser::Counts SpriteRasteriser::counts() const {
    std::lock_guard lock(m_mutex);
    return m_counts;
}

void SpriteRasteriser::Work() {
    // One worker tidies the folder first: what kills left half-written, and the least recently
    // used pictures beyond the budget (other sizes, other builds).
    if (m_sweepOnce.exchange(false)) m_files.Sweep(kFolderBudgetBytes);
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
            if (m_stop) return;
            job = std::move(m_queue.front());
            m_queue.pop_front();
        }
        // Called without the lock: Make takes m_mutex itself for the counts, and a std::mutex
        // cannot be locked twice by one thread.
        SurfacePtr picture = Make(job);
        {
            // The result and the end of pending change under one lock; in between, Take would find
            // the key nowhere and queue it again.
            std::lock_guard lock(m_mutex);
            if (picture) KeepReady(job.key, std::move(picture));
            else m_failed.insert(job.key);
            m_pending.erase(job.key);
        }
        m_done.notify_all();
    }
}

// The caller holds m_mutex. Bytes are counted as pitch × height here and in Take, so what is added
// is what is later subtracted.
void SpriteRasteriser::KeepReady(const std::string& key, SurfacePtr picture) {
    m_readyBytes += std::size_t(picture->pitch) * std::size_t(picture->h);
    m_ready[key] = std::move(picture);
    m_readyOrder.push_back(key);
    while (m_readyBytes > kReadyBudgetBytes && !m_readyOrder.empty()) {
        auto it = m_ready.find(m_readyOrder.front());
        m_readyOrder.pop_front();
        // The last picture left stays even when it alone passes the budget, as 5000 × 4000 does
        // with 80 MB against 64 MiB.
        if (it == m_ready.end() || m_ready.size() == 1) continue;
        m_readyBytes -= std::size_t(it->second->pitch) * std::size_t(it->second->h);
        m_ready.erase(it);
    }
    // The order only needs the keys still waiting.
    if (m_readyOrder.size() > 4 * m_ready.size() + 16)
        std::erase_if(m_readyOrder, [this](const std::string& k) { return !m_ready.count(k); });
}

SurfacePtr SpriteRasteriser::Make(const Job& job) {
    if (SurfacePtr stored = m_files.Read(job.key)) {
        std::lock_guard lock(m_mutex);
        ++m_counts.readFromFiles;
        return stored;
    }
    auto sized = WithRootSize(*job.svg, job.width, job.height);
    SurfacePtr drawn;
    if (sized) {
        if (SDL_RWops* rw = SDL_RWFromConstMem(sized->data(), int(sized->size()))) {
            drawn.reset(IMG_LoadSizedSVG_RW(rw, job.width, job.height));
            // IMG_LoadSizedSVG_RW leaves the stream open, unlike IMG_Load_RW when told to free it.
            SDL_RWclose(rw);
        }
    }
    // The renderer's own format, so that neither the upload nor a draw converts pixels.
    if (drawn && drawn->format->format != SDL_PIXELFORMAT_ARGB8888)
        drawn.reset(SDL_ConvertSurfaceFormat(drawn.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!drawn) {
        LogError("Pictures: cannot draw " + job.key.substr(0, job.key.find('\x1f')) + " at " + std::to_string(job.width) + "x" +
                 std::to_string(job.height) + ": " + SDL_GetError());
        return nullptr;
    }
    {
        std::lock_guard lock(m_mutex);
        ++m_counts.drawn;
    }
    // The result is ignored: a picture that cannot be stored is still handed over.
    m_files.Write(job.key, *drawn);
    return drawn;
}

} // namespace zeko::platform
