/*
 * Turns SDL events into the touches, pointer queue and text of one frame's Input. The caller runs
 * BeginFrame, then Handle for each event, then EndFrame; touch changes collect in m_touches and
 * reach the Input only in that last step. Pointer events and text go into the Input at once. The
 * mouse acts as touch 0, while real fingers and the two made-up pinch fingers take ids that are
 * free when they begin.
 */
#include "platform/sdl/input_mapper.h"

#include <algorithm>

namespace zeko::platform {
namespace {

// The made-up pinch fingers start this far apart (a share of the screen width), move this much
// per wheel step, and lift after this many frames without a step.
constexpr float kPinchStartSpread = 0.25f;
constexpr float kPinchStep = 0.02f;
// Keeps the two fingers from meeting or crossing when the wheel pinches inwards.
constexpr float kPinchMinSpread = 0.02f;
constexpr int kPinchIdleFrames = 12;

// The order matters: Turn steps through this table, so neighbours must be a quarter turn apart.
constexpr DeviceOrientation kCounterClockwise[] = {DeviceOrientation::Portrait, DeviceOrientation::LandscapeLeft,
                                                    DeviceOrientation::PortraitUpsideDown, DeviceOrientation::LandscapeRight};

DeviceOrientation Turn(DeviceOrientation from, int steps) {
    int at = 0;
    for (int i = 0; i < 4; ++i)
        if (kCounterClockwise[i] == from) at = i;
    // The remainder of a negative number is negative in C++, so 4 is added: from Portrait, -1
    // becomes 3, LandscapeRight.
    return kCounterClockwise[((at + steps) % 4 + 4) % 4];
}

} // namespace

// Scales window units to screen pixels and flips y to point up. The half aims at the middle of a
// window unit: with a 400 x 800 window and an 800 x 1600 screen, (0, 0) becomes (1, 1599).
Vec2 InputMapper::FromWindow(float x, float y) const {
    float sx = float(m_view.screenWidth) / float(std::max(1, m_view.windowWidth));
    float sy = float(m_view.screenHeight) / float(std::max(1, m_view.windowHeight));
    return {(x + 0.5f) * sx, float(m_view.screenHeight) - (y + 0.5f) * sy};
}

// SDL gives finger positions as shares of the window, so its size is not needed: y 0.25 on a 1600
// high screen becomes 1200.
Vec2 InputMapper::FromNormalised(float x, float y) const {
    return {x * float(m_view.screenWidth), float(m_view.screenHeight) * (1 - y)};
}

void InputMapper::BeginFrame(Input& input) {
    // Touches that ended last frame have been published once by now. Removing them before the
    // pinch check below lets a pinch that ends here show its Ended phase for a frame too.
    std::erase_if(m_touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : m_touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    // The count goes up before the test, so the fingers lift in the 13th BeginFrame after the last
    // step.
    if (m_pinch && ++m_pinch->idleFrames > kPinchIdleFrames) {
        End(m_pinch->first, TouchPhase::Ended);
        End(m_pinch->second, TouchPhase::Ended);
        m_pinch.reset();
    }
    // Only what belongs to a single frame is cleared; mousePosition stays, as a still mouse sends
    // no events.
    input.pointerQueue.clear();
    input.typedText.clear();
    input.backspaces = 0;
    input.submit = false;
}

void InputMapper::EndFrame(Input& input) {
    input.touches = m_touches;
}

// Returns the lowest id not in m_touches. A touch that ended in this frame still holds its id
// until the next BeginFrame.
int InputMapper::FreeId() const {
    for (int id = 0;; ++id)
        if (std::none_of(m_touches.begin(), m_touches.end(), [id](const Touch& t) { return t.fingerId == id; })) return id;
}

// The pointer goes into the vector, so it must not be kept across a Begin or BeginFrame.
Touch* InputMapper::Find(int id) {
    auto it = std::find_if(m_touches.begin(), m_touches.end(), [id](const Touch& t) { return t.fingerId == id; });
    return it == m_touches.end() ? nullptr : &*it;
}

void InputMapper::Begin(int id, Vec2 at) {
    // A press that follows a release within one frame finds the old entry still there and restarts
    // it, so the id is not listed twice.
    if (Touch* t = Find(id)) {
        *t = Touch{id, at, {}, TouchPhase::Began};
        return;
    }
    m_touches.push_back(Touch{id, at, {}, TouchPhase::Began});
}

void InputMapper::Move(int id, Vec2 at) {
    Touch* t = Find(id);
    // Without this check a late move would turn a lifted touch back into a moving one.
    if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return;
    // Several moves in a frame add up: from 10 to 14 to 11 gives a delta of 1.
    t->deltaPosition += at - t->position;
    t->position = at;
    // Began lasts the whole frame even if the touch moves, so the start is not missed.
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
}

void InputMapper::End(int id, TouchPhase phase) {
    if (Touch* t = Find(id)) t->phase = phase;
}

void InputMapper::Pointer(Input& input, PointerAction action, int id, Vec2 at) {
    // Many motion events arrive per frame; the event system needs only the last of a run.
    auto& queue = input.pointerQueue;
    // Only the last entry is compared, so a move is never merged across a press, a release or
    // another pointer's move.
    if (action == PointerAction::Move && !queue.empty() && queue.back().action == PointerAction::Move &&
        queue.back().pointerId == id) {
        queue.back().position = at;
        return;
    }
    queue.push_back(PointerInput{action, id, at, false});
}

void InputMapper::Wheel(Input& input, const SDL_MouseWheelEvent& wheel) {
    if (wheel.which == SDL_TOUCH_MOUSEID) return;
    // Touchpads give fractions of a step; "natural" scrolling reports its steps the other way.
    const float sign = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
    // The precise value wins unless it is zero: a quarter step arrives as 0.25 here although the
    // whole count is 0.
    const float x = wheel.preciseX != 0 ? wheel.preciseX : float(wheel.x);
    const float y = wheel.preciseY != 0 ? wheel.preciseY : float(wheel.y);
    const Vec2 steps{sign * x, sign * y};
    if (steps == Vec2{}) return;
    // Steps of one frame add up into one scroll event where the pointer is.
    auto& queue = input.pointerQueue;
    if (!queue.empty() && queue.back().action == PointerAction::Scroll && queue.back().position == input.mousePosition) {
        queue.back().scrollDelta = queue.back().scrollDelta + steps;
        return;
    }
    queue.push_back(PointerInput{PointerAction::Scroll, 0, input.mousePosition, false, steps});
}

// Changes touches only and queues no pointer events. The centre is fixed where the mouse was at
// the first step.
void InputMapper::Pinch(int steps, Input& input) {
    float width = float(m_view.screenWidth);
    if (!m_pinch) {
        PinchState pinch;
        pinch.centre = input.mousePosition;
        pinch.spread = kPinchStartSpread * width;
        pinch.first = FreeId();
        Begin(pinch.first, pinch.centre - Vec2{pinch.spread / 2, 0});
        // Asked for only after the first touch has begun, or FreeId would hand out the same id
        // twice.
        pinch.second = FreeId();
        Begin(pinch.second, pinch.centre + Vec2{pinch.spread / 2, 0});
        m_pinch = pinch;
    }
    m_pinch->idleFrames = 0;
    // On a screen 1000 wide the spread starts at 250; three steps out make it 310, which puts each
    // finger 155 from the centre.
    m_pinch->spread = std::max(kPinchMinSpread * width, m_pinch->spread + float(steps) * kPinchStep * width);
    Move(m_pinch->first, m_pinch->centre - Vec2{m_pinch->spread / 2, 0});
    Move(m_pinch->second, m_pinch->centre + Vec2{m_pinch->spread / 2, 0});
}

void InputMapper::Key(const SDL_KeyboardEvent& key, Input& input, Screen& screen) {
    bool ctrl = (key.keysym.mod & KMOD_CTRL) != 0;
    switch (key.keysym.sym) {
    case SDLK_BACKSPACE: ++input.backspaces; break;
    case SDLK_RETURN: case SDLK_KP_ENTER: input.submit = true; break;
    // Repeats are ignored so that a held key turns the screen once. The Ctrl and arrow keys set a
    // fixed orientation, so repeats do no harm there.
    case SDLK_F5: if (!key.repeat) screen.orientation = Turn(screen.orientation, 1); break;
    case SDLK_F6: if (!key.repeat) screen.orientation = Turn(screen.orientation, -1); break;
    case SDLK_UP: if (ctrl) screen.orientation = DeviceOrientation::Portrait; break;
    case SDLK_DOWN: if (ctrl) screen.orientation = DeviceOrientation::PortraitUpsideDown; break;
    case SDLK_LEFT: if (ctrl) screen.orientation = DeviceOrientation::LandscapeLeft; break;
    case SDLK_RIGHT: if (ctrl) screen.orientation = DeviceOrientation::LandscapeRight; break;
    case SDLK_v:
        if (ctrl && SDL_HasClipboardText()) {
            // SDL allocates this text for the caller, who must release it with SDL_free.
            char* text = SDL_GetClipboardText();
            input.typedText += text;
            SDL_free(text);
        }
        break;
    default: break;
    }
}

InputOutcome InputMapper::Handle(const SDL_Event& event, Input& input, Screen& screen) {
    switch (event.type) {
    case SDL_QUIT:
        return InputOutcome::Quit;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) return InputOutcome::Resized;
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && m_mouseDown) {
            // The button may come up where we cannot see it; end the press now.
            m_mouseDown = false;
            // The touch is cancelled but the pointer still gets its Up, so no press stays open.
            // With m_mouseDown cleared, a real release that arrives later is ignored.
            End(0, TouchPhase::Canceled);
            Pointer(input, PointerAction::Up, 0, input.mousePosition);
        }
        return InputOutcome::None;
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) return InputOutcome::None;  // a finger, handled below
        input.mousePosition = FromWindow(float(event.motion.x), float(event.motion.y));
        Pointer(input, PointerAction::Move, 0, input.mousePosition);
        if (m_mouseDown) Move(0, input.mousePosition);
        return InputOutcome::None;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return InputOutcome::None;
        input.mousePosition = FromWindow(float(event.button.x), float(event.button.y));
        bool down = event.type == SDL_MOUSEBUTTONDOWN;
        // Skips a release whose press has already been ended, and a second press without a
        // release.
        if (down == m_mouseDown) return InputOutcome::None;
        m_mouseDown = down;
        Pointer(input, down ? PointerAction::Down : PointerAction::Up, 0, input.mousePosition);
        if (down) {
            Begin(0, input.mousePosition);
        } else {
            // End keeps the last position, and Move ignores an ended touch, so the move must come
            // first.
            Move(0, input.mousePosition);
            End(0, TouchPhase::Ended);
        }
        return InputOutcome::None;
    }
    case SDL_MOUSEWHEEL:
        if (SDL_GetModState() & KMOD_CTRL) {
            // Pinching counts whole steps only; a fraction that SDL reports as y = 0 does nothing.
            if (event.wheel.y != 0) Pinch(event.wheel.y, input);
        } else {
            Wheel(input, event.wheel);
        }
        return InputOutcome::None;
    case SDL_FINGERDOWN: {
        // m_fingers ties SDL's finger ids to our small ones; a second down for a held finger would
        // otherwise start another touch.
        if (m_fingers.contains(event.tfinger.fingerId)) return InputOutcome::None;
        int id = FreeId();
        m_fingers[event.tfinger.fingerId] = id;
        Vec2 at = FromNormalised(event.tfinger.x, event.tfinger.y);
        Begin(id, at);
        Pointer(input, PointerAction::Down, id, at);
        return InputOutcome::None;
    }
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        auto it = m_fingers.find(event.tfinger.fingerId);
        if (it == m_fingers.end()) return InputOutcome::None;
        // Copied out because the erase below invalidates the iterator while the id is still needed
        // for the pointer event.
        int id = it->second;
        Vec2 at = FromNormalised(event.tfinger.x, event.tfinger.y);
        Move(id, at);
        if (event.type == SDL_FINGERUP) {
            End(id, TouchPhase::Ended);
            m_fingers.erase(it);
        }
        Pointer(input, event.type == SDL_FINGERUP ? PointerAction::Up : PointerAction::Move, id, at);
        return InputOutcome::None;
    }
    case SDL_TEXTINPUT:
        // Typed characters come from here; Key adds text only when pasting, so a letter is not
        // entered twice.
        input.typedText += event.text.text;
        return InputOutcome::None;
    case SDL_KEYDOWN:
        Key(event.key, input, screen);
        return InputOutcome::None;
    default:
        return InputOutcome::None;
    }
}

} // namespace zeko::platform
