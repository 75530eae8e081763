/*
 * Drags a picture with queued pointer events at three screen widths and checks that it ends where
 * the finger does. A drag that skipped the division by the scale factor would miss at any factor
 * other than 1.
 */
#include "device/drag_image.h"

#include "device_test.h"
#include "engine/ui_graphics.h"

using namespace zeko;

TEST_F(Device, DragImageFollowsTheFingerAtAnyScreenWidth) {
    struct Case {
        int width, height;
        Vec2 firstMove, secondMove;  // pixels
    };
    const Case cases[] = {
        {1080, 1920, {30, -12}, {78, -42}},
        {1440, 2560, {30, -12}, {78, -42}},
        {720, 1280, {-20, 16}, {-16, 74}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        scene.screen().width = c.width;
        scene.screen().height = c.height;
        Element& picture = Add("Picture");
        picture.rt.sizeDelta = {600, 400};
        picture.AddComponent<Image>();
        picture.AddComponent<DragImage>();

        const Vec2 before = picture.position();
        const Vec2 finger = before + c.firstMove + c.secondMove;
        auto& queue = scene.input().pointerQueue;
        queue.push_back({PointerAction::Down, 0, before});
        Frames(1);
        queue.push_back({PointerAction::Move, 0, before + c.firstMove});
        Frames(1);
        // The last move and the release share a frame, so the move must be applied before the drag
        // ends.
        queue.push_back({PointerAction::Move, 0, finger});
        queue.push_back({PointerAction::Up, 0, finger});
        Frames(1);

        EXPECT_NEAR(picture.position().x, finger.x, 1e-3f);
        EXPECT_NEAR(picture.position().y, finger.y, 1e-3f);
        // Removed so that the next case's press cannot land on this picture.
        scene.DestroyImmediate(&picture);
    }
}
