#pragma once
// SDL events to the engine's input: screen pixels with the origin at the bottom left, y up.
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include <SDL.h>

#include "engine/screen.h"

namespace zeko::platform {

// The window in the units of its events and the screen it shows, in pixels.
struct ViewMetrics {
    int windowWidth = 1, windowHeight = 1;
    int screenWidth = 1, screenHeight = 1;
};

enum class InputOutcome { None, Resized, Quit };

// The mouse is pointer 0 and, while its button is held, touch 0. Real fingers are touches and
// pointers with the lowest free id. Ctrl + wheel pinches with two made-up fingers around the
// cursor. F5 / F6 turn the device counter-clockwise / clockwise; Ctrl + arrow keys set its
// orientation directly. Typed text, Backspace, Enter and Ctrl+V feed the focused input field.
class InputMapper {
public:
    void SetView(ViewMetrics view) { m_view = view; }

    // Before the frame's events: ended touches go, the rest become stationary, the per-frame
    // queues empty.
    void BeginFrame(Input& input);
    InputOutcome Handle(const SDL_Event& event, Input& input, Screen& screen);
    // After the frame's events: publishes the touches.
    void EndFrame(Input& input);

    // Window coordinates (pixel centres) and normalised touch coordinates to screen pixels.
    Vec2 FromWindow(float x, float y) const;
    Vec2 FromNormalised(float x, float y) const;

private:
    int FreeId() const;
    Touch* Find(int id);
    void Begin(int id, Vec2 at);
    void Move(int id, Vec2 at);
    void End(int id, TouchPhase phase);
    void Pointer(Input& input, PointerAction action, int id, Vec2 at);
    void Wheel(Input& input, const SDL_MouseWheelEvent& wheel);
    void Pinch(int steps, Input& input);
    void Key(const SDL_KeyboardEvent& key, Input& input, Screen& screen);

    ViewMetrics m_view;
    std::vector<Touch> m_touches;
    std::map<SDL_FingerID, int> m_fingers;
    bool m_mouseDown = false;
    struct PinchState {
        int first = 0, second = 0;
        Vec2 centre;
        float spread = 0;
        int idleFrames = 0;
    };
    std::optional<PinchState> m_pinch;
};

} // namespace zeko::platform
