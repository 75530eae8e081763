/*
 * Runs the script driver against a small headless scene, with no window and, in all but one test,
 * a simulated clock. The fixture loads the scene, and MakeDriver joins it to a recording frontend;
 * Step turns one script line into a step through the real parser, so the tests cover parsing and
 * execution together. Results are read from the scene, from listeners attached to its elements and
 * from the error texts. The tests cover single steps first, then the waiting conditions, whole
 * scripts and the use of spare frame time.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/driver.h"
#include "engine/behaviour.h"
#include "engine/clock.h"
#include "engine/headless_services.h"
#include "engine/pointer.h"
#include "engine/scene.h"
#include "engine/scenefile/scene_loader.h"
#include "engine/tests/timed_http.h"
#include "engine/ui_controls.h"

namespace zeko::app {
namespace {

// Stands in for a window: supplies no input, counts the presented frames and keeps the screenshot
// paths without writing a file.
class RecordingFrontend : public Frontend {
public:
    void PollInput(Scene&) override {}
    void Present(Scene&) override { ++presented; }
    Result<void> SaveScreenshot(Scene&, const std::filesystem::path& file) override {
        shots.push_back(file);
        return {};
    }
    int presented = 0;
    std::vector<std::filesystem::path> shots;
};

// Each element serves a case. Under and Cover share the centre (0, -400), and the later, larger
// Cover lies on top. Hidden is inactive, Offscreen lies 3000 units to the side, and OffButton sits
// below a disabled canvas. Moving or reordering them changes what the tap tests hit.
constexpr const char* kScene = R"(elements:
  - name: Canvas
    stretch: true
    canvas: {}
    children:
      - name: Go
        anchor: center
        anchoredPosition: [0, 400]
        sizeDelta: [600, 200]
        image: {}
        button: {}
        children:
          - name: GoLabel
            stretch: true
            text: {text: "Los"}
      - name: Hidden
        active: false
        anchor: center
        sizeDelta: [600, 200]
        image: {}
        button: {}
      - name: Under
        anchor: center
        anchoredPosition: [0, -400]
        sizeDelta: [600, 200]
        image: {}
        button: {}
      - name: Cover
        anchor: center
        anchoredPosition: [0, -400]
        sizeDelta: [800, 400]
        image: {}
      - name: Offscreen
        anchor: center
        anchoredPosition: [3000, 0]
        image: {}
      - name: Pad
        anchor: bottom
        anchoredPosition: [0, 200]
        sizeDelta: [1000, 300]
        image: {}
      - name: Field
        anchor: top
        anchoredPosition: [0, -200]
        sizeDelta: [800, 120]
        image: {}
        inputField: {textComponent: FieldText, text: "alt"}
        children:
          - name: FieldText
            stretch: true
            text: {}
  - name: OffCanvas
    stretch: true
    canvas: {enabled: false}
    children:
      - name: OffButton
        anchor: center
        image: {}
        button: {}
)";

class AppDriver : public ::testing::Test {
protected:
    void SetUp() override {
        auto loaded = LoadSceneText(scene, kScene, "driver_test.yaml");
        ASSERT_TRUE(loaded.ok()) << loaded.error();
    }
    // The limit is real time from the steady clock, even though the scene runs on a simulated one.
    // The last argument is just the wording for the deadline message and does not follow limit.
    Driver MakeDriver(std::chrono::steady_clock::duration limit = std::chrono::seconds(20), DriverHooks hooks = {}) {
        return Driver(scene, frontend, clock, std::move(hooks), std::chrono::steady_clock::now() + limit, "--max-seconds 20");
    }
    // Expects text with at least one step and returns the first. If parsing fails, the expectation
    // marks the test as failed and a default step is returned, so the caller can go on.
    static ScriptStep Step(std::string text) {
        auto steps = ParseScript(text, "test");
        EXPECT_TRUE(steps.ok()) << steps.error();
        return steps.ok() ? steps->front() : ScriptStep{};
    }

    HeadlessTextMeasurer text;
    HeadlessSpriteLibrary sprites;
    // The scene receives pointers to text and sprites, so they are declared before it: members are
    // built in order and destroyed in reverse, which keeps both alive as long as the scene.
    Scene scene{Services{&text, &sprites, nullptr, nullptr}};
    RecordingFrontend frontend;
    SimulatedClock clock;
};

TEST_F(AppDriver, TapFiresTheButtonsListenerThroughTheHitTest) {
    int clicks = 0;
    scene.Find("Go")->GetComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    Driver driver = MakeDriver();
    ASSERT_TRUE(driver.RunStep(Step("tap Go")).ok());
    EXPECT_EQ(clicks, 1);
    // The same button is addressed by its full path, which begins at the scene's root element.
    ASSERT_TRUE(driver.RunStep(Step("tap Root/Canvas/Go")).ok());
    EXPECT_EQ(clicks, 2);
}

TEST_F(AppDriver, ShowMakesAnElementActiveSoItCanBeTapped) {
    Driver driver = MakeDriver();
    EXPECT_FALSE(driver.RunStep(Step("tap Hidden")).ok());
    ASSERT_TRUE(driver.RunStep(Step("show Hidden")).ok());
    EXPECT_TRUE(scene.Find("Hidden")->activeSelf());
    // For a missing element show words its error differently from tap, which says "no element
    // named".
    auto missing = driver.RunStep(Step("show Nothing"));
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("no element Nothing"), std::string::npos) << missing.error();
}

// Each case is refused for its own reason, and the error must quote the step as well as the
// reason. GoLabel is refused because the hit at its centre is credited to its parent Go, not to
// the label.
TEST_F(AppDriver, TapFailsWhereAFingerCouldNotPressTheElement) {
    struct Case {
        const char* step;
        const char* expected;
    };
    const Case cases[] = {
        {"tap Nothing", "no element named 'Nothing'"},
        {"tap Hidden", "'Hidden' is not active"},
        {"tap Root/Canvas/Hidden", "is not active"},
        {"tap Root/Canvas/Nope", "no element at path"},
        {"tap OffButton", "under the switched-off canvas Root/OffCanvas"},
        {"tap Under", "Root/Canvas/Under is covered at its centre by Root/Canvas/Cover"},
        {"tap GoLabel", "covered at its centre by Root/Canvas/Go"},
        {"tap Offscreen", "not visible on the screen"},
    };
    int clicks = 0;
    scene.Find("Under")->GetComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    Driver driver = MakeDriver();
    for (const Case& c : cases) {
        auto r = driver.RunStep(Step(c.step));
        ASSERT_FALSE(r.ok()) << c.step;
        EXPECT_NE(r.error().find(c.expected), std::string::npos) << r.error();
        EXPECT_NE(r.error().find(std::string("'") + c.step + "'"), std::string::npos) << r.error();
    }
    // The refused tap on Under must not have reached its button through the cover.
    EXPECT_EQ(clicks, 0);
}

TEST_F(AppDriver, DragMovesInLayoutUnitsOverTenFramesAndBeginsAtOnce) {
    // Attached to Pad to count the pointer events; the deltas it adds up are in screen pixels,
    // while the script gives layout units.
    auto* handler = scene.Find("Pad")->AddComponent<PointerHandler>();
    int begins = 0, drags = 0, ends = 0;
    Vec2 total;
    handler->onBeginDrag = [&](PointerEventData&) { ++begins; };
    handler->onDrag = [&](PointerEventData& e) { ++drags; total += e.delta; };
    handler->onEndDrag = [&](PointerEventData&) { ++ends; };
    Driver driver = MakeDriver();
    const float scale = scene.ScaleFactor();   // 1080 / 1440
    ASSERT_TRUE(driver.RunStep(Step("drag Pad -400 100")).ok());
    EXPECT_EQ(begins, 1);
    // One drag event for each of the ten frames, so no movement is used up before the drag begins.
    EXPECT_EQ(drags, 10);
    EXPECT_EQ(ends, 1);
    // At a scale of 0.75 the step's -400 and 100 units come to -300 and 75 pixels. The tolerance
    // absorbs rounding from adding up ten float deltas.
    EXPECT_NEAR(total.x, -400 * scale, 0.01);
    EXPECT_NEAR(total.y, 100 * scale, 0.01);
}

TEST_F(AppDriver, TypeLeavesTheTextInTheField) {
    std::string ended;
    auto* field = scene.Find("Field")->GetComponent<InputField>();
    field->onEndEdit.AddListener([&](const std::string& t) { ended = t; });
    Driver driver = MakeDriver();
    ASSERT_TRUE(driver.RunStep(Step("type Field Alte Meister")).ok());
    // The field starts with "alt", so an exact match shows that typing replaces the old text and
    // does not add to it.
    EXPECT_EQ(field->text(), "Alte Meister");
    EXPECT_EQ(ended, "Alte Meister");
    auto r = driver.RunStep(Step("type Go text"));
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().find("has no input field"), std::string::npos) << r.error();
}

TEST_F(AppDriver, WaitFramesOrientationAndOutputs) {
    Driver driver = MakeDriver();
    const double start = scene.preciseTime();
    ASSERT_TRUE(driver.RunStep(Step("wait 0.5")).ok());
    EXPECT_GE(scene.preciseTime(), start + 0.5);
    // The wait ends on a frame boundary, so it may overshoot: up to 1.5 frames of 1/60 s are
    // allowed, which puts the limit at 0.525 s.
    EXPECT_LT(scene.preciseTime(), start + 0.5 + 1.5 / 60);
    const auto frames = scene.frameCount();
    ASSERT_TRUE(driver.RunStep(Step("frames 7")).ok());
    EXPECT_EQ(scene.frameCount(), frames + 7);
    ASSERT_TRUE(driver.RunStep(Step("orientation landscape-right")).ok());
    EXPECT_EQ(scene.screen().orientation, DeviceOrientation::LandscapeRight);
    // The step changes the reported orientation and leaves the screen's width as it was.
    EXPECT_EQ(scene.screen().width, 1080);
    ASSERT_TRUE(driver.RunStep(Step("screenshot x.png")).ok());
    EXPECT_EQ(frontend.shots, (std::vector<std::filesystem::path>{"x.png"}));
    ASSERT_TRUE(driver.RunStep(Step("settle")).ok());
    ASSERT_TRUE(driver.RunStep(Step("quit")).ok());
    EXPECT_TRUE(driver.quitRequested());
}

// A behaviour that keeps a timed wait going for a while, as a controller's request chain does.
class Waiter : public Behaviour {
public:
    void Start() override { StartTask(Run()); }
    Task<> Run() {
        // One second is 60 frames of 1/60 s, which is where the 60 in the idle test's frame count
        // comes from.
        co_await WaitForSeconds(1.0f);
        done = true;
    }
    bool done = false;
};

TEST_F(AppDriver, IdleWaitsForTimedWorkThenTenQuietFrames) {
    auto* waiter = scene.Find("Canvas")->AddComponent<Waiter>();
    Driver driver = MakeDriver();
    ASSERT_TRUE(driver.RunUntil(UntilCondition::Idle).ok());
    EXPECT_TRUE(waiter->done);
    EXPECT_GE(driver.quietFrames(), Driver::kIdleFrames);
    // The quiet frames may start counting only after the one-second wait, hence 60 plus
    // kIdleFrames. A driver that ignored pending timed work would stop far earlier.
    EXPECT_GE(scene.frameCount(), 60u + Driver::kIdleFrames);
}

TEST_F(AppDriver, UntilReadyUsesThePredicateAndEndsAtTheDeadlineWithoutOne) {
    int frames = 0;
    DriverHooks hooks;
    // Counts its own calls and turns true on the fifth, so a final count of 5 shows that the
    // driver stops asking at the first true answer.
    hooks.ready = [&] { return ++frames >= 5; };
    Driver ready = MakeDriver(std::chrono::seconds(20), hooks);
    ASSERT_TRUE(ready.RunUntil(UntilCondition::Ready).ok());
    EXPECT_EQ(frames, 5);

    // Has no ready hook, so the deadline alone can end the run. It is kept to 50 ms because this
    // is real waiting time.
    Driver never = MakeDriver(std::chrono::milliseconds(50));
    auto r = never.RunUntil(UntilCondition::Ready);
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().find("--max-seconds 20 reached before the app was ready"), std::string::npos) << r.error();
}

TEST_F(AppDriver, ScriptStopsAtTheFirstFailingStep) {
    auto steps = ParseScript("frames 1\ntap Nothing\nquit\n", "s.txt");
    ASSERT_TRUE(steps.ok());
    Driver driver = MakeDriver();
    auto r = driver.RunScript(*steps);
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().find("script line 2 'tap Nothing' failed: no element named 'Nothing'"), std::string::npos)
        << r.error();
    EXPECT_FALSE(driver.quitRequested());
}

// Runs fifteen downloads one after another, each starting when the one before has finished. It
// holds references, so the client and the counter must stay valid while the chain runs.
class Downloader : public Behaviour {
public:
    Downloader(HttpClient& http, int& finished) : m_http(http), m_finished(finished) {}
    void Start() override {
        // The lambda captures nothing and takes its references as parameters. Parameters are kept
        // in the coroutine's frame, whereas captures would be lost with the temporary lambda at
        // the end of this statement.
        StartTask([](HttpClient& http, int& finished) -> Task<> {
            for (int i = 0; i < 15; ++i) {
                (void)co_await http.Download("http://127.0.0.1:1/" + std::to_string(i), "unused");
                // Counts finished downloads whatever their result, since the test is about pace.
                ++finished;
            }
        }(m_http, m_finished));
    }

private:
    HttpClient& m_http;
    int& m_finished;
};

TEST_F(AppDriver, RealClockFramesGiveTheirSpareTimeToAChainOfDownloads) {
    // 3 ms a download: fifteen of them fit into one 100 ms frame twice over, so three frames leave
    // room for a loaded machine; a frame that slept its spare time away managed about five.
    test::TimedHttp http(std::chrono::milliseconds(3));
    RealClock realClock;
    int finished = 0;
    scene.root().AddComponent<Downloader>(http, finished);
    // Ten frames a second gives the 100 ms frame. Fifteen downloads of 3 ms take about 45 ms,
    // against 300 ms for the three frames run below.
    scene.application().targetFrameRate = 10;
    DriverHooks hooks;
    hooks.http = &http;
    // Built by hand because MakeDriver uses the fixture's simulated clock, and this test needs
    // frames that take real time.
    Driver driver(scene, frontend, realClock, hooks, std::chrono::steady_clock::now() + std::chrono::seconds(20), "--max-seconds 20");
    for (int frame = 0; frame < 3; ++frame) driver.Frame();
    EXPECT_EQ(finished, 15);  // not one download a frame, nor a few milliseconds' worth
}

} // namespace
} // namespace zeko::app
