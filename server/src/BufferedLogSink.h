#pragma once
// The server's log sink: lines gather in memory and go out in one write when the buffer fills,
// a warning or error comes, a quarter second passes or the server stops, instead of one write
// (under one lock shared by every worker) for every request line. Every message is made safe for
// a terminal first (LogSafe): what a client sends cannot forge log lines.
#include <spdlog/sinks/base_sink.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace zeko::server {

class BufferedLogSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    // Writes to fd (not owned), at the latest interval after a line was logged.
    BufferedLogSink(int fd, std::chrono::milliseconds interval);
    // Writes what is left.
    ~BufferedLogSink() override;
    BufferedLogSink(const BufferedLogSink&) = delete;
    BufferedLogSink& operator=(const BufferedLogSink&) = delete;

    // For the executable: on SIGSEGV, SIGBUS, SIGILL, SIGFPE or SIGABRT every sink writes what it
    // holds before the process dies, so the lines before a crash are not lost with it.
    static void WriteOutOnFatalSignals();

protected:
    void sink_it_(const spdlog::details::log_msg& message) override;
    void flush_() override;

private:
    void WriteOut();

    int m_fd;
    std::string m_buffer;
    std::mutex m_stopMutex;
    std::condition_variable m_stopSignal;
    bool m_stopping = false;
    std::thread m_flusher;
};

} // namespace zeko::server
