/*
 * Each started task is an entry in m_entries that holds its coroutine frame until the task
 * finishes or is stopped. Run resumes the coroutine with t_current pointing at the entry; a
 * co_await inside reaches WaitCondition::await_suspend, which uses t_current to store the leaf and
 * the wait through Suspend. BeginFrame has to set frame and time before ResumeFrame, whose passes
 * compare the stored waits with them and call Run again. Destroy frees the frame but only marks
 * the entry, and Compact erases marked entries once no pass is walking the list.
 */
#include "engine/task_scheduler.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <string>
#include <utility>

#include "engine/behaviour.h"
#include "engine/element.h"
#include "engine/log.h"

namespace zeko {

// Entries live behind unique_ptr, so the references held by Run and t_current stay valid when a
// nested Start grows the vector.
struct TaskScheduler::Entry {
    std::uint64_t id = 0;
    const Behaviour* owner = nullptr;
    std::coroutine_handle<> root;
    std::exception_ptr* rootException = nullptr;  // inside the root's promise
    std::coroutine_handle<> leaf;                 // the innermost suspended coroutine of the chain
    std::function<bool()> ready;
    double deadline = 0;
    bool timed = false;
    bool transfer = false;
    std::uint64_t suspendedFrame = 0;
    std::shared_ptr<int> alive;
    bool running = false;        // its code is on the stack right now
    bool stopRequested = false;
    bool finished = false;       // destroyed, waiting to leave the list
};

namespace {

struct Current {
    TaskScheduler* scheduler = nullptr;
    void* entry = nullptr;
};
// The task whose code runs on this thread; waits register with it.
thread_local Current t_current;

std::string OwnerName(const Behaviour* owner) {
    return owner ? owner->element().Path() : std::string("(no owner)");
}

std::string Describe(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

} // namespace

bool WaitCondition::await_suspend(std::coroutine_handle<> h) {
    if (!t_current.scheduler) {
        LogError("A wait outside a started task cannot suspend; it continues at once");
        return false;
    }
    t_current.scheduler->Suspend(*static_cast<TaskScheduler::Entry*>(t_current.entry), h, *this);
    return true;
}

WaitCondition WaitForSeconds(float seconds) {
    WaitCondition wait;
    // A negative value becomes 0, and so does NaN, because its comparison fails and std::max then
    // returns the first argument.
    wait.seconds = std::max(0.0f, seconds);
    return wait;
}

// With a wait of 0 the deadline equals the current m_time, so it is the suspendedFrame check in
// ResumePass that puts the resume off to a later frame.
WaitCondition NextFrame() { return WaitForSeconds(0); }

WaitCondition WaitUntil(std::function<bool()> pred) {
    WaitCondition wait;
    wait.ready = std::move(pred);
    return wait;
}

bool TaskHandle::running() const { return !m_alive.expired(); }

TaskScheduler::TaskScheduler() = default;
TaskScheduler::~TaskScheduler() { StopAll(); }

TaskHandle TaskScheduler::Start(Task<> task, const Behaviour* owner) {
    // From here on the scheduler owns the frame, and Destroy is where it is freed.
    auto handle = task.Release();
    if (!handle) return {};
    auto entry = std::make_unique<Entry>();
    entry->id = ++m_nextId;
    entry->owner = owner;
    entry->root = handle;
    entry->rootException = &handle.promise().exception;
    entry->alive = std::make_shared<int>(0);
    Entry& e = *entry;
    m_entries.push_back(std::move(entry));
    Run(e, handle);
    TaskHandle out;
    if (!e.finished && !e.stopRequested) {
        out.m_alive = e.alive;
        out.m_id = e.id;
    }
    return out;
}

void TaskScheduler::Suspend(Entry& entry, std::coroutine_handle<> leaf, WaitCondition& wait) {
    entry.leaf = leaf;
    entry.timed = wait.seconds.has_value();
    entry.deadline = entry.timed ? m_time + double(*wait.seconds) : 0;
    entry.ready = entry.timed ? nullptr : std::move(wait.ready);
    entry.transfer = wait.transfer;
    entry.suspendedFrame = m_frame;
}

void TaskScheduler::Run(Entry& entry, std::coroutine_handle<> handle) {
    // Start may be called from inside a running task. Without restoring this value, the outer
    // task's next wait would register with the inner entry.
    const Current previous = t_current;
    t_current = {this, &entry};
    entry.running = true;
    // Passes skip an entry without a leaf; Suspend sets a new one if the code waits again.
    entry.leaf = {};
    handle.resume();
    entry.running = false;
    t_current = previous;
    // The root is asked because the resumed handle may be a nested coroutine, whose end does not
    // end the task.
    if (entry.root.done()) {
        // This has to come before Destroy, since rootException points into the frame that Destroy
        // frees.
        if (*entry.rootException) LogError("Task of " + OwnerName(entry.owner) + " failed: " + Describe(*entry.rootException));
        Destroy(entry);
    } else if (entry.stopRequested) {
        // Stopped from inside itself: now that it has suspended, its frame can go.
        Destroy(entry);
    }
}

void TaskScheduler::Stop(TaskHandle& handle) {
    if (handle.running()) {
        for (auto& e : m_entries)
            if (e->id == handle.m_id && !e->finished) {
                StopEntry(*e);
                // Leave the loop at once: destructors run by StopEntry may start tasks, and a
                // growing vector would invalidate the iterator.
                break;
            }
    }
    handle.m_alive.reset();
}

void TaskScheduler::StopOwner(const Behaviour* owner) {
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i]->owner == owner && !m_entries[i]->finished) StopEntry(*m_entries[i]);
}

