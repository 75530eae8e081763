#pragma once
// The one-slot hand-over of decoded frames from GStreamer's streaming thread to the main thread.
// The newest frame wins: a frame posted before the last one was collected replaces it, so nothing
// queues up however slow the main thread is. Buffers are recycled, so steady playback allocates
// nothing; the main thread only swaps a vector.
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/math.h"
#include "engine/texture.h"

namespace zeko::platform {

class FrameMailbox {
public:
    struct Frame {
        int width = 0;
        int height = 0;
        std::int64_t number = -1;     // frame index from the buffer's time stamp; -1 when unknown
        bool opaque = true;           // false once keyed
        Rect part{0, 0, 1, 1};        // what it holds of the source's picture, fractions from the top left (a camera's crop)
        std::vector<std::uint8_t> rgba;
    };

    // Streaming thread: an empty frame whose buffer may be reused (its capacity kept).
    Frame TakeSpare();
    // Streaming thread: offers the frame; one not yet collected is dropped for it.
    void Post(Frame frame);

    // Main thread: moves the newest frame's pixels into `texture` (bumping its version) and keeps
    // the old ones for reuse. Returns the rest of the frame, or nothing when no new one came.
    std::optional<Frame> Collect(Texture& texture);
    // Frames dropped because a newer one came before the main thread collected them.
    std::uint64_t dropped() const;

private:
    mutable std::mutex m_mutex;
    Frame m_pending;
    bool m_hasPending = false;
    std::vector<std::uint8_t> m_spare;
    std::uint64_t m_dropped = 0;
};

} // namespace zeko::platform
