#pragma once
// The device as the app sees it: screen, application settings, input.
#include <string>
#include <vector>

#include "engine/math.h"

namespace zeko {

enum class DeviceOrientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, FaceUp, FaceDown };

struct Screen {
    int width = 1080;           // pixels
    int height = 1920;
    Rect safeArea{0, 0, 1080, 1920};
    DeviceOrientation orientation = DeviceOrientation::Portrait;
    float dpi = 420;
    // Layout units are screen width / 1440 pixels.
    static constexpr float kReferenceWidth = 1440;
    float ScaleFactor() const { return float(width) / kReferenceWidth; }
};

struct Application {
    int targetFrameRate = -1;
    int sleepTimeout = -2;          // -1 never sleep, -2 system setting
    std::string persistentDataPath;
    std::string temporaryCachePath;
    std::string version;
    bool quitRequested = false;
    void Quit() { quitRequested = true; }
};
constexpr int kNeverSleep = -1;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;        // screen pixels
    Vec2 deltaPosition;   // since the last frame
    TouchPhase phase = TouchPhase::Began;
};

enum class PointerAction { Down, Move, Up, Scroll };

struct PointerInput {
    PointerInput() = default;
    PointerInput(PointerAction action_, int pointerId_, Vec2 position_, bool beginDragNow_ = false, Vec2 scrollDelta_ = {})
        : action(action_), pointerId(pointerId_), position(position_), beginDragNow(beginDragNow_), scrollDelta(scrollDelta_) {}

    PointerAction action = PointerAction::Down;
    int pointerId = 0;
    Vec2 position;               // screen pixels
    bool beginDragNow = false;   // the driver's drag starts dragging without the threshold
    Vec2 scrollDelta;            // Scroll: wheel steps, x towards the right, y away from the user
};

// Filled by the platform (or the driver) before each frame; read by the scene's event system
// and by behaviours that poll touches.
struct Input {
    std::vector<PointerInput> pointerQueue;
    std::vector<Touch> touches;
    bool touchSupported = true;
    Vec2 mousePosition;
    std::string typedText;        // UTF-8 typed since the last frame, for the focused input field
    int backspaces = 0;
    bool submit = false;          // Enter pressed
};

} // namespace zeko