void TaskScheduler::StopAll() {
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (!m_entries[i]->finished) StopEntry(*m_entries[i]);
    Compact();
}

// Handles read as not running from here on, even when the task is still on the stack and its frame
// has to wait until Run gets control back.
void TaskScheduler::StopEntry(Entry& entry) {
    entry.alive.reset();
    if (entry.running) entry.stopRequested = true;
    else Destroy(entry);
}

void TaskScheduler::Destroy(Entry& entry) {
    if (entry.finished) return;
    entry.finished = true;
    entry.alive.reset();
    // Destroying the frame runs destructors of the task's locals, which may call back in here;
    // the entry is already marked, and the list is only compacted outside passes.
    auto root = std::exchange(entry.root, {});
    entry.leaf = {};
    entry.ready = nullptr;
    root.destroy();
}

void TaskScheduler::BeginFrame(std::uint64_t frame, double time) {
    m_frame = frame;
    m_time = time;
}

// A predicate that throws ends the task here; the coroutine does not see the exception. With
// neither a deadline nor a predicate, the wait holds at its first check.
bool TaskScheduler::IsReady(Entry& entry) {
    if (entry.timed) return m_time >= entry.deadline;
    if (!entry.ready) return true;
    try {
        return entry.ready();
    } catch (...) {
        LogError("Task of " + OwnerName(entry.owner) + " failed in its wait: " + Describe(std::current_exception()));
        Destroy(entry);
        return false;
    }
}

bool TaskScheduler::ResumePass(bool transfersOnly) {
    bool resumed = false;
    // By index: tasks started during the pass are appended and wait for a later frame.
    for (size_t i = 0; i < m_entries.size(); ++i) {
        Entry& e = *m_entries[i];
        if (e.finished || e.running || !e.leaf) continue;
        // A frame pass skips waits begun in the same frame: one made in frame 7 is first checked
        // in frame 8. Transfer passes ignore the frame number, so a task can get through several
        // transfers in one frame.
        if (transfersOnly ? !e.transfer : e.suspendedFrame >= m_frame) continue;
        if (!IsReady(e)) continue;
        Run(e, e.leaf);
        resumed = true;
    }
    return resumed;
}

void TaskScheduler::ResumeFrame() {
    // Keeps Compact from erasing entries while a pass walks the list by index, for example when a
    // task calls StopAll.
    ++m_passDepth;
    ResumePass(false);
    // Taken out even when there is no pump, so that a deadline does not carry over to a later
    // frame.
    const auto deadline = std::exchange(m_deadline, std::nullopt);
    if (m_pump) {
        using Clock = std::chrono::steady_clock;
        auto now = Clock::now();
        const auto end = deadline ? *deadline
                                  : now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(m_budgetSeconds));
        while (now < end && HasTransferWaits()) {
            if (!m_pump(end - now)) break;
            ResumePass(true);
            now = Clock::now();
        }
    }
    --m_passDepth;
    Compact();
    m_resumeEnded = std::chrono::steady_clock::now();
}

void TaskScheduler::Compact() {
    if (m_passDepth > 0) return;
    std::erase_if(m_entries, [](const std::unique_ptr<Entry>& e) { return e->finished && !e->running; });
}

int TaskScheduler::Count() const {
    // A task that has asked to stop itself no longer counts, though its frame exists until it next
    // suspends.
    return int(std::count_if(m_entries.begin(), m_entries.end(), [](const auto& e) { return !e->finished && !e->stopRequested; }));
}

int TaskScheduler::CountOwnedBy(const Behaviour* owner) const {
    return int(std::count_if(m_entries.begin(), m_entries.end(),
                             [owner](const auto& e) { return !e->finished && !e->stopRequested && e->owner == owner; }));
}

bool TaskScheduler::HasTimedWaits() const {
    return std::any_of(m_entries.begin(), m_entries.end(), [](const auto& e) { return !e->finished && e->leaf && e->timed; });
}

bool TaskScheduler::HasTransferWaits() const {
    return std::any_of(m_entries.begin(), m_entries.end(), [](const auto& e) { return !e->finished && e->leaf && e->transfer; });
}

} // namespace zeko
