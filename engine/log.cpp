/*
 * Sends each line to the console, if switched on, and to the registered sinks. Log and LogError
 * both go through Write, which copies the switch and the sinks under the registry's mutex and
 * releases it before printing and calling them. Registry and console are built on first use, so
 * other static initialisers may log too.
 */
#include "engine/log.h"

#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace zeko {

namespace {

// Plain lines go to standard output, errors to standard error, each as its bare text.
struct Console {
    // Both loggers use _mt sinks, which lock for themselves, so Write can print without the
    // registry's mutex.
    std::shared_ptr<spdlog::logger> plain;
    std::shared_ptr<spdlog::logger> error;
    Console()
        : plain(std::make_shared<spdlog::logger>("zeko", std::make_shared<spdlog::sinks::stdout_sink_mt>())),
          error(std::make_shared<spdlog::logger>("zeko-error", std::make_shared<spdlog::sinks::stderr_sink_mt>())) {
        for (auto* logger : {plain.get(), error.get()}) {
            logger->set_pattern("%v");
            logger->set_level(spdlog::level::info);
            // Write logs at info level, so each line is flushed at once.
            logger->flush_on(spdlog::level::info);
        }
    }
};

struct Registry {
    std::mutex mutex;
    // Ordered by id, so sinks are called in the order they were added.
    std::map<int, LogSink> sinks;
    int next = 0;
    bool console = true;
};

Registry& Sinks() {
    static Registry registry;
    return registry;
}

Console& Out() {
    static Console console;
    return console;
}

void Write(LogLevel level, std::string_view line) {
    Registry& r = Sinks();
    std::vector<LogSink> sinks;
    bool console;
    {
        std::lock_guard lock(r.mutex);
        console = r.console;
        sinks.reserve(r.sinks.size());
        // Copies the sink: one removed meanwhile by another thread may still receive this line.
        for (auto& [id, sink] : r.sinks) sinks.push_back(sink);
    }
    if (console) {
        auto& logger = level == LogLevel::Error ? Out().error : Out().plain;
        // The line is passed as an argument, so braces in it are not read as a format. Errors use
        // info too; the stream sets them apart.
        logger->info("{}", line);
    }
    // Outside the lock, so that a sink may log or remove itself.
    for (auto& sink : sinks) sink(level, line);
}

} // namespace

void Log(std::string_view line) { Write(LogLevel::Plain, line); }
void LogError(std::string_view line) { Write(LogLevel::Error, line); }

int AddLogSink(LogSink sink) {
    Registry& r = Sinks();
    std::lock_guard lock(r.mutex);
    // Ids start at 1 and are not reused after removal.
    r.sinks[++r.next] = std::move(sink);
    return r.next;
}

void RemoveLogSink(int id) {
    Registry& r = Sinks();
    std::lock_guard lock(r.mutex);
    // An unknown id is ignored.
    r.sinks.erase(id);
}

void SetConsoleLog(bool on) {
    Registry& r = Sinks();
    std::lock_guard lock(r.mutex);
    r.console = on;
}

} // namespace zeko
