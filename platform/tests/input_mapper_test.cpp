/*
 * Feeds hand-made SDL events through InputMapper one frame at a time and checks the pointer queue,
 * touches, typed text and device orientation that result. The fixture keeps one mapper, Input and
 * Screen for a whole test, so presses and touches carry over from frame to frame. A frame is
 * BeginFrame, then Handle for each event, then EndFrame; results are read after that and before
 * the next frame replaces them. Expected positions are screen pixels counted from the bottom left,
 * while events carry window points or fractions counted from the top left.
 */
#include <gtest/gtest.h>

#include "platform/sdl/input_mapper.h"

namespace zeko::platform {
namespace {

// A 450 × 800 window showing a 900 × 1600 screen (a high-density display).
constexpr ViewMetrics kView{450, 800, 900, 1600};

// Coordinates are window points. Motion and button data are different members of the SDL_Event
// union, so the type decides which one is filled; a type other than motion becomes a left button
// event.
SDL_Event Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = SDL_BUTTON_LEFT;
    }
    return e;
}

// SDL gives finger positions as fractions of the window from the top left, so y = 0.25 lies three
// quarters of the way up the screen.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event KeyDown(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    return e;
}

class InputMapperTest : public ::testing::Test {
protected:
    InputMapperTest() { m_mapper.SetView(kView); }
    // One frame with the given events.
    InputOutcome Frame(std::initializer_list<SDL_Event> events) {
        // The last outcome other than None wins, so an ordinary event after a quit or resize does
        // not hide it.
        InputOutcome last = InputOutcome::None;
        m_mapper.BeginFrame(m_input);
        for (const SDL_Event& e : events) {
            InputOutcome o = m_mapper.Handle(e, m_input, m_screen);
            if (o != InputOutcome::None) last = o;
        }
        m_mapper.EndFrame(m_input);
        return last;
    }
    InputMapper m_mapper;
    Input m_input;
    Screen m_screen;
};

TEST_F(InputMapperTest, WindowPointsBecomeScreenPixelsFromTheBottomLeft) {
    // A window point maps to the centre of the pixels it covers. With a scale of 2, x = 0 gives (0
    // + 0.5) * 2 = 1 and y = 0 gives 1600 - 1 = 1599.
    EXPECT_EQ(m_mapper.FromWindow(0, 0), Vec2(1, 1599));
    EXPECT_EQ(m_mapper.FromWindow(449, 799), Vec2(899, 1));
    // Fractions get no half-point shift: 0.5 * 900 = 450 and (1 - 0.25) * 1600 = 1200.
    EXPECT_EQ(m_mapper.FromNormalised(0.5f, 0.25f), Vec2(450, 1200));
}

