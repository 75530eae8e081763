/*
 * Feeds made-up touches to the gesture component one frame at a time and compares the model's
 * scale and rotation with worked values. Each test builds a rig of two sibling elements, a model
 * and a carrier for the component, and passes touches through TouchFrame, so the component meets
 * them in its ordinary Update. Several tests also check that a pinch does not turn the model and a
 * swipe does not scale it.
 */
#include "device/pinch_zoom_swipe_rotate.h"

#include <cmath>
#include <vector>

#include "device_test.h"

using namespace zeko;
using ZekoSystems::PinchZoomSwipeRotate;

namespace {
Touch Moved(Vec2 position, Vec2 delta, int finger = 0) {
    return {finger, position, delta, TouchPhase::Moved};
}

// Two fingers 100 px apart, each moving outwards by half of change.
std::vector<Touch> Pinch(float change) {
    // The positions are those after the move: a change of 10 gives x 495 and 605, 110 px apart,
    // and taking off the deltas gives back 500 and 600.
    return {Moved({500 - change / 2, 1000}, {-change / 2, 0}, 0), Moved({600 + change / 2, 1000}, {change / 2, 0}, 1)};
}

// One frame with these touches down.
void TouchFrame(Scene& scene, std::vector<Touch> touches) {
    scene.input().touches = std::move(touches);
    scene.Frame(1.0f / 60);
    // Cleared so that a later frame does not apply the same touches again.
    scene.input().touches.clear();
}

void ExpectSameRotation(Quat a, Quat b) {
    // q and -q are the same rotation.
    const float dot = a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
    EXPECT_NEAR(std::fabs(dot), 1.0f, 1e-6f);
}

void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

// A model element and the gesture component that turns and scales it.
struct GestureRig {
    // The root owns both elements; the rig holds only references, so the names the tests unpack
    // from it reach the elements in the scene.
    explicit GestureRig(Element& root)
        : model(*root.AppendChild(std::make_unique<Element>("Model"))),
          gesture(*root.AppendChild(std::make_unique<Element>("Gestures"))->AddComponent<PinchZoomSwipeRotate>()) {
        gesture.elementToZoom = &model;
    }
    Element& model;
    PinchZoomSwipeRotate& gesture;
};
} // namespace

