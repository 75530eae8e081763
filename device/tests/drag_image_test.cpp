#include "device/drag_image.h"

#include "device_test.h"

using namespace zeko;

TEST_F(Device, DragImageFollowsTheFingerAtAnyScreenWidth) {
    struct Case {
        int width, height;
        Vec2 delta;  // pixels
    };
    const Case cases[] = {
        {1080, 1920, {108, -54}},
        {1440, 2560, {108, -54}},
        {720, 1280, {-36, 90}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        scene.screen().width = c.width;
        scene.screen().height = c.height;
        Element& picture = Add("Picture");
        picture.rt.sizeDelta = {600, 400};
        auto* drag = picture.AddComponent<DragImage>();

        const Vec2 before = picture.position();
        PointerEventData event;
        event.delta = c.delta;
        drag->OnDrag(event);
        drag->OnDrag(event);
        const Vec2 moved = picture.position() - before;
        EXPECT_NEAR(moved.x, 2 * c.delta.x, 1e-3f);
        EXPECT_NEAR(moved.y, 2 * c.delta.y, 1e-3f);
        scene.DestroyImmediate(&picture);
    }
}
