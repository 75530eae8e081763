#pragma once
// Paces a scene's frames on its clock, and lets the transfers have the time a real-clock frame
// would otherwise sleep away. Downloads that run one after the other would each wait out the
// frame's sleep, and a large one would stall on its full socket meanwhile; instead the tasks'
// resume passes for finished transfers run until shortly before the frame's period ends (so a
// finished download's task starts the next request at once, in its place in the frame's order),
// and what is left of the period is spent moving transfers along on their sockets.
//
//   FramePacer pacer(clock, scene.tasks(), &http);
//   for (;;) {
//       http.Pump();
//       scene.Frame(pacer.BeginFrame(scene.application().targetFrameRate));
//       Render(scene);
//       pacer.EndFrame(scene.application().targetFrameRate);
//   }
#include <chrono>

#include "engine/clock.h"
#include "engine/http.h"
#include "engine/task_scheduler.h"

namespace zeko {

class FramePacer {
public:
    using Duration = std::chrono::steady_clock::duration;
    // Kept free at the end of a frame beyond what its rest (layout, destroys, drawing) took lately.
    static constexpr Duration kMargin = std::chrono::microseconds(500);

    // Wires the scheduler's transfer pump to `http` (may be null: nothing to pump).
    FramePacer(Clock& clock, TaskScheduler& tasks, HttpClient* http);
    FramePacer(const FramePacer&) = delete;
    FramePacer& operator=(const FramePacer&) = delete;

    // Begins a frame and returns its delta time. With a pacing clock the frame's transfer passes
    // may run until its period's end less the reserve.
    float BeginFrame(int targetFrameRate);
    // Ends the frame: waits out the rest of its period, pumping transfers in flight meanwhile
    // (their tasks resume in the next frame, in order).
    void EndFrame(int targetFrameRate);

    // The part of a paced frame that its transfer passes leave to the rest of the frame.
    Duration reserve() const { return kMargin + m_tail; }

private:
    Clock& m_clock;
    TaskScheduler& m_tasks;
    HttpClient* m_http;
    Clock::TimePoint m_frameBegan;
    Duration m_tail{};  // the rest of the frame after the passes, a slowly falling maximum
};

} // namespace zeko
