/*
 * Measures real time between frames and sleeps out the rest of each frame period, counted from the
 * frame's start.
 */
#include "engine/clock.h"

#include <algorithm>
#include <thread>

namespace zeko {

RealClock::RealClock() : m_frameStart(std::chrono::steady_clock::now()) {}

float RealClock::NextFrameDelta() {
    const auto now = std::chrono::steady_clock::now();
    const float delta = std::chrono::duration<float>(now - m_frameStart).count();
    m_frameStart = now;
    // A two-second stall is reported as 1/3 s.
    return std::clamp(delta, 0.0f, kMaxDelta);
}

std::optional<Clock::TimePoint> RealClock::FrameEnd(int targetFrameRate) const {
    const int rate = targetFrameRate > 0 ? targetFrameRate : 60;
    return m_frameStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(1.0 / rate));
}

void RealClock::WaitForFrameEnd(int targetFrameRate) {
    // FrameEnd has a value on both rate paths here, so it can be dereferenced; a time already past
    // returns without sleeping.
    std::this_thread::sleep_until(*FrameEnd(targetFrameRate));
}

} // namespace zeko
