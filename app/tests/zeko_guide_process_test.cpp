/*
 * Starts the zeko-guide binary as a child process and judges it from outside: by its exit code,
 * its two output streams, and the screenshots and JSON dumps it leaves behind. A typical test
 * composes arguments and perhaps a script, calls Run, checks the exit code and then searches the
 * dumped element tree and state. The expected exit codes are 0 for a completed run, 1 for one that
 * stopped short and 2 for refused arguments or settings. Files, store and cache live in one folder
 * per test, so several runs within a test share the same store.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/tests/process_run.h"
#include "zeko/server/ContentServer.h"

namespace zeko::app {
namespace {

using nlohmann::json;

// Runs the real zeko-guide binary headless in a folder of its own.
class AppProcess : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps two test runs on one machine (two checkouts, two CI jobs) apart.
        m_dir = std::filesystem::temp_directory_path() /
                ("zeko_guide_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                 std::to_string(::getpid()));
        // TearDown is skipped when a run is killed, and process ids are reused, so a leftover
        // folder could otherwise pass an old store to a test that expects an empty one.
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    // Puts the fixed arguments first and the caller's after them. Each call in a test uses the
    // same data and cache folders, so a second call finds what the first one stored. Tests that
    // need a window or another data folder call RunProcess themselves.
    testing::ProcessResult Run(std::vector<std::string> args) {
        std::vector<std::string> all{ZEKO_GUIDE_BINARY, "--headless", "--simulated-clock",
                                     "--data-dir", (m_dir / "data").string(), "--cache-dir", (m_dir / "cache").string()};
        all.insert(all.end(), args.begin(), args.end());
        return testing::RunProcess(all);
    }
    std::filesystem::path File(const std::string& name) const { return m_dir / name; }
    std::filesystem::path Write(const std::string& name, const std::string& text) const {
        std::ofstream(m_dir / name) << text;
        return m_dir / name;
    }
    // Parses without exceptions: a missing or broken file gives a discarded value, so callers test
    // is_discarded before they trust a lookup.
    static json ReadJson(const std::filesystem::path& file) {
        std::ifstream in(file);
        return json::parse(in, nullptr, false);
    }
    // Searches depth first, the element itself before its children, and returns the first match or
    // null. The pointer leads into the given JSON, which must outlive it. Each element visited
    // needs a "children" entry, because operator[] on a const object does not add a missing key.
    static const json* FindElement(const json& e, const std::string& name) {
        if (e.value("name", "") == name) return &e;
        for (const auto& c : e["children"])
            if (const json* found = FindElement(c, name)) return found;
        return nullptr;
    }
    // Moves on by one character after each hit, so overlapping hits count too: "aa" is found twice
    // in "aaa".
    static int CountOf(const std::string& text, const std::string& part) {
        int count = 0;
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
        return count;
    }
    std::filesystem::path m_dir;
};

// Without a reachable server (the default host is not in the DNS) the start ends on the offline
// panel over the hidden download layer.
TEST_F(AppProcess, HeadlessRunWritesTheStartScreenAndItsDump) {
    auto r = Run({"--until", "idle", "--max-seconds", "20", "--screenshot", File("start.png").string(), "--dump",
                  File("start.json").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;

    std::ifstream png(File("start.png"), std::ios::binary);
    // The zeroed buffer makes a missing or short file fail the comparison instead of comparing
    // stray bytes. The eight bytes are the fixed PNG signature.
    char signature[8] = {};
    png.read(signature, 8);
    EXPECT_EQ(std::string(signature, 8), std::string("\x89PNG\r\n\x1a\n", 8));

    json dump = ReadJson(File("start.json"));
    ASSERT_FALSE(dump.is_discarded());
    EXPECT_EQ(dump["screen"]["width"], 1080);
    EXPECT_EQ(dump["screen"]["height"], 1920);
    EXPECT_EQ(dump["screen"]["scaleFactor"], 0.75);
    EXPECT_EQ(dump["screen"]["orientation"], "portrait");
    EXPECT_TRUE(dump["state"].is_object());
    EXPECT_EQ(dump["elements"]["name"], "Root");

    struct Expect {
        const char* name;
        bool activeInHierarchy;
    };
    const Expect panels[] = {{"DownloadPanel", false},          {"IntroText", false},
                             {"IntroTextPresentFiles", false},  {"IntroCenterImage", false},
                             {"IntroFooterImage", false},        {"SafeImageAndroidDownload", false},
                             {"SafeImageIOSDownload", false},   {"DownloadPanelMultiApp", false},
                             {"PromptDownloadFilesPanel", false}, {"ButtonPromptDownloadFilesPanel", false},
                             {"ButtonPromptDownloadText", false}, {"ButtonPromptNoDownloadFilesPanel", false},
                             {"NoInternetPanel", true},         {"NoInternetText", true},
                             {"RetryInternetButton", true},     {"RetryInternetButtonText", true}};
    for (const Expect& p : panels) {
        const json* e = FindElement(dump["elements"], p.name);
        ASSERT_NE(e, nullptr) << p.name;
        EXPECT_EQ((*e)["activeInHierarchy"], p.activeInHierarchy) << p.name;
        ASSERT_EQ((*e)["screenRect"].size(), 4u) << p.name;
        ASSERT_EQ((*e)["rect"].size(), 4u) << p.name;
        // Hidden elements must have a size as well, so the layout has to cover inactive panels.
        EXPECT_GT((*e)["screenRect"][2].get<double>(), 0) << p.name;
        EXPECT_GT((*e)["screenRect"][3].get<double>(), 0) << p.name;
    }
    // The height expected below is 1920 * 0.97 = 1862.4, with half a pixel of tolerance.
    const json* panel = FindElement(dump["elements"], "DownloadPanel");
    EXPECT_EQ((*panel)["path"], "Root/CanvasDownloadPanel/DownloadPanelMultiApp/DownloadPanel");
    // The panel is fitted into the safe area, up to 97 % of the screen height.
    EXPECT_NEAR((*panel)["screenRect"][3].get<double>(), 1920 * 0.97, 0.5);
    EXPECT_EQ((*panel)["components"]["image"]["color"], "#FFFFFFFF");
    const json* progress = FindElement(dump["elements"], "IntroTextPresentFiles");
    EXPECT_EQ((*progress)["components"]["text"]["text"], "0 %");
    const json* retry = FindElement(dump["elements"], "RetryInternetButton");
    EXPECT_EQ((*retry)["components"]["button"]["interactable"], true);
    EXPECT_EQ((*retry)["components"]["button"]["listeners"], 1);
    EXPECT_EQ((*FindElement(dump["elements"], "RetryInternetButtonText"))["components"]["text"]["text"], "Wiederholen");
    EXPECT_EQ((*FindElement(dump["elements"], "NoInternetText"))["components"]["text"]["text"],
              "Keine Internetverbindung.\nSie sind offline.\nPr?fen Sie Ihre Internetverbindung.");
    EXPECT_EQ(dump["state"]["PrepareTargetFeatures"]["ReadyFiles"], false);
}

TEST_F(AppProcess, FailingScriptStepsExitNonZeroAndStillWriteTheStopPoint) {
    struct Case {
        const char* script;
        const char* expected;
    };
    // The first script fails on its second line, which shows that lines are counted from 1 and
    // that the steps before the failure ran. The second names an element that exists but is
    // hidden, which is a different error from an unknown name.
    const Case cases[] = {
        {"frames 2\ntap NoSuchButton\n", "script line 2 'tap NoSuchButton' failed: no element named 'NoSuchButton'"},
        {"tap ButtonPromptDownloadFilesPanel\n",
         "script line 1 'tap ButtonPromptDownloadFilesPanel' failed: 'ButtonPromptDownloadFilesPanel' is not active"},
    };
    for (const Case& c : cases) {
        // Both outputs of the previous case must go, or they would pass for the output of this
        // one.
        std::filesystem::remove(File("stop.json"));
        std::filesystem::remove(File("stop.png"));
        auto r = Run({"--until", "idle", "--script", Write("script.txt", c.script).string(), "--dump",
                      File("stop.json").string(), "--screenshot", File("stop.png").string()});
        EXPECT_EQ(r.exitCode, 1) << c.script;
        EXPECT_NE(r.err.find(c.expected), std::string::npos) << r.err;
        // One line says why the run stopped, after whatever the app logged as errors (here: no server).
        EXPECT_EQ(CountOf(r.err, "zeko-guide: "), 1) << r.err;
        // The last "zeko-guide: " must stand at the start of the last line. Searching from size -
        // 2 skips the final line break and finds the one before it; with a single line there is
        // none, and npos + 1 wraps to 0, the start of the text.
        EXPECT_EQ(r.err.rfind("zeko-guide: "), r.err.rfind('\n', r.err.size() - 2) + 1) << r.err;
        EXPECT_TRUE(std::filesystem::exists(File("stop.png"))) << c.script;
        json dump = ReadJson(File("stop.json"));
        ASSERT_FALSE(dump.is_discarded()) << c.script;
        EXPECT_NE(FindElement(dump["elements"], "DownloadPanel"), nullptr);
    }
}

TEST_F(AppProcess, MaxSecondsEndsTheRunWithOutputsAndAClearLine) {
    // No server can be reached here, so "ready" never comes and the time limit has to end the run.
    // That counts as a failure, yet the dump must still be written.
    auto r = Run({"--until", "ready", "--max-seconds", "0.5", "--dump", File("late.json").string()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("--max-seconds 0.5 reached before the app was ready"), std::string::npos) << r.err;
    EXPECT_FALSE(ReadJson(File("late.json")).is_discarded());
}

TEST_F(AppProcess, ScriptQuitEndsARunInTime) {
    // No --until or --max-seconds is given, so the script's quit has to end the run.
    auto r = Run({"--script", Write("quit.txt", "settle\nscreenshot " + File("inner.png").string() + "\nquit\n").string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(std::filesystem::exists(File("inner.png")));
}

TEST_F(AppProcess, WindowOpensUnderXvfbAndQuitsOnTheScript) {
    const std::filesystem::path xvfb = "/usr/bin/xvfb-run";
    if (!std::filesystem::exists(xvfb)) GTEST_SKIP() << "xvfb-run is not installed";
    auto script = Write("quit.txt", "settle\nscreenshot " + File("window.png").string() + "\nquit\n");
    // Run would add --headless, so the command is built by hand. The -a option lets xvfb-run pick
    // a free display number, which keeps parallel runs from colliding, and -s hands the screen
    // size to the virtual X server.
    auto r = testing::RunProcess({xvfb.string(), "-a", "-s", "-screen 0 1280x1024x24", ZEKO_GUIDE_BINARY, "--script",
                                  script.string(), "--data-dir", File("data").string(), "--cache-dir",
                                  File("cache").string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(std::filesystem::exists(File("window.png"))) << r.err;
}

TEST_F(AppProcess, BadSettingsExitWithOneLine) {
    struct Case {
        std::vector<std::string> args;
        const char* expected;
    };
    const Case cases[] = {
        {{"--scheme", "ftp://"}, "zeko-guide: bad setting scheme 'ftp://' (from the command line)"},
        {{"--settings", "/nonexistent/zeko.toml"}, "zeko-guide: cannot read the settings file /nonexistent/zeko.toml"},
        {{"--screen", "big"}, "zeko-guide: --screen: expected WxH"},
        {{"--script", "/nonexistent/script.txt"}, "zeko-guide: cannot read the script /nonexistent/script.txt"},
    };
    for (const Case& c : cases) {
        auto r = Run(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.expected;
        // With a start position of 0, rfind can only match at the very beginning, so this is a
        // starts-with test. Together with the count of line breaks it proves that the message is
        // the whole error output.
        EXPECT_EQ(r.err.rfind(c.expected, 0), 0u) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

TEST_F(AppProcess, SettingsFileAndFlagsReachTheRun) {
    auto toml = Write("zeko.toml", "host = \"guide.example.org\"\nhots = \"typo\"\n");
    auto r = Run({"--settings", toml.string()});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("zeko.toml:2: unknown setting 'hots'"), std::string::npos) << r.err;
}

TEST_F(AppProcess, VersionPrintsTheAppVersion) {
    auto r = testing::RunProcess({ZEKO_GUIDE_BINARY, "--version"});
    EXPECT_EQ(r.exitCode, 0);
    // The whole output is compared, so any extra line on standard output fails the test.
    EXPECT_EQ(r.out, std::string(ZEKO_APP_VERSION) + "\n");
}

TEST_F(AppProcess, DemoScreenshotsLandInTheFolderItNames) {
    // The test does not create the folder "shots", so the app has to.
    auto r = Run({"--demo", "--demo-screenshots", File("shots").string(), "--max-seconds", "20"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(std::filesystem::exists(File("shots") / "01-start.png"));
    EXPECT_NE(r.out.find(File("shots").string()), std::string::npos) << r.out;
}

// The demo: the built-in server in the process; the store's folder keeps its name, so the second
// start is an update run of the same store.
TEST_F(AppProcess, DemoReachesReadyAndTheNextStartIsAnUpdateRun) {
    // The order matters: SetUp leaves an empty folder, so the first start must report
    // boolFlagUPDATE as false, and the second finds the store of the first and must report true. A
    // dump left over from the first pass would fail the second for the same reason.
    for (bool update : {false, true}) {
        auto r = Run({"--demo", "--until", "ready", "--max-seconds", "30", "--dump", File("demo.json").string()});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        json dump = ReadJson(File("demo.json"));
        const json& sync = dump["state"]["PrepareTargetFeatures"];
        EXPECT_EQ(sync["ReadyTargets"], true);
        EXPECT_EQ(sync["boolFlagUPDATE"], update);
        EXPECT_EQ(sync["urlServerSite"], "zeko-demo.invalid");
        EXPECT_GT(sync["TargetsListObj"].get<int>(), 0);
        EXPECT_EQ(dump["state"]["ModalWindow"]["ReadyFilesModalWindows"], true);
    }
    // The store's path is built from the host and then user and room: the defaults 376 and 122
    // give "376_122".
    std::ifstream version(File("data") / "zekoContent/zeko-demo.invalid/376_122/AppVersion.txt");
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(version)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, ZEKO_APP_VERSION);
}

// A relative data folder is taken from the working folder, and the store's rules hold for it: the
// full run after an interrupted one wipes the old targets.
TEST_F(AppProcess, ARelativeDataFolderStillGetsItsFullRunWipe) {
    const auto room = File("data") / "zekoContent/zeko-demo.invalid/376_122";
    // Builds the store of an interrupted run by hand: an AppVersion.txt that holds "0" and one old
    // target. The room path must match the one the demo run uses, or the wipe would miss the file.
    std::filesystem::create_directories(room / "targets");
    std::ofstream(room / "AppVersion.txt") << "0";
    std::ofstream(room / "targets/Stale.jpg") << "left by an interrupted run";
    const auto relative = std::filesystem::relative(File("data"), std::filesystem::current_path());
    ASSERT_TRUE(relative.is_relative()) << relative;
    // Run would pass the absolute data folder, so the command is spelled out here. The child has
    // to share this process's working folder, because the relative path was computed from it while
    // the checks below use the absolute one.
    auto r = testing::RunProcess({ZEKO_GUIDE_BINARY, "--headless", "--simulated-clock", "--data-dir", relative.string(),
                                  "--cache-dir", File("cache").string(), "--demo", "--until", "ready", "--max-seconds", "30"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_FALSE(std::filesystem::exists(room / "targets/Stale.jpg"));
    EXPECT_EQ(CountOf(r.err, "not an absolute folder"), 0) << r.err;
}

TEST_F(AppProcess, DemoOfGroup27ShowsTheMultiRoomScreen) {
    // The flag alone changes the group, and with it the screen: the demo runs above use the
    // default group and end in a single room.
    auto r = Run({"--demo", "--group", "27", "--until", "ready", "--max-seconds", "30", "--dump", File("multi.json").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    json dump = ReadJson(File("multi.json"));
    EXPECT_EQ(dump["state"]["PrepareTargetFeatures"]["MultiApp"], true);
    EXPECT_EQ(dump["state"]["PrepareTargetFeatures"]["ReadyTargetsMultiApp"], true);
    EXPECT_EQ((*FindElement(dump["elements"], "CanvasDownloadPanel"))["activeSelf"], false);
}

// The demo server's three top news of group 27 become the pager's pages with their downloaded
// pictures; two swipes reach the third, whose tap enters its room at its target.
TEST_F(AppProcess, DemoOfGroup27PagesThroughItsTopNews) {
    const std::string strip = "Root/CanvasMultiApp/SafeAreaMultiApp/ScrollMultiApp/ContentMultiApp/TopNewsMultiApp/TopNewsHolderMultiApp";
    // The second drag grips IMGDESC2 because the first has brought that page into view, and the
    // tap then needs the third page. The first dump is taken before any swipe, the last after the
    // tap.
    const std::string script = "dump " + File("news1.json").string() + "\ndrag " + strip + "/IMGDESC1 -500 0\nwait 0.6\ndrag " +
                               strip + "/IMGDESC2 -500 0\nwait 0.6\ntap " + strip +
                               "/IMGDESC3/TopFormFrame3/ImageButtonTopForm3\ndump " + File("news3.json").string() + "\n";
    auto r = Run({"--demo", "--group", "27", "--until", "ready", "--max-seconds", "30", "--script", Write("news.txt", script).string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    json first = ReadJson(File("news1.json"));
    EXPECT_EQ(first["state"]["PageSwiperMultiApp"]["totalPages"], 3);
    // Later lookups start from this element, so equal names elsewhere in the tree cannot match.
    const json* holder = FindElement(first["elements"], "TopNewsHolderMultiApp");
    ASSERT_TRUE(holder);
    EXPECT_EQ(FindElement(*holder, "TopFormDesc2")->at("components")["text"]["text"], "Die Dampfmaschine läuft wieder – jeden ersten Sonntag");
    const std::string picture = FindElement(*holder, "ImageButtonTopForm1")->at("components")["image"]["sprite"];
    // Only the end of the path is compared, since the front contains the test's own folder with
    // its process id.
    EXPECT_TRUE(picture.ends_with("/Grupe/27/News/news-1.jpg")) << picture;
    // The tree has a fourth page element, which must stay switched off because there are only
    // three news.
    EXPECT_EQ(FindElement(*holder, "IMGDESC4")->at("activeSelf"), false);

    json third = ReadJson(File("news3.json"));
    EXPECT_EQ(third["state"]["PageSwiperMultiApp"]["currentPage"], 3);
    EXPECT_NEAR(third["state"]["PageSwiperMultiApp"]["panelLocation.x"].get<double>(), 540 - 637.2 - 787.5252, 1e-2);
    EXPECT_EQ(third["state"]["ModalWindow"]["TopNewsTargetId"], "BH03");
    EXPECT_EQ(CountOf(r.out, "PMAcallOnTargetFound BH03 in room 273 of account 480"), 1);
}

// Without a camera the scan view says so and offers the keypad, which refuses an unknown number
// and opens a known one with the scan's back label.
TEST_F(AppProcess, WithoutACameraTheKeypadOpensAnExhibitByNumber) {
    // One run covers three stages, each with its own dump: the scan view, the keypad after the
    // unknown SM77, and the exhibit opened by SM05. The later stages build on the state the
    // earlier ones leave, so the steps cannot be reordered.
    const std::string script = "tap ScanButton\nframes 2\ndump " + File("scan.json").string() +
                               "\ntap ScanKeypadButton\ntype ScanKeypadEntry SM77\ntap ScanKeypadOpen\ndump " +
                               File("unknown.json").string() +
                               "\ntype ScanKeypadEntry SM05\ntap ScanKeypadOpen\nframes 2\ndump " + File("opened.json").string() + "\n";
    auto r = Run({"--demo", "--camera", "none", "--until", "ready", "--max-seconds", "30", "--script", Write("keypad.txt", script).string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    json scan = ReadJson(File("scan.json"));
    EXPECT_EQ(scan["state"]["ModalWindow"]["Search_Target"], true);
    const json* noCamera = FindElement(scan["elements"], "ScanNoCameraPanel");
    ASSERT_TRUE(noCamera);
    EXPECT_EQ((*noCamera)["activeInHierarchy"], true);
    EXPECT_EQ(FindElement(scan["elements"], "ScanHintPanel")->at("activeSelf"), false);
    EXPECT_EQ(FindElement(scan["elements"], "ScanNoCameraText")->at("components")["text"]["text"], "Keine Kamera gefunden.");

    json unknown = ReadJson(File("unknown.json"));
    EXPECT_EQ(unknown["state"]["ModalWindow"]["Search_Target"], true);
    EXPECT_EQ(FindElement(unknown["elements"], "ScanKeypadMessage")->at("components")["text"]["text"], "Kein Objekt mit dieser Nummer.");
    // The output covers the whole run, including the later SM05. One call in total therefore means
    // that SM77 opened nothing.
    EXPECT_EQ(CountOf(r.out, "OnTargetFoundModalWindow: "), 1);

    json opened = ReadJson(File("opened.json"));
    EXPECT_EQ(opened["state"]["ModalWindow"]["TargetNameFound"], "SM05");
    EXPECT_EQ(opened["state"]["ModalWindow"]["strFlagBackButton"], "Scan");
    EXPECT_EQ(opened["state"]["ModalWindow"]["Search_Target"], false);
    EXPECT_EQ(FindElement(opened["elements"], "ScanKeypadPanel")->at("activeSelf"), false);
    EXPECT_NE(r.out.find("OnTargetFoundModalWindow: SM05"), std::string::npos);
}

// The demo room served by the reference server with both lists switched off in its design: the
// screen built on the store is the home screen without theme or route tiles, uncovered.
TEST_F(AppProcess, ARoomWithBothListsSwitchedOffEndsOnItsHomeScreen) {
    const auto content = File("content");
    // The design is edited below, so the test works on a copy and leaves the shared demo content
    // as it is.
    std::filesystem::copy(ZEKO_TEST_DEMO_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
    const auto designFile = content / "groups/26/rooms/122/design.yaml";
    std::ifstream in(designFile);
    std::string design((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Closed before the same file is opened again for writing.
    in.close();
    for (const std::string key : {"Themen: ", "Routhe: "}) {
        // The leading line break ties the match to the start of a line, so a longer key that ends
        // in the same word is not hit.
        const auto at = design.find("\n" + key + "\"1\"");
        ASSERT_NE(at, std::string::npos) << key;
        // The length is the line break, the key and the three characters "1" with its quotes: for
        // "Themen: " that is 1 + 8 + 3 = 12, or key.size() + 4. The new text is just as long.
        design.replace(at, key.size() + 4, "\n" + key + "\"0\"");
    }
    std::ofstream(designFile) << design;
    server::ServerOptions options;
    options.logRequests = false;
    // The server runs inside the test process while the app connects from its own. The handle has
    // to stay alive until Run returns, and the port is only known once the server has started.
    auto served = server::StartOnLoopback(content, options);
    ASSERT_TRUE(served) << served.error();
    const std::string host = "127.0.0.1:" + std::to_string((*served)->Port());

    // No room is passed, so the run uses the default 122, the room whose design was edited. Plain
    // http has to be asked for, as the default scheme is https.
    auto r = Run({"--scheme", "http://", "--host", host, "--group", "26", "--until", "ready", "--max-seconds", "30", "--dump",
                  File("home.json").string(), "--screenshot", File("home.png").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    json dump = ReadJson(File("home.json"));
    EXPECT_EQ(dump["state"]["ModalWindow"]["ReadyFilesModalWindows"], true);
    EXPECT_EQ(dump["state"]["PrepareTargetFeatures"]["MultiApp"], false);
    struct Expect {
        const char* name;
        bool activeInHierarchy;
    };
    const Expect shown[] = {{"DownloadPanelMultiApp", false}, {"HomePanel", true},           {"NavigationPanel", true},
                            {"HomeButtonImageActive", true},  {"CategoryListContent", false}, {"RouteListContent", false},
                            {"ThemesRoutesButtonBar", false}, {"ThemeTitle", false},          {"RouteTitle", false}};
    for (const Expect& e : shown) {
        const json* element = FindElement(dump["elements"], e.name);
        ASSERT_NE(element, nullptr) << e.name;
        EXPECT_EQ((*element)["activeInHierarchy"], e.activeInHierarchy) << e.name;
    }
    // The lists must have no tiles at all; being hidden, as checked above, would not prove that
    // none were built.
    EXPECT_TRUE(FindElement(dump["elements"], "CategoryListContent")->at("children").empty());
    EXPECT_TRUE(FindElement(dump["elements"], "RouteListContent")->at("children").empty());
}

// The group screen's walk: two houses entered from their cards and left again, a text search
// whose hit opens its target in its house, back, and the news.
TEST_F(AppProcess, Group27WalkEntersTwoHousesSearchesAndOpensTheNews) {
    const std::string list = "CanvasMultiApp/SafeAreaMultiApp/ScrollMultiApp/ContentMultiApp/";
    // Each step starts from the screen the last one left: enter the first house and go back,
    // switch to the second category and enter its second card, go back, search for "Greta" and
    // open the first hit, go back and open the news. The dumps freeze the state at each stop,
    // since only the last state would survive the run.
    const std::string script =
        "tap " + list + "CategoriesPanelMultiApp/0/RoomThumbnailBttn\nsettle\ndump " + File("house1.json").string() +
        "\ntap BackAppTopButton\nsettle\n"
        "tap " + list + "CategorySliderViewportMultiApp/CategoryContentMultiApp/1/RoomCategoryBttn\nframes 2\n"
        "tap " + list + "CategoriesPanelMultiApp/1/RoomThumbnailBttn\nsettle\ndump " + File("house2.json").string() +
        "\ntap BackAppTopButton\nsettle\ndump " + File("back.json").string() +
        "\ntap NavigationSearchTextButton\ntype SearchInputField Greta\ntap SearchConfirmButton\nsettle\n"
        "tap 0 Content\nsettle\ndump " + File("hit.json").string() +
        "\ntap BackButton\nsettle\ntap NavigationNewsNotificationButton\nsettle\ndump " + File("news.json").string() + "\n";
    auto r = Run({"--demo", "--group", "27", "--until", "ready", "--max-seconds", "60", "--script", Write("walk.txt", script).string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Both helpers read the file again on each call and return a copy, so nothing points into the
    // temporary JSON after the statement ends.
    const auto sync = [&](const char* file) { return ReadJson(File(file))["state"]["PrepareTargetFeatures"]; };
    const auto shown = [&](const char* file, const char* name) { return FindElement(ReadJson(File(file))["elements"], name)->at("activeInHierarchy"); };
    EXPECT_EQ(sync("house1.json")["ARroomID"], "271");
    EXPECT_EQ(sync("house1.json")["ReadyTargets"], true);
    EXPECT_EQ(shown("house1.json", "HomePanel"), true);
    EXPECT_EQ(sync("house2.json")["ARroomID"], "274");
    EXPECT_EQ(shown("house2.json", "HomePanel"), true);
    json back = ReadJson(File("back.json"));
    EXPECT_EQ(FindElement(back["elements"], "CanvasMultiApp")->at("components")["canvas"]["enabled"], true);
    EXPECT_EQ(FindElement(back["elements"], "MainCanvasHUD")->at("components")["canvas"]["enabled"], false);
    // Back on the category it was left on, its rooms still listed.
    const json& firstCard = FindElement(back["elements"], "CategoriesPanelMultiApp")->at("children")[0];
    EXPECT_EQ(FindElement(firstCard, "RoomThumbnailTitle")->at("components")["text"]["text"], "Burg Hohenfels");
    json hit = ReadJson(File("hit.json"));
    EXPECT_EQ(hit["state"]["PrepareTargetFeatures"]["ARroomID"], "271");
    // House 271 was already entered at the start of the walk, so its store exists and this second
    // visit is an update run.
    EXPECT_EQ(hit["state"]["PrepareTargetFeatures"]["boolFlagUPDATE"], true);
    EXPECT_EQ(hit["state"]["ModalWindow"]["strFlagBackButton"], "MultiApp");
    EXPECT_EQ(FindElement(hit["elements"], "ContentButtonsPanel")->at("activeInHierarchy"), true);
    EXPECT_EQ(shown("news.json", "NewsNotificationPanel"), true);
    EXPECT_EQ(ReadJson(File("news.json"))["state"]["PanelMultiApp"]["Notification.OpenPanelFLag"], true);
    // The line may appear once in the whole walk, however many houses are entered.
    EXPECT_EQ(CountOf(r.out, "first init:"), 1);
}

} // namespace
} // namespace zeko::app