TEST_F(Device, GesturePinchScalesWithinTheLimits) {
    auto [model, gesture] = GestureRig(scene.root());
    struct Case {
        const char* name;
        float scale;
        float change;  // pixels the fingers' distance grows by
        bool orthographic;
        float perspectiveSpeed, orthoSpeed;
        float expected;
    };
    // Expected scales are start + change * speed * 0.005: the orthographic case is 1 + 10 * 4 *
    // 0.005 = 1.2, the perspective one 1 + 10 * 0.5 * 0.005 = 1.025.
    const Case cases[] = {
        {"pinch-out applied", 1.3f, 10, false, 1, 1, 1.35f},
        {"pinch-out past the maximum refused", 1.38f, 10, false, 1, 1, 1.38f},
        {"pinch-in past the minimum refused", 0.42f, -10, false, 1, 1, 0.42f},
        {"pinch-in applied", 1.0f, -10, false, 1, 1, 0.95f},
        {"perspective speed", 1.0f, 10, false, 0.5f, 4, 1.025f},
        {"orthographic speed", 1.0f, 10, true, 0.5f, 4, 1.2f},
        {"fingers keeping their distance", 1.0f, 0, false, 1, 1, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model.rt.localScale = {c.scale, c.scale, c.scale};
        gesture.mainCameraOrthographic = c.orthographic;
        gesture.perspectiveZoomSpeed = c.perspectiveSpeed;
        gesture.orthoZoomSpeed = c.orthoSpeed;
        TouchFrame(scene, Pinch(c.change));
        ExpectNear(model.rt.localScale, {c.expected, c.expected, c.expected});
        EXPECT_EQ(model.rt.localRotation, Quat::Identity());
    }
}

TEST_F(Device, GesturePinchNeverDropsBelowTheMinimum) {
    auto [model, gesture] = GestureRig(scene.root());
    // Each frame asks for -0.05, 200 of them for -10 in all, so the refusals have to stop the
    // scale within one step of the minimum.
    for (int i = 0; i < 200; ++i) TouchFrame(scene, Pinch(-10));
    EXPECT_GE(model.rt.localScale.x, PinchZoomSwipeRotate::minScale);
    EXPECT_LT(model.rt.localScale.x, PinchZoomSwipeRotate::minScale + 0.05f);
}

TEST_F(Device, GestureOneFingerTurnsByTheVerticalMovementOnly) {
    auto [model, gesture] = GestureRig(scene.root());
    struct Case {
        const char* name;
        Touch touch;
        float expectedDegrees;
    };
    // 8 px times 1.25 degrees per pixel is 10; the last two cases carry the same movement but not
    // the Moved phase, so they turn nothing.
    const Case cases[] = {
        {"upwards", Moved({500, 900}, {0, 8}), 10},
        {"downwards", Moved({500, 900}, {0, -8}), -10},
        {"horizontal swipe", Moved({500, 900}, {40, 0}), 0},
        {"diagonal counts its vertical part", Moved({500, 900}, {30, 8}), 10},
        {"touch just down", {0, {500, 900}, {0, 8}, TouchPhase::Began}, 0},
        {"touch resting", {0, {500, 900}, {0, 8}, TouchPhase::Stationary}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model.rt.localRotation = Quat::Identity();
        TouchFrame(scene, {c.touch});
        ExpectSameRotation(model.rt.localRotation, Quat::AngleAxis(c.expectedDegrees, {0, 1, 0}));
        EXPECT_EQ(model.rt.localScale, (Vec3{1, 1, 1}));
    }
}

TEST_F(Device, GestureSwipeTurnsAboutTheElementsOwnVerticalAxis) {
    auto [model, gesture] = GestureRig(scene.root());
    const Quat tilted = Quat::Euler({0, 0, 90});
    model.rt.localRotation = tilted;
    TouchFrame(scene, {Moved({500, 900}, {0, 16})});
    const Quat turned = model.rt.localRotation;
    // 16 px is a 20 degree turn. The model's own vertical axis must stay where the tilt put it,
    // which a turn about the parent's vertical axis would not do.
    ExpectNear(turned.Rotate({0, 1, 0}), tilted.Rotate({0, 1, 0}));
    ExpectNear(turned.Rotate({1, 0, 0}), tilted.Rotate(Quat::AngleAxis(20, {0, 1, 0}).Rotate({1, 0, 0})));
}

TEST_F(Device, GestureThreeOrMoreTouchesDoNothing) {
    auto [model, gesture] = GestureRig(scene.root());
    for (int fingers : {3, 4}) {
        SCOPED_TRACE(fingers);
        std::vector<Touch> touches;
        // These movements would count with fewer fingers: the first alone turns 10 degrees, and
        // the first two move 20 px apart.
        for (int i = 0; i < fingers; ++i) touches.push_back(Moved({100.0f + 200 * float(i), 900}, {float(i) * 20, 8}, i));
        TouchFrame(scene, touches);
        EXPECT_EQ(model.rt.localRotation, Quat::Identity());
        EXPECT_EQ(model.rt.localScale, (Vec3{1, 1, 1}));
    }
}

TEST_F(Device, GestureWithoutElementToZoomReportsItOnce) {
    auto [model, gesture] = GestureRig(scene.root());
    gesture.elementToZoom = nullptr;
    TouchFrame(scene, {Moved({500, 900}, {0, 8})});
    TouchFrame(scene, Pinch(10));
    EXPECT_EQ(model.rt.localRotation, Quat::Identity());
    // Start logs the error and Update returns without one, so two frames still give one line.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("elementToZoom"), std::string::npos);
}
