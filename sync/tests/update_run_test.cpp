/*
 * Checks what a second launch of the app does with the store that a first launch left behind. Each
 * test begins with FullRun; then, except where nothing is meant to change, it edits the server's
 * content, sets a server fault or damages stored files before launching again. The version in
 * AppVersion.txt decides the path: with kVersion stored the app updates, while "0", another
 * version or no file leads to a full download. Results are compared as whole directory trees, so
 * stray files count as much as absent ones.
 */
#include <gtest/gtest.h>

#include "common/tests/temp_folder.h"
#include "engine/ui_graphics.h"
#include "sync_test_support.h"

namespace zeko::synctest {
namespace {

using zeko::testing::FileBytes;
using zeko::testing::PutFile;

// Strips line ends from the back only, so "5\r\n" gives "5" and inner text stays; stamps can then
// be compared whether or not their file ends in a newline.
std::string Trimmed(std::string line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    return line;
}

// The app of FullRun is a local, so it is gone before a test launches its own; the server and the
// store stay for the second run.
class SyncUpdateRun : public SyncTest {
protected:
    // A complete store of the single room, made by a full run.
    void FullRun() {
        m_content.WriteSingleRoom();
        StartServer();
        auto app = Launch();
        // An ASSERT that fails here leaves FullRun only, not the calling test, which goes on with
        // an incomplete store.
        ASSERT_TRUE(app->RunUntilReady());
        ASSERT_EQ(FileBytes(RoomRoot() + "AppVersion.txt"), kVersion);
    }