TEST_F(InputMapperTest, MouseIsPointerZeroAndTouchZeroWhileHeld) {
    // The motion before the press queues a Move but starts no touch. The press at (100, 200) lands
    // on (100.5 * 2, 1600 - 200.5 * 2) = (201, 1199).
    Frame({Mouse(SDL_MOUSEMOTION, 10, 10), Mouse(SDL_MOUSEBUTTONDOWN, 100, 200)});
    ASSERT_EQ(m_input.pointerQueue.size(), 2u);
    EXPECT_EQ(m_input.pointerQueue[0].action, PointerAction::Move);
    EXPECT_EQ(m_input.pointerQueue[1].action, PointerAction::Down);
    EXPECT_EQ(m_input.pointerQueue[1].pointerId, 0);
    EXPECT_EQ(m_input.pointerQueue[1].position, Vec2(201, 1199));
    ASSERT_EQ(m_input.touches.size(), 1u);
    EXPECT_EQ(m_input.touches[0].phase, TouchPhase::Began);

    // Several motions in one frame: one move with the last position, one touch delta for all.
    Frame({Mouse(SDL_MOUSEMOTION, 110, 200), Mouse(SDL_MOUSEMOTION, 120, 190)});
    ASSERT_EQ(m_input.pointerQueue.size(), 1u);
    EXPECT_EQ(m_input.pointerQueue[0].position, Vec2(241, 1219));
    ASSERT_EQ(m_input.touches.size(), 1u);
    EXPECT_EQ(m_input.touches[0].phase, TouchPhase::Moved);
    // Measured from the press: (241 - 201, 1219 - 1199).
    EXPECT_EQ(m_input.touches[0].deltaPosition, Vec2(40, 20));

    // A held button keeps its touch alive without events, though nothing enters the pointer queue.
    Frame({});
    EXPECT_TRUE(m_input.pointerQueue.empty());
    EXPECT_EQ(m_input.touches[0].phase, TouchPhase::Stationary);
    EXPECT_EQ(m_input.touches[0].deltaPosition, Vec2(0, 0));

    // The ended touch stays visible for exactly this frame, so readers can see the Ended phase;
    // the next frame drops it.
    Frame({Mouse(SDL_MOUSEBUTTONUP, 120, 190)});
    ASSERT_EQ(m_input.pointerQueue.size(), 1u);
    EXPECT_EQ(m_input.pointerQueue[0].action, PointerAction::Up);
    EXPECT_EQ(m_input.touches[0].phase, TouchPhase::Ended);
    Frame({});
    EXPECT_TRUE(m_input.touches.empty());
}

TEST_F(InputMapperTest, FingersAreTouchesAndPointersWithSmallIds) {
    // SDL's ids can be arbitrary numbers; they are replaced by the lowest free small ids in order
    // of arrival.
    Frame({Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.5f), Finger(SDL_FINGERDOWN, 42, 0.75f, 0.5f)});
    ASSERT_EQ(m_input.touches.size(), 2u);
    EXPECT_EQ(m_input.touches[0].fingerId, 0);
    EXPECT_EQ(m_input.touches[1].fingerId, 1);
    EXPECT_EQ(m_input.touches[1].position, Vec2(675, 800));
    ASSERT_EQ(m_input.pointerQueue.size(), 2u);
    EXPECT_EQ(m_input.pointerQueue[1].pointerId, 1);

    // Finger 42 rises from y = 800 to 1200, hence the delta of 400. The lifted finger still holds
    // index 0 during this frame.
    Frame({Finger(SDL_FINGERMOTION, 42, 0.75f, 0.25f), Finger(SDL_FINGERUP, 9001, 0.25f, 0.5f)});
    EXPECT_EQ(m_input.touches[0].phase, TouchPhase::Ended);
    EXPECT_EQ(m_input.touches[1].phase, TouchPhase::Moved);
    EXPECT_EQ(m_input.touches[1].deltaPosition, Vec2(0, 400));

    // The freed id is handed out again.
    Frame({Finger(SDL_FINGERDOWN, 7, 0.1f, 0.1f)});
    ASSERT_EQ(m_input.touches.size(), 2u);
    // The remaining finger moved up to index 0 but keeps id 1, so an index in touches is not a
    // finger id.
    EXPECT_EQ(m_input.touches[1].fingerId, 0);
}

