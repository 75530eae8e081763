#pragma once
// The driver's script: one step per line, parsed whole before anything runs.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/result.h"
#include "engine/screen.h"

namespace zeko::app {

struct ScriptStep {
    enum class Kind { Tap, Drag, Type, Wait, Frames, Settle, Orientation, Screenshot, Dump, Quit, Show };
    Kind kind = Kind::Quit;
    int line = 0;                 // 1-based, for messages
    std::string source;           // the line as written
    std::string name;             // tap, drag, type, show: element name or dump path
    Vec2 delta;                   // drag: layout units, +y up
    std::string text;             // type: the rest of the line
    float seconds = 0;            // wait
    int frames = 0;               // frames
    DeviceOrientation orientation = DeviceOrientation::Portrait;
    std::filesystem::path path;   // screenshot, dump
};

// Blank lines and lines starting with '#' are skipped. Errors name the line.
Result<std::vector<ScriptStep>> ParseScript(std::string_view text, const std::string& sourceName);
Result<std::vector<ScriptStep>> ReadScript(const std::filesystem::path& file);

} // namespace zeko::app