    // Everything a complete store holds: the content and the control files as they are now.
    std::map<std::string, std::string> ExpectedStore() const {
        auto expected = ExpectedRoomFiles();
        // Control files are read back from the store itself, so a comparison made at the same
        // moment proves nothing about their bytes. A snapshot taken before a second run does check
        // them.
        for (const char* control : {"AppVersion.txt", "TimeStampInfoDesignApp.txt", "MyFavorites.txt", "WebControl.txt",
                                    "targets/TimeStampInfo.txt"})
            expected[control] = FileBytes(RoomRoot() + control);
        // "targets/" is 8 characters long, so the search for a further slash starts behind it:
        // "targets/T1.txt" is taken, a text file under "targets/T1/" is not.
        for (const auto& [path, bytes] : Tree(RoomRoot()))
            if (path.starts_with("targets/") && path.find('/', 8) == std::string::npos && path.ends_with(".txt"))
                expected[path] = bytes;
        return expected;
    }
};

TEST_F(SyncUpdateRun, FetchesChangedFilesRemovesDeletionsAndSendsTheStoredStamps) {
    FullRun();
    const std::string contentStamp = Trimmed(FileBytes(RoomRoot() + "targets/TimeStampInfo.txt"));
    const std::string designStamp = Trimmed(FileBytes(RoomRoot() + "TimeStampInfoDesignApp.txt"));

    // On the server: one picture changed, one added, one text changed, one picture and target T2 removed.
    const std::string f = kRoomFiles;
    // Three content files change here, p1.jpg, r2.jpg and R1.dat, which gives the totalNumFiles of
    // 3 below; home.png is counted apart as the single design file.
    m_content.Write(f + "targets/T1/pictures/p1.jpg", "picture 1, retouched");
    m_content.Write(f + "route/r2.jpg", "a second route picture");
    m_content.Write(f + "route/R1.dat", "Der neue Rundgang");
    m_content.Write(f + "DesignApp/home.png", PngBytes(5, 5));
    m_content.Remove(f + "targets/T1/pictures/p2.jpg");
    m_content.Remove(f + "targets/T2.jpg");
    m_content.Remove(f + "targets/T2");
    // The room description has to drop T2 and p2.jpg as well, to match the files removed above.
    m_content.Write("groups/26/rooms/122/room.yaml",
                    "targets:\n"
                    "  - id: T1\n"
                    "    title: Römischer Helm\n"
                    "    person: yes\n"
                    "    audios: [ { file: guide.mp3 } ]\n"
                    "    pictures: [ { file: p1.jpg } ]\n"
                    "routes:\n"
                    "  - { id: R1, title: Rundgang, picture: r1.jpg, targets: [T1] }\n");
    // The server has been running since FullRun, so the rescan belongs after the last edit and
    // before the launch.
    Rescan();

    auto app = Launch();
    ASSERT_TRUE(app->RunUntilReady());
    PrepareTargetFeatures& sync = app->sync();
    EXPECT_TRUE(sync.boolFlagUPDATE);
    EXPECT_EQ(sync.strTimeStampNEWUPDATEDesignApp, designStamp);
    EXPECT_EQ(sync.strTimeStampNEWUPDATE, contentStamp);
    EXPECT_EQ(sync.DesignApptotalNumFiles, 1);
    EXPECT_EQ(sync.totalNumFiles, 3);
    EXPECT_EQ(sync.numPresentFiles, 3);
    // The design stamp stays that of the last full design download; the content stamp moves on.
    EXPECT_EQ(Trimmed(FileBytes(RoomRoot() + "TimeStampInfoDesignApp.txt")), designStamp);
    EXPECT_NE(Trimmed(FileBytes(RoomRoot() + "targets/TimeStampInfo.txt")), contentStamp);

    // T2.txt needs this explicit check: ExpectedStore copies the text files directly under targets
    // from the store, so a leftover one would pass the tree comparison.
    for (const char* gone : {"targets/T2.jpg", "targets/T2.txt", "targets/T2", "targets/T1/pictures/p2.jpg"})
        EXPECT_FALSE(std::filesystem::exists(RoomRoot() + gone)) << gone;
    EXPECT_EQ(Tree(RoomRoot()), ExpectedStore());
    EXPECT_EQ(Local("DesignApp/home.png"), m_content.Read(f + "DesignApp/home.png"));
    ASSERT_EQ(sync.TargetsListObj->size(), 1u);
    EXPECT_EQ(sync.TargetsListObj->at(0)[0], "T1");

    // The download layer closes 2 s after the content control table.
    ASSERT_TRUE(app->RunUntil([&] { return !app->Find("DownloadPanelMultiApp").activeSelf(); }));
    EXPECT_FALSE(app->Find("NoInternetPanel").activeSelf());
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list in a passing run.
    EXPECT_EQ(ErrorsContaining(""), 0) << m_errors.front();
}

TEST_F(SyncUpdateRun, NothingChangedAsksForDeletionsAtOnceAndDownloadsNothing) {
    FullRun();
    const auto before = Tree(RoomRoot());
    auto app = Launch();
    // Stops as soon as the file list is done, to read the counts before the rest of the run.
    ASSERT_TRUE(app->RunUntil([&] { return app->sync().completed.fileList; }));
    EXPECT_EQ(app->sync().totalNumFiles, 0);
    EXPECT_EQ(app->sync().DesignApptotalNumFiles, 0);
    ASSERT_TRUE(app->RunUntilReady());
    EXPECT_EQ(app->sync().IntroTextPresentFiles->text, "0 %");
    EXPECT_TRUE(app->sync().completed.deletedFiles);
    EXPECT_EQ(Tree(RoomRoot()), before);
}

TEST_F(SyncUpdateRun, AFailedDeletedFileListClosesTheDownloadLayerAfterTwoSeconds) {
    FullRun();
    m_server->Faults().SetStatus("deleted-files", 500);
    auto app = Launch();
    ASSERT_TRUE(app->RunUntil([&] { return ErrorsContaining("deleted-file list failed") > 0; }));
    // Taken in scene time right after the error shows up, so the 2 s are measured from the failure
    // and not from the launch.
    const float failedAt = app->scene().time();
    EXPECT_TRUE(app->Find("DownloadPanelMultiApp").activeSelf());
    ASSERT_TRUE(app->RunUntil([&] { return !app->Find("DownloadPanelMultiApp").activeSelf(); }));
    EXPECT_NEAR(app->scene().time() - failedAt, 2.0f, 0.05f);
    EXPECT_FALSE(app->Find("NoInternetPanel").activeSelf());
    ASSERT_TRUE(app->RunUntilIdle());
    EXPECT_FALSE(app->sync().ReadyFiles);  // the chain stops: no target control, no content control
}

TEST_F(SyncUpdateRun, AStalledDeletedFileListFailsLikeALostConnection) {
    FullRun();
    m_server->Faults().SetDelay("deleted-files", 3000ms);
    StartOptions options;
    // The reply is held back for 3000 ms, ten times this limit, so the client gives up long before
    // it could arrive.
    options.http.stallTimeout = 300ms;
    auto app = Launch(options);
    // The flag means the step has ended, not that it succeeded: it is set here although the error
    // is logged.
    ASSERT_TRUE(app->RunUntil([&] { return app->sync().completed.deletedFiles; }, 10s));
    EXPECT_GE(ErrorsContaining("deleted-file list failed"), 1);
    ASSERT_TRUE(app->RunUntil([&] { return !app->Find("DownloadPanelMultiApp").activeSelf(); }));
    EXPECT_FALSE(app->sync().ReadyFiles);
}

struct VersionCase {
    const char* name;
    const char* version;  // null: no version file
};

class SyncStartedFullRun : public SyncUpdateRun, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(SyncStartedFullRun, WipesTheTargetsAndDownloadsEverythingAgain) {
    FullRun();
    // Must be taken before the damage below, since it is the state the second run has to restore,
    // control files included.
    const auto complete = ExpectedStore();
    if (GetParam().version) PutFile(RoomRoot() + "AppVersion.txt", GetParam().version);
    else std::filesystem::remove(RoomRoot() + "AppVersion.txt");
    PutFile(RoomRoot() + "targets/OLD.jpg", "a target of an earlier store");
    PutFile(RoomRoot() + "targets/OLD.txt", "1;1;1;1;1;1;1;1;\n");
    PutFile(RoomRoot() + "targets/T1/pictures/p1.jpg", "damaged");
    PutFile(RoomRoot() + "TimeStampInfoDesignApp.txt", "5\n");

    auto app = Launch();
    // Pausing at this step shows the store halfway: old targets are gone and the version reads
    // "0", so a run cut off here would start as a full run next time.
    ASSERT_TRUE(app->RunUntil([&] { return app->sync().completed.targetControl; }));
    EXPECT_FALSE(app->sync().boolFlagUPDATE);
    EXPECT_EQ(FileBytes(RoomRoot() + "AppVersion.txt"), "0");
    EXPECT_FALSE(std::filesystem::exists(RoomRoot() + "targets/OLD.jpg"));
    ASSERT_TRUE(app->RunUntilReady());
    auto store = Tree(RoomRoot());
    EXPECT_EQ(store, complete);
}

// The case names become the ends of the test names, so they have to be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Versions, SyncStartedFullRun,
                         ::testing::Values(VersionCase{"Interrupted", "0"}, VersionCase{"OtherVersion", "0.9.0"},
                                           VersionCase{"Missing", nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zeko::synctest