TEST_F(InputMapperTest, CtrlWheelPinchesWithTwoFingersAroundTheCursor) {
    // Wheel events carry no modifier keys, so Ctrl has to be set in SDL's global keyboard state.
    // It outlives the test's mapper and is therefore reset at the end.
    SDL_SetModState(KMOD_LCTRL);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 1;
    Frame({Mouse(SDL_MOUSEMOTION, 225, 400), wheel});
    ASSERT_EQ(m_input.touches.size(), 2u);
    float d0 = Distance(m_input.touches[0].position, m_input.touches[1].position);
    // The two made-up fingers must stay symmetric about the cursor, or zooming would also drag the
    // content.
    Vec2 centre = (m_input.touches[0].position + m_input.touches[1].position) / 2;
    EXPECT_NEAR(centre.x, m_input.mousePosition.x, 1e-3);
    EXPECT_NEAR(centre.y, m_input.mousePosition.y, 1e-3);

    Frame({wheel, wheel});
    ASSERT_EQ(m_input.touches.size(), 2u);
    float d1 = Distance(m_input.touches[0].position, m_input.touches[1].position);
    // Position minus delta is where a finger was in the previous frame. The distance between those
    // points must equal d0, because a pinch reader takes the zoom factor from the two distances.
    Vec2 previous0 = m_input.touches[0].position - m_input.touches[0].deltaPosition;
    Vec2 previous1 = m_input.touches[1].position - m_input.touches[1].deltaPosition;
    EXPECT_GT(d1, d0);
    EXPECT_NEAR(Distance(previous0, previous1), d0, 1e-3);
    EXPECT_EQ(m_input.touches[0].phase, TouchPhase::Moved);

    wheel.wheel.y = -1;
    Frame({wheel, wheel, wheel});
    EXPECT_LT(Distance(m_input.touches[0].position, m_input.touches[1].position), d1);

    // Without further steps the fingers lift.
    bool lifted = false;
    // The 30 frames only bound the wait. Ended must be seen before the touches vanish, otherwise a
    // gesture reader would never learn that the pinch finished.
    for (int i = 0; i < 30 && !m_input.touches.empty(); ++i) {
        Frame({});
        lifted = lifted || (!m_input.touches.empty() && m_input.touches[0].phase == TouchPhase::Ended);
    }
    EXPECT_TRUE(lifted);
    EXPECT_TRUE(m_input.touches.empty());
    SDL_SetModState(KMOD_NONE);
}

TEST_F(InputMapperTest, WheelWithoutCtrlScrollsWhereTheMouseIsAndMakesNoTouches) {
    // Set explicitly because the modifier state is shared by all tests in the process.
    SDL_SetModState(KMOD_NONE);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // Only the whole-step field is set; the precise fields stay zero, and the step must still
    // count.
    wheel.wheel.y = 3;
    Frame({Mouse(SDL_MOUSEMOTION, 225, 400), wheel});
    EXPECT_TRUE(m_input.touches.empty());
    ASSERT_EQ(m_input.pointerQueue.size(), 2u);
    const PointerInput& scroll = m_input.pointerQueue.back();
    EXPECT_EQ(scroll.action, PointerAction::Scroll);
    EXPECT_EQ(scroll.position, m_input.mousePosition);
    EXPECT_EQ(scroll.scrollDelta, (Vec2{0, 3}));

    // A frame's steps add up; touchpad fractions count; "natural" scrolling is turned round.
    SDL_Event fine{};
    fine.type = SDL_MOUSEWHEEL;
    fine.wheel.preciseX = 0.5f;
    fine.wheel.preciseY = -0.25f;
    SDL_Event flipped = wheel;
    flipped.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    // The two fine events give (1, -0.5) and the flipped one turns 3 into -3, so the sum is (1,
    // -3.5), delivered as a single scroll entry.
    Frame({fine, fine, flipped});
    ASSERT_EQ(m_input.pointerQueue.size(), 1u);
    EXPECT_EQ(m_input.pointerQueue[0].scrollDelta, (Vec2{1, -3.5f}));
}

// Keys are pressed in order, each in a frame of its own, starting from a fresh Screen.
struct TurnCase {
    std::vector<SDL_Event> keys;
    DeviceOrientation expected;
};

class DeviceTurns : public InputMapperTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(DeviceTurns, KeysTurnTheDeviceButNotTheScreen) {
    for (const SDL_Event& key : GetParam().keys) Frame({key});
    EXPECT_EQ(m_screen.orientation, GetParam().expected);
    // Turning changes only the orientation value; the portrait size must stay, since the picture
    // itself is not rotated.
    EXPECT_EQ(m_screen.width, 1080);
    EXPECT_EQ(m_screen.height, 1920);
}

