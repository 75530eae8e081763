#include "BufferedLogSink.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>

#include "LogText.h"

namespace zeko::server {

namespace {

constexpr size_t kBufferLimit = 64 * 1024;

// The sinks a fatal signal writes out. A signal handler may take no lock, so this is a fixed
// table of atomic slots.
std::array<std::atomic<BufferedLogSink*>, 32> g_sinks{};
std::array<struct sigaction, 32> g_previous{};
constexpr std::array kFatalSignals{SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

void WriteAll(int fd, const char* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        // A log that cannot be written (a closed stderr) is dropped rather than holding requests up.
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
}

} // namespace

BufferedLogSink::BufferedLogSink(int fd, std::chrono::milliseconds interval) : m_fd(fd) {
    m_buffer.reserve(kBufferLimit * 2);
    for (auto& slot : g_sinks) {
        BufferedLogSink* empty = nullptr;
        if (slot.compare_exchange_strong(empty, this)) break;
    }
    m_flusher = std::thread([this, interval] {
        std::unique_lock lock(m_stopMutex);
        while (!m_stopSignal.wait_for(lock, interval, [this] { return m_stopping; })) flush();
    });
}

BufferedLogSink::~BufferedLogSink() {
    for (auto& slot : g_sinks) {
        BufferedLogSink* self = this;
        if (slot.compare_exchange_strong(self, nullptr)) break;
    }
    {
        std::lock_guard lock(m_stopMutex);
        m_stopping = true;
    }
    m_stopSignal.notify_all();
    m_flusher.join();
    flush();
}

void BufferedLogSink::sink_it_(const spdlog::details::log_msg& message) {
    const std::string safe = LogSafe(std::string_view(message.payload.data(), message.payload.size()));
    spdlog::details::log_msg escaped(message);
    escaped.payload = spdlog::string_view_t(safe.data(), safe.size());
    spdlog::memory_buf_t line;
    formatter_->format(escaped, line);
    m_buffer.append(line.data(), line.size());
    if (message.level >= spdlog::level::warn || m_buffer.size() >= kBufferLimit) WriteOut();
}

void BufferedLogSink::flush_() { WriteOut(); }

void BufferedLogSink::WriteOut() {
    WriteAll(m_fd, m_buffer.data(), m_buffer.size());
    m_buffer.clear();
}

void BufferedLogSink::WriteOutOnFatalSignals() {
    struct sigaction action {};
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    action.sa_sigaction = [](int signal, siginfo_t* info, void*) {
        // Best effort, without the sink's lock (the crashing thread may hold it): the buffer's
        // capacity is reserved, so its bytes stay where they are while lines are appended.
        for (auto& slot : g_sinks) {
            if (BufferedLogSink* sink = slot.load()) WriteAll(sink->m_fd, sink->m_buffer.data(), sink->m_buffer.size());
        }
        for (size_t i = 0; i < kFatalSignals.size(); ++i) {
            if (kFatalSignals[i] == signal) sigaction(signal, &g_previous[i], nullptr);
        }
        // A fault repeats when the handler returns and then meets the previous handler (or the
        // default one); a signal sent by kill is sent again.
        if (info->si_code <= 0) raise(signal);
    };
    for (size_t i = 0; i < kFatalSignals.size(); ++i) sigaction(kFatalSignals[i], &action, &g_previous[i]);
}

} // namespace zeko::server
