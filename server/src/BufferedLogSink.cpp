#include "BufferedLogSink.h"

#include <unistd.h>

#include <cerrno>

namespace zeko::server {

namespace {

constexpr size_t kBufferLimit = 64 * 1024;

} // namespace

BufferedLogSink::BufferedLogSink(int fd, std::chrono::milliseconds interval) : m_fd(fd) {
    m_buffer.reserve(kBufferLimit);
    m_flusher = std::thread([this, interval] {
        std::unique_lock lock(m_stopMutex);
        while (!m_stopSignal.wait_for(lock, interval, [this] { return m_stopping; })) flush();
    });
}

BufferedLogSink::~BufferedLogSink() {
    {
        std::lock_guard lock(m_stopMutex);
        m_stopping = true;
    }
    m_stopSignal.notify_all();
    m_flusher.join();
    flush();
}

void BufferedLogSink::sink_it_(const spdlog::details::log_msg& message) {
    spdlog::memory_buf_t line;
    formatter_->format(message, line);
    m_buffer.append(line.data(), line.size());
    if (message.level >= spdlog::level::warn || m_buffer.size() >= kBufferLimit) WriteOut();
}

void BufferedLogSink::flush_() { WriteOut(); }

void BufferedLogSink::WriteOut() {
    size_t done = 0;
    while (done < m_buffer.size()) {
        const ssize_t n = ::write(m_fd, m_buffer.data() + done, m_buffer.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A log that cannot be written (a closed stderr) is dropped rather than holding requests up.
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    m_buffer.clear();
}

} // namespace zeko::server
