#pragma once
// The application's log: plain and error lines, nothing more structured.
#include <functional>
#include <string>
#include <string_view>

namespace zeko {

enum class LogLevel { Plain, Error };

void Log(std::string_view line);
void LogError(std::string_view line);

// Extra receivers of every line (tests capture, the driver mirrors to a file). The returned id
// removes the sink again.
using LogSink = std::function<void(LogLevel, std::string_view)>;
int AddLogSink(LogSink sink);
void RemoveLogSink(int id);
// Whether lines also go to standard output and standard error (on by default).
void SetConsoleLog(bool on);

} // namespace zeko
