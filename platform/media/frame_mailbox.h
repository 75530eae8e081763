#pragma once
// The one-slot hand-over of decoded frames from GStreamer's streaming thread to the main thread.
// The newest frame wins: a frame posted before the last one was collected replaces it, so nothing
// queues up however slow the main thread is. Buffers are recycled, so steady playback allocates
// nothing; the main thread only swaps a vector.
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/texture.h"

namespace zeko::platform {

class FrameMailbox {
public:
    struct Frame {
        int width = 0;
        int height = 0;
        std::int64_t number = -1;     // frame index from the buffer's time stamp; -1 when unknown
        bool opaque = true;           // false once keyed
        std::vector<std::uint8_t> rgba;
    };

    // Streaming thread: an empty frame whose buffer may be reused (its capacity kept).
    Frame TakeSpare();
    // Streaming thread: offers the frame; one not yet collected is dropped for it.
    void Post(Frame frame);

    // Main thread: moves the newest frame into `texture` (bumping its version) and keeps the old
    // pixels for reuse. Returns whether there was a new frame, and its number in `number`.
    bool Collect(Texture& texture, std::int64_t& number);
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
