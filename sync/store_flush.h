#pragma once
// The store's one flush of a run (syncfs), on a thread of its own: on a busy disk it takes up to
// half a second and more, and the download panel has to keep drawing meanwhile. The main thread
// starts it and polls Finished() once a frame; what the flush makes durable is marked complete
// only after that.
#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "engine/result.h"

namespace zeko {

class StoreFlush {
public:
    // Flushes the file system `path` lies on; SyncFileSystemOf unless a test gives a slow or failing one.
    using Flush = std::function<Result<void>(const std::string& path)>;
    struct Outcome {
        Result<void> result;
        std::chrono::milliseconds took{0};
    };

    StoreFlush();
    // Waits for a flush under way: the thread must not outlive the store's owner.
    ~StoreFlush();
    StoreFlush(const StoreFlush&) = delete;
    StoreFlush& operator=(const StoreFlush&) = delete;

    void SetFlush(Flush flush) { m_flush = std::move(flush); }
    // Starts a flush of `path`'s file system. Only when Finished(): one flush at a time.
    void Start(std::string path);
    // No flush is under way (also when none was ever started).
    bool Finished() const { return !m_running.load(std::memory_order_acquire); }
    // Blocks until the flush under way has ended.
    void Wait();
    // The outcome of the flush that finished last, once.
    std::optional<Outcome> Take();

private:
    Flush m_flush;
    std::thread m_thread;
    std::atomic<bool> m_running{false};
    // Written by the flush's thread before it clears m_running, read on the main thread after.
    std::optional<Outcome> m_outcome;
};

} // namespace zeko
