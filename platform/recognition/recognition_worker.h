#pragma once
// The recogniser's own thread. It learns the room's markers when asked (reusing what it learned of
// unchanged files) and recognises the newest camera frame handed to it; a frame that arrives while
// another is being recognised replaces any frame still waiting, so the recogniser never falls
// behind the camera. Nothing here runs on the caller's thread but the hand-overs.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/log.h"
#include "engine/texture.h"
#include "platform/recognition/frame_recogniser.h"
#include "platform/recognition/marker_index.h"

namespace zeko::recognition {

struct FrameResult {
    std::uint64_t frame = 0;             // the frame's Texture::version
    int frameWidth = 0;
    int frameHeight = 0;
    std::optional<Detection> detection;  // corners in the frame's pixels
};

struct WorkerLogLine {
    LogLevel level;
    std::string text;
};

class RecognitionWorker {
public:
    explicit RecognitionWorker(ImageCodec& codec, RecogniserOptions options = {});
    ~RecognitionWorker();
    RecognitionWorker(const RecognitionWorker&) = delete;
    RecognitionWorker& operator=(const RecognitionWorker&) = delete;

    // Learn these markers next; a request not yet started is replaced.
    void LearnMarkers(std::vector<MarkerFile> files);
    // Recognise this frame next (RGBA); a frame not yet started is dropped for it.
    void Submit(std::shared_ptr<const Texture> frame);

    // What happened since the last call, oldest first. The log lines are handed to the caller so
    // that they reach the log on its thread.
    std::vector<FrameResult> TakeResults();
    std::vector<WorkerLogLine> TakeLog();

    // Counters for tests and benchmarks.
    int indexBuilds() const;
    std::size_t markerCount() const;
    int framesRecognised() const;
    int framesDropped() const;
    // Waits (at most `limit`) until `indexBuilds() >= builds` and no learning is pending.
    bool WaitForIndex(int builds, std::chrono::milliseconds limit) const;
    // Waits (at most `limit`) until no frame is waiting or being recognised.
    bool WaitForFrames(std::chrono::milliseconds limit) const;

private:
    void Run();

    ImageCodec& m_codec;
    const RecogniserOptions m_options;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    bool m_stop = false;
    std::atomic<bool> m_stopping{false};  // read while learning, without the lock
    std::optional<std::vector<MarkerFile>> m_pendingMarkers;
    std::shared_ptr<const Texture> m_pendingFrame;
    bool m_busyWithFrame = false;
    bool m_busyWithIndex = false;
    std::shared_ptr<MarkerIndex> m_index;  // only the worker thread uses it
    std::size_t m_markerCount = 0;
    int m_indexBuilds = 0;
    int m_framesRecognised = 0;
    int m_framesDropped = 0;
    std::vector<FrameResult> m_results;
    std::vector<WorkerLogLine> m_log;
    std::thread m_thread;
};

} // namespace zeko::recognition
