/*
 * Passes frames between two threads through one slot under a mutex; Post and Collect both save the
 * larger discarded buffer in m_spare, which TakeSpare gives back to the producer.
 */
#include "platform/media/frame_mailbox.h"

#include <utility>

namespace zeko::platform {

FrameMailbox::Frame FrameMailbox::TakeSpare() {
    Frame frame;
    std::lock_guard lock(m_mutex);
    frame.rgba = std::move(m_spare);
    m_spare = {};
    return frame;
}

void FrameMailbox::Post(Frame frame) {
    std::lock_guard lock(m_mutex);
    if (m_hasPending) {
        ++m_dropped;
        if (m_spare.capacity() < m_pending.rgba.capacity()) m_spare = std::move(m_pending.rgba);
    }
    m_pending = std::move(frame);
    m_hasPending = true;
}

std::optional<FrameMailbox::Frame> FrameMailbox::Collect(Texture& texture) {
    std::lock_guard lock(m_mutex);
    if (!m_hasPending) return std::nullopt;
    texture.width = m_pending.width;
    texture.height = m_pending.height;
    texture.order = Texture::Order::Bgra;
    texture.opaque = m_pending.opaque;
    std::swap(texture.rgba, m_pending.rgba);
    ++texture.version;
    // After the swap m_pending holds the texture's previous pixels, whose buffer is kept if it is
    // larger than the spare.
    if (m_spare.capacity() < m_pending.rgba.capacity()) m_spare = std::move(m_pending.rgba);
    Frame collected = std::move(m_pending);
    // The pixels have gone to the texture, so the caller gets just the metadata.
    collected.rgba = {};
    m_pending = {};
    m_hasPending = false;
    return collected;
}

std::uint64_t FrameMailbox::dropped() const {
    std::lock_guard lock(m_mutex);
    return m_dropped;
}

} // namespace zeko::platform
