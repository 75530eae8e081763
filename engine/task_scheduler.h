#pragma once
// Runs the scene's tasks: the root task of every StartTask, resumed in start order once per frame
// when its wait holds, plus extra passes for finished transfers within a time budget or until a
// deadline in the frame.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/task.h"

namespace zeko {

class Behaviour;

class TaskScheduler {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    // Moves transfers along before an extra pass (curl's multi pump). It may block on the sockets
    // for up to `maxWait` instead of returning at once; false when nothing is in flight that could
    // end a wait, which ends the passes.
    using TransferPump = std::function<bool(std::chrono::steady_clock::duration maxWait)>;

    TaskScheduler();
    ~TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    // Runs the body at once up to its first co_await; owner (may be null) names the task in the
    // log and lets StopOwner find it. The handle is empty when the body finished at once.
    TaskHandle Start(Task<> task, const Behaviour* owner);
    // A task that is running right now (stopping itself) ends when it next suspends.
    void Stop(TaskHandle& handle);
    void StopOwner(const Behaviour* owner);
    void StopAll();

    // Called by the scene: the frame number and app time that waits are measured against.
    void BeginFrame(std::uint64_t frame, double time);
    // Resumes every task whose wait holds, in start order (a wait that began in this frame is
    // checked from the next one on). Then, while tasks wait for transfers and the budget lasts:
    // pump, and resume the tasks whose transfers finished.
    void ResumeFrame();

    void SetTransferPump(TransferPump pump) { m_pump = std::move(pump); }
    // How long the extra passes of a frame may take, from the end of its first pass...
    void SetTransferBudget(double seconds) { m_budgetSeconds = seconds; }
    // ...or, for the next ResumeFrame only, until this moment: a paced frame gives the passes
    // what its period leaves (see FramePacer). A moment already past allows no extra pass.
    void SetTransferDeadline(TimePoint end) { m_deadline = end; }
    // When the last ResumeFrame returned.
    TimePoint resumeEnded() const { return m_resumeEnded; }

    int Count() const;
    int CountOwnedBy(const Behaviour* owner) const;
    // Waits that end with time (WaitForSeconds, NextFrame), and waits for transfers.
    bool HasTimedWaits() const;
    bool HasTransferWaits() const;

private:
    friend struct WaitCondition;
    struct Entry;

    void Run(Entry& entry, std::coroutine_handle<> handle);
    void StopEntry(Entry& entry);
    void Destroy(Entry& entry);
    bool IsReady(Entry& entry);
    bool ResumePass(bool transfersOnly);
    void Compact();
    void Suspend(Entry& entry, std::coroutine_handle<> leaf, WaitCondition& wait);

    std::vector<std::unique_ptr<Entry>> m_entries;  // in start order
    std::uint64_t m_nextId = 0;
    std::uint64_t m_frame = 0;
    double m_time = 0;
    int m_passDepth = 0;
    TransferPump m_pump;
    double m_budgetSeconds = 0.004;
    std::optional<TimePoint> m_deadline;
    TimePoint m_resumeEnded;
};

} // namespace zeko
