#include "engine/frame_pacer.h"

#include <algorithm>

namespace zeko {

namespace {

using std::chrono::milliseconds;
using SteadyClock = std::chrono::steady_clock;

// The client's waits count whole milliseconds; a shorter rest is spent on one non-blocking check.
milliseconds WholeMilliseconds(SteadyClock::duration d) {
    return std::max(milliseconds(0), std::chrono::duration_cast<milliseconds>(d));
}

} // namespace

FramePacer::FramePacer(Clock& clock, TaskScheduler& tasks, HttpClient* http)
    : m_clock(clock), m_tasks(tasks), m_http(http) {
    if (!m_http) return;
    m_tasks.SetTransferPump([http](SteadyClock::duration maxWait) {
        if (http->InFlight() == 0) return false;  // a wait on a cancelled transfer never ends
        http->WaitForActivity(WholeMilliseconds(maxWait));
        http->Pump();
        return true;
    });
}

float FramePacer::BeginFrame(int targetFrameRate) {
    const float delta = m_clock.NextFrameDelta();
    m_frameBegan = SteadyClock::now();
    if (const auto end = m_clock.FrameEnd(targetFrameRate)) {
        // At most half of the period goes to the rest, so a slow drawing still leaves the passes some.
        const auto period = *end - m_frameBegan;
        m_tasks.SetTransferDeadline(*end - std::min<Duration>(reserve(), period / 2));
    }
    return delta;
}

void FramePacer::EndFrame(int targetFrameRate) {
    const auto now = SteadyClock::now();
    if (m_tasks.resumeEnded() >= m_frameBegan) {
        // A falling maximum: one slow frame keeps the reserve up for a while, not forever.
        m_tail = std::max<Duration>(now - m_tasks.resumeEnded(), m_tail - m_tail / 16);
    }
    if (const auto end = m_clock.FrameEnd(targetFrameRate); end && m_http) {
        while (m_http->InFlight() > 0) {
            const auto left = *end - SteadyClock::now();
            if (left < milliseconds(1)) break;
            m_http->WaitForActivity(WholeMilliseconds(left));
            m_http->Pump();
        }
    }
    m_clock.WaitForFrameEnd(targetFrameRate);
}

} // namespace zeko
