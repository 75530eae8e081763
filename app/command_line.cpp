/*
 * Parses argv with CLI11 into RunOptions, or into an exit code when there is nothing to run.
 * Option values land in plain locals first, and those that were given are then copied to the
 * optional fields. An absent option therefore stays empty, which lets a lower settings layer or a
 * default apply. Help and version text goes to `out`, complaints go to `err`.
 */
#include "app/command_line.h"

#include <charconv>
#include <ostream>

#include <CLI/CLI.hpp>

namespace zeko::app {

namespace {
// Equal to kExitBadInput in app_runner.cpp, so a bad flag and a bad settings file end with the
// same code.
constexpr int kBadCommandLine = 2;
}

// Splits at the first 'x' and needs a complete number on both sides. "1080x1920" splits at index 4
// into 1080 and 1920; "1080x19x20" fails because the height part "19x20" is not read to its end.
std::optional<ScreenSize> ParseScreenSize(const std::string& text) {
    auto x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    auto number = [](std::string_view s) -> std::optional<int> {
        int v = 0;
        // from_chars skips no leading blanks and stops at the first character that is not a digit,
        // so comparing `end` refuses trailing text. An empty side or a number too large for int
        // sets `ec`, and a negative number falls below the lower limit of 16.
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        if (ec != std::errc() || end != s.data() + s.size() || v < 16 || v > 16384) return std::nullopt;
        return v;
    };
    auto w = number(std::string_view(text).substr(0, x));
    auto h = number(std::string_view(text).substr(x + 1));
    if (!w || !h) return std::nullopt;
    return ScreenSize{*w, *h};
}

CommandLine ParseCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    CLI::App cli{"Zeko Guide: a guide app for exhibitions, rooms and places.", "zeko-guide"};
    cli.set_version_flag("--version", ZEKO_APP_VERSION, "Print the application's version string and exit");

    RunOptions o;
    // A reference into `o`, so the flags filled in below are part of the options returned at the
    // end.
    SettingsLayer& f = o.flags;
    f.origin = "the command line";
    // CLI11 keeps references to these variables and writes to them during parse(), so they have to
    // live until parsing is done.
    std::string settingsFile, dataDir, cacheDir, screen, until, script, screenshot, dump, demoScreenshots;
    std::string scheme, host, group, user, room, pathToken, caFile, camera;
    double maxSeconds = 0;

    // Plain switches bind straight to their bool, since for them "not given" and false mean the
    // same.
    cli.add_flag("--headless", o.headless, "Run without a window; screenshots are drawn offscreen");
    auto* optSettings = cli.add_option("--settings", settingsFile, "TOML settings file (keys scheme, host, group, user, room, content_source, path_token, ca_file, camera)");
    auto* optData = cli.add_option("--data-dir", dataDir, "Persistent data folder (default $XDG_DATA_HOME/zeko-guide)");
    auto* optCache = cli.add_option("--cache-dir", cacheDir, "Temporary cache folder (default $XDG_CACHE_HOME/zeko-guide)");
    auto* optScheme = cli.add_option("--scheme", scheme, "Scheme prefix of the server addresses: https:// or http://");
    auto* optHost = cli.add_option("--host", host, "Content server host, with an optional :port");
    auto* optGroup = cli.add_option("--group", group, "Group id");
    auto* optUser = cli.add_option("--user", user, "Account of the room shown in single-room operation");
    auto* optRoom = cli.add_option("--room", room, "Room shown in single-room operation");
    auto* optToken = cli.add_option("--path-token", pathToken, "Name of the server's file folder");
    auto* optCa = cli.add_option("--ca-file", caFile, "Extra CA certificates (PEM) for HTTPS");
    auto* optCamera = cli.add_option("--camera", camera, "The scan view's camera: auto (the first one), none, /dev/videoN, film:PATH or pictures:FOLDER");
    auto* optScreen = cli.add_option("--screen", screen, "Screen size in pixels, WxH (headless default 1080x1920)");
    cli.add_flag("--simulated-clock", o.simulatedClock, "Fixed 1/60 s frames without sleeping");
    auto* optUntil = cli.add_option("--until", until, "When to stop (or start the script): ready, idle or quit")
                         ->check(CLI::IsMember({"ready", "idle", "quit"}));
    // Zero and negative bounds are refused while parsing, so the deadline computed from this value
    // lies in the future.
    auto* optMax = cli.add_option("--max-seconds", maxSeconds, "Wall-clock bound of a driven run in seconds (default 60)")
                       ->check(CLI::PositiveNumber);
    auto* optScript = cli.add_option("--script", script, "Script of steps to run once --until is reached");
    auto* optShot = cli.add_option("--screenshot", screenshot, "Write a PNG of the stop point");
    auto* optDump = cli.add_option("--dump", dump, "Write a JSON dump of the stop point");
    cli.add_flag("--demo", o.demo, "Run on the built-in demo content");
    auto* optDemoShots = cli.add_option("--demo-screenshots", demoScreenshots, "Write screenshots of the screens reached into this folder");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 also reports --help and --version by throwing, with exit code 0, and cli.exit
        // prints their text. Real errors carry CLI11's own codes, which are replaced by this
        // program's code 2.
        if (e.get_exit_code() == 0) return {std::nullopt, cli.exit(e, out, err)};
        err << "zeko-guide: " << e.what() << " (see --help)\n";
        return {std::nullopt, kBadCommandLine};
    }

    // count() says how often the option was given; at 0 the target stays unset, whatever the local
    // variable holds.
    auto set = [](CLI::Option* opt, const std::string& v, auto& target) {
        if (opt->count()) target = v;
    };
    set(optScheme, scheme, f.scheme);
    set(optHost, host, f.host);
    set(optGroup, group, f.group);
    set(optUser, user, f.user);
    set(optRoom, room, f.room);
    set(optToken, pathToken, f.pathToken);
    set(optCa, caFile, f.caFile);
    set(optCamera, camera, f.camera);
    if (optData->count()) f.dataDir = dataDir;
    if (optCache->count()) f.cacheDir = cacheDir;
    if (optSettings->count()) o.settingsFile = settingsFile;
    if (optScript->count()) o.script = script;
    if (optShot->count()) o.screenshot = screenshot;
    if (optDump->count()) o.dump = dump;
    if (optDemoShots->count()) o.demoScreenshots = demoScreenshots;
    if (optMax->count()) o.maxSeconds = maxSeconds;
    // The IsMember check has already refused other words, so the last branch can take the value
    // for "quit" without testing it.
    if (optUntil->count())
        o.until = until == "ready" ? UntilCondition::Ready : until == "idle" ? UntilCondition::Idle : UntilCondition::Quit;
    // A failed parse leaves o.screen empty, which is also how an absent --screen looks, so it has
    // to be caught here. "10x1920", for instance, is refused because 10 is below 16.
    if (optScreen->count()) {
        o.screen = ParseScreenSize(screen);
        if (!o.screen) {
            err << "zeko-guide: --screen: expected WxH in pixels (16 to 16384 each), got '" << screen << "'\n";
            return {std::nullopt, kBadCommandLine};
        }
    }
    return {o, 0};
}

} // namespace zeko::app
