#pragma once
// The command line of zeko-guide: every flag of the driver and the settings.
#include <filesystem>
#include <optional>
#include <string>

#include "app/settings.h"

namespace zeko::app {

enum class UntilCondition { Ready, Idle, Quit };

struct ScreenSize {
    int width = 1080;
    int height = 1920;
};

struct RunOptions {
    bool headless = false;
    std::optional<std::filesystem::path> settingsFile;
    SettingsLayer flags;                          // settings given as flags
    std::optional<ScreenSize> screen;
    bool simulatedClock = false;
    std::optional<UntilCondition> until;
    std::optional<double> maxSeconds;             // wall clock
    std::optional<std::filesystem::path> script;
    std::optional<std::filesystem::path> screenshot;
    std::optional<std::filesystem::path> dump;
    bool demo = false;
    std::optional<std::filesystem::path> demoScreenshots;
};

// What parsing decided: run with these options, or exit at once with this code (after --help,
// --version or a bad flag, whose text went to out or err).
struct CommandLine {
    std::optional<RunOptions> options;
    int exitCode = 0;
};

CommandLine ParseCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

// "1080x1920" → 1080 × 1920; both sides 16..16384 pixels.
std::optional<ScreenSize> ParseScreenSize(const std::string& text);

} // namespace zeko::app
