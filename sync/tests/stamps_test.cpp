#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "common/local_files.h"
#include "common/tests/temp_folder.h"
#include "engine/ui_controls.h"
#include "sync_test_support.h"

namespace zeko::synctest {
namespace {

using zeko::testing::FileBytes;

// A stamp says "everything up to here is in the store": it may only advance over files that are
// stored, and only once they are on the disk.
class SyncStamps : public SyncTest {
protected:
    int DurableLines() const {
        return int(std::count_if(m_lines.begin(), m_lines.end(),
                                 [](const std::string& l) { return l.starts_with("store made durable"); }));
    }
    // The index of the first log line starting with `start`, or -1.
    int LineIndex(std::string_view start) const {
        for (std::size_t i = 0; i < m_lines.size(); ++i)
            if (m_lines[i].starts_with(start)) return int(i);
        return -1;
    }
};

TEST_F(SyncStamps, ADesignPictureThatFailedLeavesTheStampSoTheNextRunFetchesIt) {
    m_content.WriteSingleRoom();
    StartServer();
    ASSERT_TRUE(m_server->Faults().SetStatus("design-picture", 503));
    {
        auto app = Launch();
        ASSERT_TRUE(app->RunUntilReady());
        EXPECT_EQ(app->sync().DesignApptotalNumFiles, 1);
    }
    EXPECT_FALSE(std::filesystem::exists(RoomRoot() + "DesignApp/home.png"));
    EXPECT_FALSE(std::filesystem::exists(RoomRoot() + "TimeStampInfoDesignApp.txt"));
    EXPECT_EQ(ErrorsContaining("pictures missing, so the design stamp is not advanced"), 1);

    m_server->Faults().Clear();
    {
        auto app = Launch();
        ASSERT_TRUE(app->RunUntilReady());
        EXPECT_TRUE(app->sync().boolFlagUPDATE);
        EXPECT_EQ(app->sync().strTimeStampNEWUPDATEDesignApp, "0");
        EXPECT_EQ(app->sync().DesignApptotalNumFiles, 1);
    }
    EXPECT_EQ(Local("DesignApp/home.png"), m_content.Read(std::string(kRoomFiles) + "DesignApp/home.png"));
    const std::string stamp = Local("TimeStampInfoDesignApp.txt");
    ASSERT_GT(stamp.size(), 1u);
    EXPECT_NE(stamp, "0\n");
    // With the whole design stored, the next update run asks from its stamp and fetches nothing.
    auto app = Launch();
    ASSERT_TRUE(app->RunUntilReady());
    EXPECT_EQ(app->sync().strTimeStampNEWUPDATEDesignApp + "\n", stamp);
    EXPECT_EQ(app->sync().DesignApptotalNumFiles, 0);
}

TEST_F(SyncStamps, AFileThatCannotBeWrittenIsMissingTheRunCompletesAndTheNextRunFetchesIt) {
    m_content.WriteSingleRoom();
    StartServer();
    // A folder where a content file belongs (outside targets/, which a full run wipes).
    std::filesystem::create_directories(RoomRoot() + "thumbs/T1.jpg/obstacle");
    {
        auto app = Launch();
        ASSERT_TRUE(app->RunUntilReady()) << ::testing::PrintToString(m_errors);
        EXPECT_EQ(app->sync().numPresentFiles, app->sync().totalNumFiles);
    }
    EXPECT_EQ(ErrorsContaining("cannot store " + RoomRoot() + "thumbs/T1.jpg"), 1) << ::testing::PrintToString(m_errors);
    EXPECT_EQ(Local("targets/TimeStampInfo.txt"), "0\n");
    EXPECT_EQ(Local("AppVersion.txt"), kVersion);

    std::filesystem::remove_all(RoomRoot() + "thumbs/T1.jpg");
    {
        auto app = Launch();
        ASSERT_TRUE(app->RunUntilReady());
        EXPECT_TRUE(app->sync().boolFlagUPDATE);
    }
    EXPECT_EQ(CompareStore(m_content.root() / kRoomFiles, RoomRoot(), kVersion), std::vector<std::string>{});
    const std::string stamp = Local("targets/TimeStampInfo.txt");

    // The same in an update run: the stamp stays where it lists the file again.
    m_content.Write(std::string(kRoomFiles) + "thumbs/T1.jpg", "thumb T1, new");
    Rescan();
    std::filesystem::remove(RoomRoot() + "thumbs/T1.jpg");
    std::filesystem::create_directories(RoomRoot() + "thumbs/T1.jpg/obstacle");
    {
        auto app = Launch();
        ASSERT_TRUE(app->RunUntilReady());
    }
    EXPECT_EQ(Local("targets/TimeStampInfo.txt"), stamp);
    std::filesystem::remove_all(RoomRoot() + "thumbs/T1.jpg");
    {
        auto app = Launch();
        ASSERT_TRUE(app->RunUntilReady());
        EXPECT_EQ(app->sync().totalNumFiles, 1);
    }
    EXPECT_EQ(Local("thumbs/T1.jpg"), "thumb T1, new");
    EXPECT_NE(Local("targets/TimeStampInfo.txt"), stamp);
}

TEST_F(SyncStamps, ARunThatWritesMakesTheStoreDurableOnceBeforeItIsMarkedComplete) {
    m_content.WriteSingleRoom();
    StartServer();
    const auto run = [&] {
        m_lines.clear();
        auto app = Launch();
        ASSERT_TRUE(app->RunUntilReady());
        ASSERT_TRUE(app->RunUntilIdle());
    };
    run();
    EXPECT_EQ(DurableLines(), 1);
    EXPECT_LT(LineIndex("store made durable"), LineIndex("ReadyTargets"));
    // An update run that changed nothing has nothing to make durable.
    run();
    EXPECT_EQ(DurableLines(), 0);
    // One that did syncs after its downloads and deletions, as its target control answer comes
    // with the new content stamp.
    m_content.Write(std::string(kRoomFiles) + "thumbs/T1.jpg", "thumb T1, new");
    Rescan();
    run();
    EXPECT_EQ(DurableLines(), 1);
    EXPECT_GT(LineIndex("store made durable"), LineIndex("deleted-file list: "));
    EXPECT_LT(LineIndex("store made durable"), LineIndex("ReadyTargets"));
}

// A flush that the test holds back until it releases it (or five seconds pass, so a flush that
// blocked the frame loop ends the test instead of hanging it).
class HeldFlush {
public:
    ~HeldFlush() { Release(); }
    StoreFlush::Flush Flush() {
        return [state = m_state](const std::string& path) {
            std::unique_lock lock(state->mutex);
            state->started = true;
            state->releasedInTime = state->wake.wait_for(lock, std::chrono::seconds(5), [&] { return state->released; });
            return SyncFileSystemOf(path);
        };
    }
    bool Started() const {
        std::lock_guard lock(m_state->mutex);
        return m_state->started;
    }
    void Release() {
        {
            std::lock_guard lock(m_state->mutex);
            m_state->released = true;
        }
        m_state->wake.notify_all();
    }
    // The flush ended because the test released it, so frames ran while it was under way.
    bool ReleasedInTime() const {
        std::lock_guard lock(m_state->mutex);
        return m_state->releasedInTime;
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable wake;
        bool started = false, released = false, releasedInTime = false;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

TEST_F(SyncStamps, FramesGoOnWhileTheFlushRunsAndTheStoreIsMarkedOnlyAfterIt) {
    m_content.WriteSingleRoom();
    StartServer();
    enum class Run { Full, Update };
    for (Run run : {Run::Full, Run::Update}) {
        SCOPED_TRACE(run == Run::Full ? "full run" : "update run");
        if (run == Run::Update) {
            m_content.Write(std::string(kRoomFiles) + "thumbs/T1.jpg", "thumb T1, new");
            Rescan();
        }
        const std::string stamp = Local("targets/TimeStampInfo.txt");
        m_lines.clear();
        auto app = Launch();
        HeldFlush held;
        app->sync().SetStoreFlush(held.Flush());
        ASSERT_TRUE(app->RunUntil([&] { return held.Started(); }));
        app->Frames(30);
        // Nothing the flush makes durable is marked yet: no ReadyTargets (so no version mark), no
        // new content stamp (a full run's own is not read before the version mark).
        EXPECT_FALSE(app->sync().ReadyTargets);
        if (run == Run::Full) {
            EXPECT_EQ(Local("AppVersion.txt"), "0");
        } else {
            EXPECT_EQ(Local("targets/TimeStampInfo.txt"), stamp);
        }
        EXPECT_EQ(LineIndex("store made durable"), -1);
        held.Release();
        ASSERT_TRUE(app->RunUntilReady());
        EXPECT_TRUE(held.ReleasedInTime());
        EXPECT_EQ(DurableLines(), 1);
        EXPECT_LT(LineIndex("store made durable"), LineIndex("ReadyTargets"));
        if (run == Run::Update) {
            EXPECT_NE(Local("targets/TimeStampInfo.txt"), stamp);
        }
    }
}

TEST_F(SyncStamps, AFailedFlushIsLoggedAndTheRunStillEnds) {
    m_content.WriteSingleRoom();
    StartServer();
    auto app = Launch();
    app->sync().SetStoreFlush([](const std::string& path) -> Result<void> { return Error{"cannot sync the file system of " + path}; });
    ASSERT_TRUE(app->RunUntilReady());
    EXPECT_EQ(ErrorsContaining("cannot sync the file system of"), 1);
    EXPECT_EQ(DurableLines(), 0);
}

TEST_F(SyncStamps, ARetryWhileTheFilesAreBeingMadeDurableFirstMarksTheOldChainsStore) {
    m_content.WriteSingleRoom();
    StartServer();
    // The group texts fail, so the offline panel shows while the rest of the chain completes the files.
    ASSERT_TRUE(m_server->Faults().SetStatus("group-texts", 503));
    auto app = Launch();
    std::atomic<bool> started{false};
    app->sync().SetStoreFlush([&](const std::string& path) {
        started = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return SyncFileSystemOf(path);
    });
    ASSERT_TRUE(app->RunUntil([&] { return started.load(); }));
    ASSERT_TRUE(app->sync().NoInternetPanel->activeSelf());
    m_server->Faults().Clear();
    app->sync().RetryInternetButton->onClick.Invoke();
    // As when the flush ran on the main thread: the store of the old chain is marked at once,
    // whole, before the new chain's answers can empty it.
    EXPECT_TRUE(app->sync().ReadyTargets);
    ASSERT_TRUE(app->sync().TargetsListObj);
    EXPECT_EQ(app->sync().TargetsListObj->size(), 2u);
    ASSERT_TRUE(app->RunUntilReady());
    ASSERT_TRUE(app->RunUntilIdle());
    EXPECT_EQ(Local("AppVersion.txt"), kVersion);
    for (const auto& [path, bytes] : ExpectedRoomFiles()) EXPECT_EQ(Local(path), bytes) << path;
}

} // namespace
} // namespace zeko::synctest
