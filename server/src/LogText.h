#pragma once
// Text from outside (request paths, methods, file names in loader messages) made safe for a log
// line and a terminal: control bytes, bytes that are not UTF-8, the C1 controls and the backslash
// itself become \xNN escapes, so no value can end a line, forge another or send an escape
// sequence to the terminal that shows the log.
#include <string>
#include <string_view>

namespace zeko::server {

std::string LogSafe(std::string_view text);

} // namespace zeko::server
