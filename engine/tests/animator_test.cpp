/*
 * The tests run an Animator with a single transition on the parameter "open", which moves a menu
 * between x = -1000 and x = 0 in 0.25 s. The fixture's constructor runs one frame, so a test
 * begins with the pose for false already applied. From there they check the pose over time, the
 * return to defaults on activation and the way an inactive element treats its parameters.
 */
#include <gtest/gtest.h>

#include "engine/ui_misc.h"
#include "engine_test.h"

namespace zeko {
namespace {

class EngineAnimator : public test::EngineTest {
protected:
    EngineAnimator() : menu(Add("Menu")), animator(*menu.AddComponent<Animator>()) {
        Animator::Transition open;
        open.parameter = "open";
        open.whenFalse.anchoredPosition = Vec2{-1000, 0};
        open.whenTrue.anchoredPosition = Vec2{0, 0};
        open.duration = 0.25f;
        animator.transitions.push_back(open);
        animator.defaults["open"] = false;
        Frames(1);
    }
    // Has to stay declared before animator, whose initialiser uses it.
    Element& menu;
    Animator& animator;
};

TEST_F(EngineAnimator, StartsInTheDefaultPose) { EXPECT_EQ(menu.rt.anchoredPosition, (Vec2{-1000, 0})); }

TEST_F(EngineAnimator, OnAnInactiveElementReadsFalseAndIgnoresWrites) {
    animator.SetBool("open", true);
    EXPECT_TRUE(animator.GetBool("open"));
    menu.SetActive(false);
    EXPECT_FALSE(animator.GetBool("open"));
    // "Invert open" on the hidden menu: reads false, writes true, which is ignored.
    animator.SetBool("open", !animator.GetBool("open"));
    menu.SetActive(true);
    EXPECT_FALSE(animator.GetBool("open"));
}

// Only the parent is switched, so the menu's own active flag stays as it was. No frame runs before
// the pose is checked: the snap has to happen during activation.
TEST_F(EngineAnimator, ParametersReturnToTheirDefaultsOnActivation) {
    animator.defaults["open"] = true;
    animator.SetBool("open", false);
    Element& parent = Add("Parent");
    menu.SetParent(&parent);
    parent.SetActive(false);
    parent.SetActive(true);
    EXPECT_TRUE(animator.GetBool("open"));
    EXPECT_EQ(menu.rt.anchoredPosition, (Vec2{0, 0}));  // snapped to the default state's pose
}

TEST_F(EngineAnimator, TransitionsMoveThePoseOverTheDuration) {
    animator.SetBool("open", true);
    // Six steps have to end short of 0.25 s and fifteen have to cover it, so these counts depend
    // on the size of kStep.
    Frames(6);
    EXPECT_GT(menu.rt.anchoredPosition.x, -1000);
    EXPECT_LT(menu.rt.anchoredPosition.x, 0);
    EXPECT_TRUE(scene->HasPendingWork());
    Frames(9);
    EXPECT_EQ(menu.rt.anchoredPosition, (Vec2{0, 0}));
    EXPECT_FALSE(scene->HasPendingWork());
    // At rest the animator leaves the element to the code.
    menu.rt.anchoredPosition = {5, 5};
    Frames(2);
    EXPECT_EQ(menu.rt.anchoredPosition, (Vec2{5, 5}));
}

} // namespace
} // namespace zeko
