/*
 * Runs one file-system flush on a worker thread and hands its result and duration to a polling
 * caller. Start clears the old outcome and raises m_running; the worker stores the new outcome and
 * then lowers the flag, which is why Take gives nothing while a flush runs.
 */
#include "sync/store_flush.h"

#include <cassert>
#include <system_error>
#include <utility>

#include "common/local_files.h"

namespace zeko {

StoreFlush::StoreFlush() : m_flush(SyncFileSystemOf) {}

StoreFlush::~StoreFlush() {
    if (m_thread.joinable()) m_thread.join();
}

void StoreFlush::Start(std::string path) {
    assert(Finished());
    // A flush that has ended still leaves its thread joinable, and assigning to a joinable
    // std::thread terminates the program.
    if (m_thread.joinable()) m_thread.join();
    m_outcome.reset();
    m_running.store(true, std::memory_order_release);
    auto run = [this, path = std::move(path)] {
        const auto start = std::chrono::steady_clock::now();
        Result<void> result = m_flush(path);
        m_outcome = Outcome{std::move(result), std::chrono::duration_cast<std::chrono::milliseconds>(
                                                   std::chrono::steady_clock::now() - start)};
        m_running.store(false, std::memory_order_release);
    };
    try {
        m_thread = std::thread(run);
    } catch (const std::system_error&) {
        // No thread to be had: the flush runs here, as it did before it had one.
        run();
    }
}

void StoreFlush::Wait() {
    if (m_thread.joinable()) m_thread.join();
}

std::optional<StoreFlush::Outcome> StoreFlush::Take() {
    if (!Finished()) return std::nullopt;
    return std::exchange(m_outcome, std::nullopt);
}

} // namespace zeko
