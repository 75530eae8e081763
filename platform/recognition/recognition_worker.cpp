/*
 * Runs one thread that builds the marker index and recognises frames, fed through two single-slot
 * mailboxes: pending markers and a pending frame. Callers fill a slot under m_mutex and signal
 * m_changed; Run empties it, works without the lock, then takes the lock again to publish results,
 * log lines and counters. The same condition variable wakes the worker and the waiting callers,
 * which is why each signal is notify_all. Pending markers go before a pending frame.
 */
#include "platform/recognition/recognition_worker.h"

#include <chrono>

#include <opencv2/core/utility.hpp>

#include "platform/recognition/marker_picture.h"

namespace zeko::recognition {
namespace {

// Results nobody collects (the scan view covered, a test not asking) are kept only this long.
constexpr std::size_t kMaxResults = 64;

} // namespace

RecognitionWorker::RecognitionWorker(ImageCodec& codec, RecogniserOptions options) : m_codec(codec), m_options(options) {
    // OpenCV's own loops (pyramids, matching) share the recogniser's cores, not the whole machine's.
    cv::setNumThreads(std::max(1, options.threads));
    // Started last, once the members Run uses are initialised.
    m_thread = std::thread([this] { Run(); });
}

RecognitionWorker::~RecognitionWorker() {
    {
        // Set under the lock, so the worker cannot miss it between testing its condition and going
        // to sleep.
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    // Lets a build in progress stop early; without it the join below would wait for the remaining
    // markers.
    m_stopping = true;
    m_changed.notify_all();
    m_thread.join();
}

void RecognitionWorker::LearnMarkers(std::vector<MarkerFile> files) {
    {
        std::lock_guard lock(m_mutex);
        m_pendingMarkers = std::move(files);
    }
    m_changed.notify_all();
}

void RecognitionWorker::Submit(std::shared_ptr<const Texture> frame) {
    // GreyFromRgba later reads by width and height alone, so a buffer of another length is turned
    // away here. Such a frame is ignored without counting as dropped.
    if (!frame || frame->rgba.size() != std::size_t(frame->width) * frame->height * 4 || frame->width <= 0) return;
    {
        std::lock_guard lock(m_mutex);
        if (m_pendingFrame) ++m_framesDropped;
        m_pendingFrame = std::move(frame);
    }
    m_changed.notify_all();
}

std::vector<FrameResult> RecognitionWorker::TakeResults() {
    std::lock_guard lock(m_mutex);
    return std::exchange(m_results, {});
}

std::vector<WorkerLogLine> RecognitionWorker::TakeLog() {
    std::lock_guard lock(m_mutex);
    return std::exchange(m_log, {});
}

int RecognitionWorker::indexBuilds() const {
    std::lock_guard lock(m_mutex);
    return m_indexBuilds;
}

std::size_t RecognitionWorker::markerCount() const {
    std::lock_guard lock(m_mutex);
    return m_markerCount;
}

int RecognitionWorker::framesRecognised() const {
    std::lock_guard lock(m_mutex);
    return m_framesRecognised;
}

int RecognitionWorker::framesDropped() const {
    std::lock_guard lock(m_mutex);
    return m_framesDropped;
}

bool RecognitionWorker::WaitForIndex(int builds, std::chrono::milliseconds limit) const {
    std::unique_lock lock(m_mutex);
    // The build count alone is not enough: a newer request may be waiting or under way after the
    // wanted number was reached.
    return m_changed.wait_for(lock, limit, [&] { return m_indexBuilds >= builds && !m_pendingMarkers && !m_busyWithIndex; });
}

bool RecognitionWorker::WaitForFrames(std::chrono::milliseconds limit) const {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, limit, [&] { return !m_pendingFrame && !m_busyWithFrame; });
}

void RecognitionWorker::Run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [&] { return m_stop || m_pendingMarkers || m_pendingFrame; });
        if (m_stop) return;
        if (m_pendingMarkers) {
            // Learning comes first: frames recognised against the old markers would soon be stale.
            std::vector<MarkerFile> files = std::move(*m_pendingMarkers);
            // A moved-from optional still holds a value; without the reset the same request would
            // run again, with an empty list.
            m_pendingMarkers.reset();
            m_busyWithIndex = true;
            lock.unlock();
            const auto start = std::chrono::steady_clock::now();
            IndexReport report;
            // Runs unlocked, so callers can go on submitting frames. The old index stays in
            // m_index until the build returns, because unchanged markers are taken from it.
            auto index = BuildMarkerIndex(files, m_index.get(), m_codec, m_options, &report, [this] { return m_stopping.load(); });
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            m_index = index;
            lock.lock();
            for (auto& line : report.leftOut) m_log.push_back({LogLevel::Error, std::move(line)});
            m_log.push_back({LogLevel::Plain, "scan: " + std::to_string(index->markers().size()) + " markers learned (" +
                                                  std::to_string(report.learned) + " read, " + std::to_string(report.reused) +
                                                  " unchanged, " + std::to_string(files.size() - index->markers().size()) +
                                                  " left out) in " + std::to_string(int(ms + 0.5)) + " ms"});
            m_markerCount = index->markers().size();
            ++m_indexBuilds;
            m_busyWithIndex = false;
            m_changed.notify_all();
            continue;
        }
        std::shared_ptr<const Texture> frame = std::move(m_pendingFrame);
        m_pendingFrame.reset();
        m_busyWithFrame = true;
        lock.unlock();
        FrameResult result;
        result.frame = frame->version;
        result.frameWidth = frame->width;
        result.frameHeight = frame->height;
        // Without markers the frame still yields a result, with no detection, and still counts as
        // recognised.
        if (m_index && !m_index->empty()) {
            float scale = 1;
            cv::Mat grey = GreyFromRgba(frame->rgba.data(), frame->width, frame->height, m_options.frameLongSide, &scale);
            result.detection = RecogniseFrame(*m_index, grey, m_options);
            // Corners come back in the scaled picture's pixels. A 1280-wide frame is scaled by
            // 0.5, so a corner at 100 becomes 200 in the frame.
            if (result.detection)
                for (auto& c : result.detection->corners) c /= scale;
        }
        frame.reset();
        lock.lock();
        m_results.push_back(std::move(result));
        // The 65th uncollected result pushes out the oldest.
        if (m_results.size() > kMaxResults) m_results.erase(m_results.begin());
        ++m_framesRecognised;
        m_busyWithFrame = false;
        m_changed.notify_all();
    }
}

} // namespace zeko::recognition
