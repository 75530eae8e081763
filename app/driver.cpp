/*
 * Advances the scene frame by frame and carries out script steps on it. Time passes through
 * Frame(), which feeds input, pumps HTTP, runs and presents the scene and counts quiet frames in a
 * row. RunUntil and the steps that wait loop over it and check one shared real-time deadline after
 * each frame. Tap and Drag press through the pointer queue, while Type and Show act on the element
 * directly. A quit request is not an error: it makes RunUntil and RunScript return success early.
 */
#include "app/driver.h"

#include <malloc.h>

#include "app/element_target.h"
#include "app/scene_dump.h"
#include "engine/scene.h"
#include "engine/ui_controls.h"

namespace zeko::app {

namespace {

// A drag takes 12 frames in all: one for the press, ten moves and one for the release.
constexpr int kDragMoves = 10;

std::string Quoted(const ScriptStep& step) { return "line " + std::to_string(step.line) + " '" + step.source + "'"; }

} // namespace

// Members are initialised in the order the header declares them. m_pacer is declared last, so
// m_hooks is already filled when its HTTP client is read here.
Driver::Driver(Scene& scene, Frontend& frontend, Clock& clock, DriverHooks hooks, Deadline deadline,
               std::string deadlineText)
    : m_scene(scene), m_frontend(frontend), m_hooks(std::move(hooks)), m_deadline(deadline),
      m_deadlineText(std::move(deadlineText)), m_pacer(clock, scene.tasks(), m_hooks.http) {}

bool Driver::quitRequested() const { return m_scene.application().quitRequested; }

// Without an HTTP client the scene's own pending work decides alone.
bool Driver::Quiet() const {
    return !m_scene.HasPendingWork() && !(m_hooks.http && m_hooks.http->InFlight() > 0);
}

void Driver::Frame(std::vector<PointerInput> pointers) {
    m_frontend.PollInput(m_scene);
    // Scripted pointers go behind what the platform has just queued, so the scene gets both in the
    // same frame.
    auto& queue = m_scene.input().pointerQueue;
    queue.insert(queue.end(), pointers.begin(), pointers.end());
    if (m_hooks.http) m_hooks.http->Pump();
    m_scene.Frame(m_pacer.BeginFrame(m_scene.application().targetFrameRate));
    m_frontend.Present(m_scene);
    // A single busy frame sets the count back to 0. The test for equality below makes the trim run
    // once per quiet spell: it fires at a count of 10 and not again at 11.
    m_quietFrames = Quiet() ? m_quietFrames + 1 : 0;
    // Once the work of a busy spell (a sync, a rebuild) is over, the memory it freed goes back to
    // the system instead of staying in the allocator's free lists for the rest of the run.
    if (m_quietFrames == kIdleFrames) malloc_trim(0);
    m_pacer.EndFrame(m_scene.application().targetFrameRate);
}

// At least one frame runs before anything is tested. A quit is checked first and counts as
// success, and the condition is checked before the deadline, so a condition met in the last
// possible frame still succeeds.
Result<void> Driver::RunUntil(UntilCondition condition) {
    for (;;) {
        Frame();
        if (quitRequested()) return {};
        switch (condition) {
            case UntilCondition::Ready:
                if (m_hooks.ready && m_hooks.ready()) return {};
                break;
            case UntilCondition::Idle:
                // The count carries over from earlier frames. After a long quiet spell one more
                // quiet frame is enough; after a busy frame it takes ten.
                if (m_quietFrames >= kIdleFrames) return {};
                break;
            case UntilCondition::Quit: break;
        }
        if (Expired()) {
            const char* what = condition == UntilCondition::Ready ? "ready" : condition == UntilCondition::Idle ? "idle" : "quit";
            std::string why = condition == UntilCondition::Ready && !m_hooks.ready ? " (nothing in this build reports ready)" : "";
            return Error{m_deadlineText + " reached before the app was " + what + why};
        }
    }
}

Result<void> Driver::RunScript(const std::vector<ScriptStep>& steps) {
    for (const ScriptStep& step : steps) {
        if (auto r = RunStep(step); !r) return r;
        // A quit, whether from a step or from the app, drops the remaining steps without an error.
        if (quitRequested()) break;
    }
    return {};
}

// Handlers return the bare reason; the script line number and its source text are added here, once
// for all kinds of step.
Result<void> Driver::RunStep(const ScriptStep& step) {
    using K = ScriptStep::Kind;
    Result<void> r;
    switch (step.kind) {
        case K::Tap: r = Tap(step); break;
        case K::Drag: r = Drag(step); break;
        case K::Type: r = Type(step); break;
        case K::Wait: r = Wait(step); break;
        case K::Settle: r = Settle(step); break;
        case K::Frames:
            for (int i = 0; i < step.frames && r.ok(); ++i) {
                Frame();
                if (Expired()) r = Error{m_deadlineText + " reached"};
            }
            break;
        case K::Orientation:
            // The device turns; the screen keeps its size until the platform says otherwise.
            m_scene.screen().orientation = step.orientation;
            Frame();
            break;
        // Screenshot and dump run no frame of their own, so they show the state the previous step
        // left behind.
        case K::Screenshot: r = m_frontend.SaveScreenshot(m_scene, step.path); break;
        case K::Dump: r = WriteDump(m_scene, step.path); break;
        case K::Quit: m_scene.application().Quit(); break;
        case K::Show: r = Show(step); break;
    }
    if (!r) return Error{"script " + Quoted(step) + " failed: " + r.error()};
    return {};
}

// Press and release go into separate frames, so the scene handles the press before the release
// arrives. The point is worked out once, before the press, and does not follow an element that
// moves in between.
Result<void> Driver::Tap(const ScriptStep& step) {
    auto target = FindStepTarget(m_scene, step.name);
    if (!target) return Error{target.error()};
    auto point = PressPoint(m_scene, **target);
    if (!point) return Error{point.error()};
    Frame({PointerInput{PointerAction::Down, 0, *point, false}});
    Frame({PointerInput{PointerAction::Up, 0, *point, false}});
    return {};
}

Result<void> Driver::Show(const ScriptStep& step) {
    // FindStepTarget cannot be used here: it refuses inactive elements, and those are what this
    // step is meant to switch on.
    Element* target = step.name.find('/') != std::string::npos ? m_scene.FindPath(step.name) : m_scene.Find(step.name);
    if (!target) return Error{"no element " + step.name};
    target->SetActive(true);
    Frame();
    return {};
}

Result<void> Driver::Drag(const ScriptStep& step) {
    auto target = FindStepTarget(m_scene, step.name);
    if (!target) return Error{target.error()};
    auto start = PressPoint(m_scene, **target);
    if (!start) return Error{start.error()};
    // With a scale factor of 2, a delta of 100 layout units becomes 200 pixels, which the loop
    // below covers in moves of 20.
    const Vec2 delta = step.delta * m_scene.ScaleFactor();   // +y is up in layout units and in screen pixels
    Frame({PointerInput{PointerAction::Down, 0, *start, true}});
    // Counting from 1 to kDragMoves puts the last move at the full delta, so the release happens
    // where the pointer already is.
    for (int i = 1; i <= kDragMoves; ++i)
        Frame({PointerInput{PointerAction::Move, 0, *start + delta * (float(i) / kDragMoves), true}});
    Frame({PointerInput{PointerAction::Up, 0, *start + delta, false}});
    return {};
}

Result<void> Driver::Type(const ScriptStep& step) {
    auto target = FindStepTarget(m_scene, step.name);
    if (!target) return Error{target.error()};
    auto* field = (*target)->GetComponent<InputField>();
    if (!field) return Error{(*target)->Path() + " has no input field"};
    if (!field->interactable) return Error{(*target)->Path() + " is not interactable"};
    // The field ends up holding the text, as after typing it into an empty field and pressing Enter.
    field->Focus();
    if (!field->text().empty()) field->SetText("");
    field->TypeText(step.text);
    field->Unfocus();
    Frame();
    return {};
}

// Measures the scene's time, not real time: with simulated frames of 1/60 s, a wait of 2 s takes
// about 120 frames however fast they run. The deadline still counts real time. A wait of 0 runs no
// frame.
Result<void> Driver::Wait(const ScriptStep& step) {
    const double end = m_scene.preciseTime() + double(step.seconds);
    while (m_scene.preciseTime() < end) {
        Frame();
        if (Expired()) return Error{m_deadlineText + " reached"};
    }
    return {};
}

// The body runs before the first test, so work that the previous step set off gets a frame in
// which to show up. One quiet frame is enough here, unlike the ten in a row that make the app
// idle.
Result<void> Driver::Settle(const ScriptStep&) {
    const auto limit = std::chrono::steady_clock::now() + kSettleLimit;
    do {
        Frame();
        if (Expired()) return Error{m_deadlineText + " reached"};
        if (std::chrono::steady_clock::now() >= limit)
            return Error{"still busy after " + std::to_string(kSettleLimit.count()) + " s"};
    } while (!Quiet());
    return {};
}

} // namespace zeko::app
