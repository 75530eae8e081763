#pragma once
// zeko-guide from its command line to its exit code: settings, platform, scene, driver, and the
// screenshot and dump of the stop point.

namespace zeko::app {

// 0 on success; 2 for a bad command line, settings file, setting or script file; 1 when the app
// cannot start, a script step fails, --max-seconds ends the run or an output cannot be written.
int RunApp(int argc, const char* const* argv);

} // namespace zeko::app
