/*
 * The tests pin down the order in which a scene calls its behaviours. Recorders on several
 * elements write to one shared journal, so comparing it with an exact list checks both which calls
 * were made and how those of different behaviours interleave. Small behaviours defined here add
 * the special cases: one that creates another during Update, one that throws and one that destroys
 * an element.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine_test.h"
#include "recorder.h"

namespace zeko {
namespace {

using test::Recorder;

class EngineBehaviour : public test::EngineTest {
protected:
    std::vector<std::string> journal;
    Recorder& On(Element& e, const std::string& name) { return *e.AddComponent<Recorder>(journal, name); }
};

TEST_F(EngineBehaviour, StartsBeforeTheFirstUpdateAndOnlyWhileActive) {
    Element& shown = Add("Shown");
    Element& hidden = Add("Hidden");
    hidden.SetActive(false);
    On(shown, "a");
    On(hidden, "b");
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate"}));
    journal.clear();
    hidden.SetActive(true);
    Frames(1);
    // Every pending Start runs before the frame's first Update.
    EXPECT_EQ(journal, (std::vector<std::string>{"b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
    journal.clear();
    shown.SetActive(false);
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"b.Update", "b.LateUpdate"}));
}

// Late is added to the scene first but gets its recorder second, so the expected order can only
// come from the creation of the components, not from their elements.
TEST_F(EngineBehaviour, UpdatesInCreationOrder) {
    Element& late = Add("Late");
    Element& early = Add("Early");
    On(early, "first");
    On(late, "second");
    On(early, "third");
    Frames(1);
    journal.clear();
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"first.Update", "second.Update", "third.Update", "first.LateUpdate",
                                                 "second.LateUpdate", "third.LateUpdate"}));
}

class Spawner : public Behaviour {
public:
    explicit Spawner(std::vector<std::string>& journal) : m_journal(journal) {}
    void Update() override {
        // Update runs every frame; without the flag a further recorder would be added each time.
        if (m_done) return;
        m_done = true;
        element().AddComponent<Recorder>(m_journal, "spawned");
    }

private:
    std::vector<std::string>& m_journal;
    bool m_done = false;
};

// The spawner itself writes nothing, so an empty journal after the first frame shows that the new
// recorder got neither Start nor LateUpdate in the frame that created it.
TEST_F(EngineBehaviour, ABehaviourCreatedDuringUpdateStartsNextFrame) {
    Element& e = Add("E");
    e.AddComponent<Spawner>(journal);
    Frames(1);
    EXPECT_TRUE(journal.empty());
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"spawned.Start", "spawned.Update", "spawned.LateUpdate"}));
}

class Thrower : public Behaviour {
    void Update() override { throw std::runtime_error("broken"); }
};

// The recorder sits on the same element and was added after the thrower, so its three entries show
// that the failure skips nothing but the failing call.
TEST_F(EngineBehaviour, AFailingUpdateIsLoggedAndTheFrameGoesOn) {
    Element& e = Add("Bad");
    e.AddComponent<Thrower>();
    On(e, "after");
    EXPECT_NO_THROW(Frames(1));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Root/Bad: Update failed: broken");
    EXPECT_EQ(journal, (std::vector<std::string>{"after.Start", "after.Update", "after.LateUpdate"}));
}

TEST_F(EngineBehaviour, FrameRunsUpdateThenTasksThenLateUpdateThenDestroys) {
    Element& e = Add("E");
    Element& doomed = Add("Doomed");
    Recorder& r = On(e, "r");
    Frames(1);
    journal.clear();
    // The closure is kept in a named variable because the coroutine reaches its captures through
    // it after the first suspension; a temporary would be gone by then.
    auto task = [&]() -> Task<> {
        co_await NextFrame();
        r.Note("task");
    };
    r.StartTask(task());
    struct Destroyer : Behaviour {
        Element* target = nullptr;
        std::vector<std::string>* journal = nullptr;
        // The exchange clears target, so Destroy is called in the first of the two frames only.
        // LateUpdate of that frame still finds the element, and that of the next one does not.
        void Update() override { if (target) scene().Destroy(std::exchange(target, nullptr)); }
        void LateUpdate() override { journal->push_back(scene().Find("Doomed") ? "doomed.present" : "doomed.gone"); }
    };
    auto* d = e.AddComponent<Destroyer>();
    d->target = &doomed;
    d->journal = &journal;
    Frames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Update", "r.task", "r.LateUpdate", "doomed.present", "r.Update", "r.LateUpdate",
                                                 "doomed.gone"}));
    EXPECT_EQ(scene->Find("Doomed"), nullptr);
}

// No frame runs before Quit, so b is reached although it is inactive and neither recorder has had
// its Start.
TEST_F(EngineBehaviour, QuitReachesEveryBehaviour) {
    Element& hidden = Add("Hidden");
    hidden.SetActive(false);
    On(Add("Shown"), "a");
    On(hidden, "b");
    scene->Quit();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Quit", "b.Quit"}));
}

} // namespace
} // namespace zeko