// F5 and F6 turn by a quarter relative to the current orientation, so two F5 give upside down and
// four F6 come back to Portrait. Ctrl with an arrow selects an orientation outright: Ctrl+Down
// reaches upside down in one press. The last row shows that an arrow without Ctrl does nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, DeviceTurns,
    ::testing::Values(TurnCase{{KeyDown(SDLK_F5)}, DeviceOrientation::LandscapeLeft},
                      TurnCase{{KeyDown(SDLK_F6)}, DeviceOrientation::LandscapeRight},
                      TurnCase{{KeyDown(SDLK_F5), KeyDown(SDLK_F5)}, DeviceOrientation::PortraitUpsideDown},
                      TurnCase{{KeyDown(SDLK_F5), KeyDown(SDLK_F6)}, DeviceOrientation::Portrait},
                      TurnCase{{KeyDown(SDLK_F6), KeyDown(SDLK_F6), KeyDown(SDLK_F6), KeyDown(SDLK_F6)}, DeviceOrientation::Portrait},
                      TurnCase{{KeyDown(SDLK_LEFT, KMOD_LCTRL)}, DeviceOrientation::LandscapeLeft},
                      TurnCase{{KeyDown(SDLK_RIGHT, KMOD_RCTRL)}, DeviceOrientation::LandscapeRight},
                      TurnCase{{KeyDown(SDLK_DOWN, KMOD_LCTRL)}, DeviceOrientation::PortraitUpsideDown},
                      TurnCase{{KeyDown(SDLK_LEFT, KMOD_LCTRL), KeyDown(SDLK_UP, KMOD_LCTRL)}, DeviceOrientation::Portrait},
                      TurnCase{{KeyDown(SDLK_LEFT)}, DeviceOrientation::Portrait}));

TEST_F(InputMapperTest, TypingFeedsTheFrameAndIsClearedAfterIt) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The event holds a fixed char array, so sizeof is its capacity, and the copy is cut and
    // terminated to fit. The non-ASCII letters take several bytes each.
    SDL_strlcpy(text.text.text, "Grüß", sizeof text.text.text);
    SDL_Event more = text;
    SDL_strlcpy(more.text.text, "e", sizeof more.text.text);
    Frame({text, more, KeyDown(SDLK_BACKSPACE), KeyDown(SDLK_BACKSPACE), KeyDown(SDLK_RETURN)});
    // Backspaces are only counted, not applied to the text of the same frame, so the word stays
    // whole.
    EXPECT_EQ(m_input.typedText, "Grüße");
    EXPECT_EQ(m_input.backspaces, 2);
    EXPECT_TRUE(m_input.submit);
    Frame({});
    EXPECT_EQ(m_input.typedText, "");
    EXPECT_EQ(m_input.backspaces, 0);
    EXPECT_FALSE(m_input.submit);
}

TEST_F(InputMapperTest, QuitAndResizeAreReported) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(Frame({quit}), InputOutcome::Quit);
    SDL_Event resize{};
    resize.type = SDL_WINDOWEVENT;
    resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    EXPECT_EQ(Frame({resize}), InputOutcome::Resized);
}

TEST_F(InputMapperTest, LosingFocusWhilePressedEndsThePress) {
    Frame({Mouse(SDL_MOUSEBUTTONDOWN, 100, 100)});
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // No button release arrives here; the mapper has to make one up, or the press would stay held.
    // The pointer gets an Up, while the touch is Canceled so that it need not count as a tap.
    Frame({lost});
    ASSERT_EQ(m_input.pointerQueue.size(), 1u);
    EXPECT_EQ(m_input.pointerQueue[0].action, PointerAction::Up);
    EXPECT_EQ(m_input.touches[0].phase, TouchPhase::Canceled);
}

} // namespace
} // namespace zeko::platform
