/*
 * Drives the rotating loading icon through a simulated minute of frames and notes each frame at
 * which the icon's z angle changes. Those frame numbers must fall on exact multiples of the time
 * step, and the final angle must match the number of steps taken. A second test leaves the icon
 * unset and expects an error instead of a rotation.
 */
#include "device/simple_rotation_loading.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "device_test.h"

using namespace zeko;

namespace {
// The smaller angle between two directions, in degrees.
float AngleBetween(float a, float b) {
    // Whole turns drop out first, then the shorter way round is taken: 350 and 0 differ by 350, so
    // the result is 10.
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return std::min(d, 360 - d);
}
} // namespace

TEST_F(Device, RotationLoadingTurnsInStepsAtItsTimeStep) {
    struct Case {
        float timeStep, oneStepAngle;
        float frame;  // seconds of the simulated clock's step
        int framesPerStep;
    };
    const Case cases[] = {
        {0.1f, -30, 1.0f / 60, 6},  // ten jumps a second, clockwise
        {0.1f, -30, 0.02f, 5},
        {0.25f, 45, 1.0f / 60, 15},
        {0.5f, -90, 1.0f / 30, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.timeStep << " s steps, " << c.frame << " s frames");
        Element& spinner = Add("Loading");
        Element& icon = Add("Icon", &spinner);
        auto* loading = spinner.AddComponent<SimpleRotationLoading>();
        loading->_mainIcon = &icon;
        loading->_timeStep = c.timeStep;
        loading->_oneStepAngle = c.oneStepAngle;

        // Rounded, not truncated, because the float quotient can land just below the whole number;
        // 1/60 s frames give 3600.
        const int frames = int(std::lround(60 / c.frame));  // a minute
        std::vector<int> stepFrames;
        float angle = icon.localEulerAngles().z;
        for (int frame = 1; frame <= frames; ++frame) {
            scene.Frame(c.frame);
            const float now = icon.localEulerAngles().z;
            if (now != angle) stepFrames.push_back(frame);
            angle = now;
        }
        // At 1/60 s with six frames a step, 3600 / 6 = 600 changes are due.
        ASSERT_EQ(int(stepFrames.size()), frames / c.framesPerStep);
        // Checking each frame exposes drift that a matching total could hide: step index 599 must
        // fall on frame 3600.
        for (size_t i = 0; i < stepFrames.size(); ++i) EXPECT_EQ(stepFrames[i], int(i + 1) * c.framesPerStep) << "step " << i;
        EXPECT_LT(AngleBetween(angle, c.oneStepAngle * float(stepFrames.size())), 0.01f);
        scene.DestroyImmediate(&spinner);
    }
}

TEST_F(Device, RotationLoadingWithoutIconReportsItAndTurnsNothing) {
    Element& spinner = Add("Loading");
    spinner.AddComponent<SimpleRotationLoading>();
    Frames(30);
    // One error after thirty frames means the problem is not reported again on each update.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("_mainIcon"), std::string::npos);
    EXPECT_NE(errors[0].find("Loading"), std::string::npos);
}
