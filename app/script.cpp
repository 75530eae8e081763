/*
 * Turns script text into a list of steps, or into one error for the first line it cannot accept.
 * ReadScript loads a file and passes its text to ParseScript, which cuts it into lines, takes the
 * first word as the keyword and lets that decide how the remainder is read. The small helpers work
 * on views that shrink from the front or the back. What a step keeps is copied into strings of its
 * own, because the line buffer is overwritten by the next line.
 */
#include "app/script.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace zeko::app {

namespace {

// The carriage return is stripped at the end only, which lets files with Windows line ends parse
// like the others.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Splits off the first word; rest keeps everything after the one blank that follows it.
std::string_view NextWord(std::string_view& rest) {
    rest = Trim(rest);
    auto end = rest.find_first_of(" \t");
    std::string_view word = rest.substr(0, end);
    // Without the npos case, end + 1 would wrap to 0 and rest would become the whole text again.
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return word;
}

// Cuts from the back, so what is left in front may itself contain blanks. A single word is
// returned whole and leaves rest empty.
std::string_view LastWord(std::string_view& rest) {
    rest = Trim(rest);
    auto start = rest.find_last_of(" \t");
    std::string_view word = start == std::string_view::npos ? rest : rest.substr(start + 1);
    rest = start == std::string_view::npos ? std::string_view() : Trim(rest.substr(0, start));
    return word;
}

bool ParseFloat(std::string_view s, float& out) {
    // std::from_chars takes a leading minus but no plus, so "+40" has to lose its sign first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The end check refuses trailing characters as in "12px"; isfinite refuses "inf" and "nan",
    // which from_chars reads as numbers.
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

} // namespace

Result<std::vector<ScriptStep>> ParseScript(std::string_view text, const std::string& sourceName) {
    std::vector<ScriptStep> steps;
    std::istringstream in{std::string(text)};
    std::string raw;
    int lineNumber = 0;
    while (std::getline(in, raw)) {
        ++lineNumber;
        std::string_view line = Trim(raw);
        if (line.empty() || line.front() == '#') continue;
        ScriptStep step;
        step.line = lineNumber;
        step.source = std::string(line);
        // Captures the step by reference, so it must be called before the step is moved into the
        // list.
        auto fail = [&](const std::string& why) {
            return Error{sourceName + ":" + std::to_string(lineNumber) + ": " + why + " in '" + step.source + "'"};
        };
        std::string_view rest = line;
        std::string_view word = NextWord(rest);
        rest = Trim(rest);
        using K = ScriptStep::Kind;
        if (word == "tap") {
            step.kind = K::Tap;
            // The whole remainder is the name, so element names with blanks work here.
            step.name = std::string(rest);
            if (step.name.empty()) return fail("tap needs an element name");
        } else if (word == "show") {
            step.kind = K::Show;
            step.name = std::string(rest);
            if (step.name.empty()) return fail("show needs an element name");
        } else if (word == "drag") {
            step.kind = K::Drag;
            // DY stands last and is taken first. "drag My Pad -400 100" gives dy "100", then dx
            // "-400", and leaves "My Pad" as the name.
            std::string_view dy = LastWord(rest), dx = LastWord(rest);
            step.name = std::string(rest);
            if (step.name.empty() || !ParseFloat(dx, step.delta.x) || !ParseFloat(dy, step.delta.y))
                return fail("expected 'drag NAME DX DY' with DX and DY in layout units");
        } else if (word == "type") {
            step.kind = K::Type;
            step.name = std::string(NextWord(rest));
            // Here the name is one word and the text is what follows, inner blanks included. An
            // empty text is accepted.
            step.text = std::string(rest);
            if (step.name.empty()) return fail("expected 'type NAME TEXT'");
        } else if (word == "wait") {
            step.kind = K::Wait;
            if (!ParseFloat(rest, step.seconds) || step.seconds < 0) return fail("expected 'wait SECONDS'");
        } else if (word == "frames") {
            step.kind = K::Frames;
            // Parses an int directly: a fraction, a plus sign or a number too large for int is
            // refused, while 0 passes.
            auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), step.frames);
            if (ec != std::errc() || end != rest.data() + rest.size() || step.frames < 0) return fail("expected 'frames N'");
        } else if (word == "settle" || word == "quit") {
            step.kind = word == "settle" ? K::Settle : K::Quit;
            if (!rest.empty()) return fail("'" + std::string(word) + "' takes nothing after it");
        } else if (word == "orientation") {
            step.kind = K::Orientation;
            if (rest == "portrait") step.orientation = DeviceOrientation::Portrait;
            else if (rest == "landscape-left") step.orientation = DeviceOrientation::LandscapeLeft;
            else if (rest == "landscape-right") step.orientation = DeviceOrientation::LandscapeRight;
            else return fail("expected 'orientation portrait|landscape-left|landscape-right'");
        } else if (word == "screenshot" || word == "dump") {
            step.kind = word == "screenshot" ? K::Screenshot : K::Dump;
            step.path = std::string(rest);
            if (step.path.empty()) return fail("expected '" + std::string(word) + " PATH'");
        } else {
            return fail("unknown step '" + std::string(word) +
                        "' (known: tap, drag, type, show, wait, frames, settle, orientation, screenshot, dump, quit)");
        }
        steps.push_back(std::move(step));
    }
    return steps;
}

Result<std::vector<ScriptStep>> ReadScript(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Error{"cannot read the script " + file.string()};
    std::ostringstream text;
    // For an empty file this inserts nothing and text stays empty, so the result is an empty step
    // list, not an error.
    text << in.rdbuf();
    return ParseScript(text.str(), file.string());
}

} // namespace zeko::app
