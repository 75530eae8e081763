#pragma once
// Runs the scene's frames for zeko-guide: until a condition, then the script's steps.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/frontend.h"
#include "app/script.h"
#include "engine/clock.h"
#include "engine/frame_pacer.h"
#include "engine/http.h"
#include "engine/result.h"
#include "engine/screen.h"

namespace zeko {
class Scene;
}

namespace zeko::app {

// What scene assembly adds to the driver.
struct DriverHooks {
    // The store is complete and the screen built on it is up; null while no controller says so.
    std::function<bool()> ready;
    // Pumped before every frame; its transfers in flight keep the app from being idle.
    HttpClient* http = nullptr;
};

class Driver {
public:
    // Frames in a row without pending work that make the app idle.
    static constexpr int kIdleFrames = 10;
    // How long `settle` may take, in real time (transfers take real time even when simulated).
    static constexpr std::chrono::seconds kSettleLimit{30};

    using Deadline = std::chrono::steady_clock::time_point;
    Driver(Scene& scene, Frontend& frontend, Clock& clock, DriverHooks hooks, Deadline deadline,
           std::string deadlineText);

    // One frame: platform input, then the given pointer input, the HTTP pump, the scene, presenting,
    // and the rest of the frame's period (spent on the transfers in flight).
    void Frame(std::vector<PointerInput> pointers = {});

    // Runs frames until the condition holds, the app quits or the deadline passes (an error).
    Result<void> RunUntil(UntilCondition condition);
    // Runs one step; the error says what failed and why.
    Result<void> RunStep(const ScriptStep& step);
    // Runs the steps in order up to the first failure or `quit`.
    Result<void> RunScript(const std::vector<ScriptStep>& steps);

    bool quitRequested() const;
    // No timed or transfer wait, pending destroy, movement or HTTP transfer right now.
    bool Quiet() const;
    int quietFrames() const { return m_quietFrames; }

private:
    Result<void> Tap(const ScriptStep& step);
    // Makes an element active, as the controller that opens a panel would (for panels whose
    // opener comes with a later screen).
    Result<void> Show(const ScriptStep& step);
    Result<void> Drag(const ScriptStep& step);
    Result<void> Type(const ScriptStep& step);
    Result<void> Wait(const ScriptStep& step);
    Result<void> Settle(const ScriptStep& step);
    bool Expired() const { return std::chrono::steady_clock::now() >= m_deadline; }

    Scene& m_scene;
    Frontend& m_frontend;
    DriverHooks m_hooks;
    Deadline m_deadline;
    std::string m_deadlineText;   // "--max-seconds 60", for messages
    int m_quietFrames = 0;
    FramePacer m_pacer;
};

} // namespace zeko::app
