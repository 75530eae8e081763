/*
 * Checks the coroutine tasks that behaviours start: when a wait ends, in which order tasks resume,
 * what stops them and how results and exceptions travel. A task runs at once up to its first wait
 * and is then resumed by the scene's frames, so the tests start tasks, call Frames and compare
 * frame numbers or journal entries. The later tests cover transfer waits, which may be resumed
 * several times within one frame while a pump reports work and a budget or deadline allows it.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine_test.h"
#include "recorder.h"

namespace zeko {
namespace {

using test::Recorder;

class EngineTasks : public test::EngineTest {
protected:
    EngineTasks() : owner(*Add("Owner").AddComponent<Recorder>(journal, "owner")) {}

    // The frame in which the task's wait ended.
    Task<> ResumeFrameAfter(WaitCondition wait, std::uint64_t& frame) {
        // The wait is a parameter by value and so lives in the coroutine itself, but frame is a
        // reference: the caller's variable must exist until the task has ended.
        co_await std::move(wait);
        frame = scene->frameCount();
    }

    // Declared before owner, whose initialiser hands it to the Recorder by reference.
    std::vector<std::string> journal;
    Recorder& owner;
};

// The wait, and the number of frames after the start in which it must end; the frames are 1/60
// second long.
struct SecondsCase {
    float seconds;
    int framesBefore;  // app time already run
    int expectedFrames;
};

class EngineWaitForSeconds : public EngineTasks, public ::testing::WithParamInterface<SecondsCase> {};

TEST_P(EngineWaitForSeconds, ResumesInTheFirstFrameAtOrPastTheTime) {
    const SecondsCase c = GetParam();
    Frames(c.framesBefore);
    const std::uint64_t start = scene->frameCount();
    std::uint64_t resumed = 0;
    owner.StartTask(ResumeFrameAfter(WaitForSeconds(c.seconds), resumed));
    // Two spare frames let a late resumption record its real frame.
    Frames(c.expectedFrames + 2);
    // If the task never resumed, resumed is still 0 and the unsigned difference wraps to a huge
    // number, so the check fails.
    EXPECT_EQ(resumed - start, std::uint64_t(c.expectedFrames));
}

// 0.5 seconds are 30 frames, also after 36000 frames of app time, where summed rounding errors
// could shift the result. 0.02 seconds are 1.2 frames and therefore end in the second. A wait of 0
// still takes one frame.
INSTANTIATE_TEST_SUITE_P(Cases, EngineWaitForSeconds,
                         ::testing::Values(SecondsCase{0.5f, 1, 30}, SecondsCase{0.5f, 36000, 30}, SecondsCase{0.1f, 1, 6},
                                           SecondsCase{2.0f, 7, 120}, SecondsCase{5.0f, 1, 300}, SecondsCase{0.0f, 1, 1},
                                           SecondsCase{1.0f / 60, 1, 1}, SecondsCase{0.02f, 1, 2}));

TEST_F(EngineTasks, BodyRunsAtOnceUpToTheFirstWait) {
    int step = 0;
    // The captures live in the lambda object and not in the coroutine, so the lambda has to stay
    // in a variable for as long as the task may resume.
    auto body = [&]() -> Task<> {
        step = 1;
        co_await NextFrame();
        step = 2;
    };
    TaskHandle h = owner.StartTask(body());
    EXPECT_EQ(step, 1);
    EXPECT_TRUE(h.running());
    Frames(1);
    EXPECT_EQ(step, 2);
    EXPECT_FALSE(h.running());
}

TEST_F(EngineTasks, WaitUntilIsCheckedFromTheNextFrameOn) {
    bool ready = true;
    std::uint64_t resumed = 0;
    Frames(1);
    // Started inside a frame's Update, with the condition already true: not resumed in that frame.
    struct Starter : Behaviour {
        std::function<void()> once;
        // The function is taken out of the member before it is called, so later updates do not
        // start the task again.
        void Update() override { if (once) std::exchange(once, nullptr)(); }
    };
    auto* starter = Add("Starter").AddComponent<Starter>();
    starter->once = [&] { starter->StartTask(ResumeFrameAfter(WaitUntil([&] { return ready; }), resumed)); };
    Frames(1);
    const std::uint64_t started = scene->frameCount();
    // The condition was true all along, so only the rule about the starting frame can have kept
    // the task waiting.
    EXPECT_EQ(resumed, 0u);
    Frames(1);
    EXPECT_EQ(resumed, started + 1);

    ready = false;
    resumed = 0;
    owner.StartTask(ResumeFrameAfter(WaitUntil([&] { return ready; }), resumed));
    Frames(3);
    EXPECT_EQ(resumed, 0u);
    EXPECT_FALSE(scene->HasPendingWork());  // a plain condition is not pending work
    ready = true;
    Frames(1);
    EXPECT_EQ(resumed, scene->frameCount());
}

TEST_F(EngineTasks, ResumeInStartOrder) {
    bool go = false;
    // The name is passed by value, so each task keeps its own copy across the wait.
    auto waiter = [&](std::string name, WaitCondition wait) -> Task<> {
        co_await std::move(wait);
        journal.push_back(name);
    };
    auto& other = *Add("Other").AddComponent<Recorder>(journal, "other");
    Frames(1);
    journal.clear();
    other.StartTask(waiter("first", WaitUntil([&] { return go; })));
    owner.StartTask(waiter("second", WaitForSeconds(0.05f)));
    other.StartTask(waiter("third", WaitUntil([&] { return go; })));
    // 0.05 seconds are three frames, so "second" ends here, while the other two still wait for go.
    Frames(3);
    go = true;
    Frames(1);
    // Recorder entries contain a dot and the names written by the tasks do not, so this leaves the
    // tasks alone.
    std::erase_if(journal, [](const std::string& s) { return s.find('.') != std::string::npos; });
    // Within one frame the start order decides, so "first" comes before "third"; "second" leads
    // only because its wait ended in an earlier frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"second", "first", "third"}));
    journal.clear();
    go = false;
    // Tasks of two owners alternate, which shows that the order is kept across owners and not per
    // owner.
    owner.StartTask(waiter("a", NextFrame()));
    other.StartTask(waiter("b", NextFrame()));
    owner.StartTask(waiter("c", NextFrame()));
    Frames(1);
    std::erase_if(journal, [](const std::string& s) { return s.find('.') != std::string::npos; });
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(EngineTasks, StopTaskEndsItAndEmptiesTheHandle) {
    int resumed = 0;
    auto body = [&]() -> Task<> {
        co_await WaitForSeconds(0.1f);
        ++resumed;
    };
    TaskHandle h = owner.StartTask(body());
    owner.StopTask(h);
    EXPECT_FALSE(h.running());
    // The wait would have ended after 6 frames, so 10 are enough to show that it does not.
    Frames(10);
    EXPECT_EQ(resumed, 0);
    EXPECT_EQ(scene->tasks().Count(), 0);
}

TEST_F(EngineTasks, StopAllTasksFromInsideEndsTheCallerAtItsNextWait) {
    auto& neighbour = *Add("Neighbour").AddComponent<Recorder>(journal, "neighbour");
    auto waiting = [&](Recorder& r) -> Task<> {
        co_await WaitForSeconds(0.05f);
        r.Note("waited");
    };
    auto stopper = [&]() -> Task<> {
        co_await NextFrame();
        // Stops the task that is running this very line: its body goes on to the next co_await and
        // is never resumed from there.
        owner.StopAllTasks();
        owner.Note("after stop");
        co_await NextFrame();
        owner.Note("never");
    };
    TaskHandle w = owner.StartTask(waiting(owner));
    TaskHandle s = owner.StartTask(stopper());
    neighbour.StartTask(waiting(neighbour));
    Frames(1);
    // The owner's other task is stopped in the middle of its wait.
    EXPECT_FALSE(w.running());
    EXPECT_FALSE(s.running());
    Frames(5);
    // Drops the entries of the frame callbacks; "after stop" stays because the match is
    // case-sensitive.
    std::erase_if(journal, [](const std::string& s) { return s.find("Update") != std::string::npos || s.find("Start") != std::string::npos; });
    // The neighbour's task finishes its wait: stopping all tasks reaches only those of the same
    // owner.
    EXPECT_EQ(journal, (std::vector<std::string>{"owner.after stop", "neighbour.waited"}));
    EXPECT_EQ(scene->tasks().CountOwnedBy(&owner), 0);
    EXPECT_EQ(scene->tasks().Count(), 0);
}

TEST_F(EngineTasks, ATaskStoppingItselfBeforeItsFirstWaitGivesAnEmptyHandle) {
    auto body = [&]() -> Task<> {
        // Runs inside StartTask, before the caller has received a handle.
        owner.StopAllTasks();
        co_await NextFrame();
        owner.Note("never");
    };
    TaskHandle h = owner.StartTask(body());
    // StartTask must not return a handle to a task that was stopped on the way.
    EXPECT_FALSE(h.running());
    Frames(2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "owner.never"), 0);
}

TEST_F(EngineTasks, DeactivatingOrDestroyingTheOwnerStopsItsTasks) {
    int resumed = 0;
    auto body = [&]() -> Task<> {
        for (;;) {
            co_await NextFrame();
            ++resumed;
        }
    };
    owner.StartTask(body());
    Frames(2);
    EXPECT_EQ(resumed, 2);
    // Switching off stops the tasks at once, even though the element is active again before the
    // next frame.
    owner.element().SetActive(false);
    owner.element().SetActive(true);
    Frames(2);
    EXPECT_EQ(resumed, 2);  // reactivation does not restart them

    owner.StartTask(body());
    // The destroy is carried out at the end of the frame, after the tasks had their turn, so this
    // task resumes once more and the count goes from 2 to 3.
    scene->Destroy(&owner.element());
    Frames(1);  // still resumed in the frame of the destroy
    EXPECT_EQ(resumed, 3);
    EXPECT_EQ(scene->tasks().Count(), 0);
}

TEST_F(EngineTasks, StartTaskOnAnInactiveElementIsRefusedAndLogged) {
    owner.element().SetActive(false);
    auto body = [&]() -> Task<> { co_await NextFrame(); };
    // The refused task yields an empty handle, and the one logged error names the element's path.
    EXPECT_FALSE(owner.StartTask(body()).running());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Root/Owner"), std::string::npos);
}

Task<int> Sub(float seconds, int value) {
    co_await WaitForSeconds(seconds);
    co_return value;
}

// Waits first, so that the exception is thrown while a frame resumes the task and not inside
// StartTask.
Task<int> Failing() {
    co_await NextFrame();
    throw std::runtime_error("sub failed");
}

TEST_F(EngineTasks, AwaitingASubTaskWaitsForItsWaitsAndGivesItsResult) {
    int result = 0;
    std::uint64_t done = 0;
    auto body = [&]() -> Task<> {
        // Each sub-task waits 0.1 seconds, which is 6 frames, and the second starts in the frame
        // in which the first ends; together they take 12.
        result = co_await Sub(0.1f, 7);
        result += co_await Sub(0.1f, 3);
        done = scene->frameCount();
    };
    const std::uint64_t start = scene->frameCount();
    owner.StartTask(body());
    Frames(20);
    EXPECT_EQ(result, 10);
    EXPECT_EQ(done - start, 12u);
}

TEST_F(EngineTasks, ExceptionsTravelThroughAwaitAndAreLoggedAtTheRoot) {
    std::string caught;
    auto catching = [&]() -> Task<> {
        try {
            co_await Failing();
        } catch (const std::exception& e) {
            caught = e.what();
        }
    };
    owner.StartTask(catching());
    // Nothing catches here, so the exception leaves the outermost task, where it must be logged
    // and not thrown out of Frames.
    auto uncaught = [&]() -> Task<> { co_await Failing(); };
    owner.StartTask(uncaught());
    EXPECT_NO_THROW(Frames(2));
    EXPECT_EQ(caught, "sub failed");
    // One entry only: the exception caught by the other task is not logged.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Task of Root/Owner failed: sub failed");
}

TEST_F(EngineTasks, FinishedTransfersResumeWithinTheFrameWhenPumped) {
    // Each "transfer" finishes at the second pump after it starts.
    int pumps = 0;
    // The finish count goes into a variable of the caller, which lives in the coroutine and so
    // stays valid while the condition refers to it.
    auto transfer = [&](int& readyAt) {
        readyAt = pumps + 2;
        WaitCondition w;
        w.ready = [&pumps, &readyAt] { return pumps >= readyAt; };
        // Marks the wait as one that extra passes in the same frame may end. Unlike a plain
        // condition it also counts as pending work.
        w.transfer = true;
        return w;
    };
    int finished = 0;
    auto chain = [&]() -> Task<> {
        for (int i = 0; i < 5; ++i) {
            int readyAt = 0;
            co_await transfer(readyAt);
            ++finished;
        }
    };
    owner.StartTask(chain());
    EXPECT_TRUE(scene->HasPendingWork());
    Frames(1);
    EXPECT_EQ(finished, 0);  // nothing pumps yet: one frame per step at best
    // The pump's result tells whether anything is still in flight; while it is true, passes may go
    // on.
    scene->tasks().SetTransferPump([&](auto) { return ++pumps > 0; });
    scene->tasks().SetTransferBudget(1.0);
    Frames(1);
    // Five transfers of two pumps each take ten pumps, all within this single frame.
    EXPECT_EQ(finished, 5);
    EXPECT_FALSE(scene->tasks().HasTransferWaits());
}

TEST_F(EngineTasks, ExtraPassesLeaveTimedWaitsAlone) {
    std::uint64_t resumed = 0;
    scene->tasks().SetTransferPump([](auto) { return true; });
    scene->tasks().SetTransferBudget(1.0);
    bool transferDone = false;
    WaitCondition transfer;
    transfer.ready = [&] { return transferDone; };
    transfer.transfer = true;
    auto body = [&]() -> Task<> {
        co_await std::move(transfer);
        co_await NextFrame();
        resumed = scene->frameCount();
    };
    owner.StartTask(body());
    // The first wait can now end in the next frame, which puts the task into NextFrame while
    // passes are still allowed there.
    transferDone = true;
    Frames(1);
    // Had an extra pass also resumed the NextFrame wait, the task would have finished in this
    // frame.
    EXPECT_EQ(resumed, 0u);
    Frames(1);
    EXPECT_EQ(resumed, scene->frameCount());
}

// A "transfer" that finishes once the pump has been called `pumpsNeeded` times since it began.
WaitCondition PumpedTransfer(int& pumps, int pumpsNeeded) {
    WaitCondition w;
    w.ready = [&pumps, readyAt = pumps + pumpsNeeded] { return pumps >= readyAt; };
    w.transfer = true;
    return w;
}

TEST_F(EngineTasks, TransferPassesRunUntilTheDeadlineOfTheirFrameOnly) {
    int pumps = 0;
    scene->tasks().SetTransferPump([&](auto) { return ++pumps > 0; });
    // Without a budget, only a deadline can allow extra passes.
    scene->tasks().SetTransferBudget(0);
    int finished = 0;
    auto chain = [&]() -> Task<> {
        for (int i = 0; i < 3; ++i) {
            co_await PumpedTransfer(pumps, 1);
            ++finished;
        }
    };
    owner.StartTask(chain());
    // A deadline already past: no extra pass at all, so a frame whose own work overran ends now.
    scene->tasks().SetTransferDeadline(std::chrono::steady_clock::now() - std::chrono::milliseconds(1));
    Frames(1);
    // The pump is not called even once when the deadline has passed.
    EXPECT_EQ(pumps, 0);
    EXPECT_EQ(finished, 0);
    scene->tasks().SetTransferDeadline(std::chrono::steady_clock::now() + std::chrono::seconds(10));
    Frames(1);
    // Each transfer needs one pump, so three passes finish the whole chain long before the
    // deadline.
    EXPECT_EQ(finished, 3);
    // The deadline held for that frame only; the budget of 0 applies again.
    owner.StartTask(chain());
    Frames(1);
    EXPECT_EQ(finished, 3);
}

TEST_F(EngineTasks, TransferPassesEndWhenThePumpHasNothingInFlight) {
    int pumps = 0;
    // Nothing in flight could end the wait (its transfer was cancelled): the passes stop at once
    // instead of spinning through the budget.
    scene->tasks().SetTransferPump([&](auto) {
        ++pumps;
        // False reports that nothing is in flight, although the wait is still open.
        return false;
    });
    scene->tasks().SetTransferBudget(60);
    // The wait needs 1000 pumps, so passes that ignored the pump's result would show up as a much
    // higher count.
    auto body = [&]() -> Task<> { co_await PumpedTransfer(pumps, 1000); };
    owner.StartTask(body());
    Frames(1);
    EXPECT_EQ(pumps, 1);
    // Ending the passes does not end the wait: the task stays suspended.
    EXPECT_TRUE(scene->tasks().HasTransferWaits());
}

} // namespace
} // namespace zeko
