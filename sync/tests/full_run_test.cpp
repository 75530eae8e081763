/*
 * Runs a first start against the reference server and compares what it leaves on disk and in
 * memory with the content folder. One test follows the group's install and consent files over two
 * starts; the other checks the room's store byte for byte, then the tables, paths and counters
 * that the sync holds after the run. The stamps are not known in advance, so they are checked for
 * form and then used to build the expected files.
 */
#include <gtest/gtest.h>

#include "common/tests/temp_folder.h"
#include "engine/ui_graphics.h"
#include "sync_test_support.h"

namespace zeko::synctest {
namespace {

using zeko::testing::FileBytes;

bool IsUnixSecondsLine(const std::string& bytes) {
    // Ten digits and a line feed are the shortest match. In "1700000000\n" the first character
    // that is no digit sits at index 10, the last of 11 bytes, which rules out anything else
    // before it.
    return bytes.size() >= 11 && bytes.back() == '\n' && bytes.find_first_not_of("0123456789") == bytes.size() - 1;
}

class SyncFirstStart : public SyncTest {};

TEST_F(SyncFirstStart, WritesTheFirstInstallFilesAndCountsConsentAsGranted) {
    m_content.WriteSingleRoom();
    StartServer();
    auto app = Launch();
    app->Frame();
    EXPECT_TRUE(IsUnixSecondsLine(FileBytes(GroupRoot() + "TimeStampNotificationCount.txt")));
    const std::string install = FileBytes(GroupRoot() + "TimeStampFirstTimeInstall.txt");
    EXPECT_TRUE(IsUnixSecondsLine(install)) << install;
    // Existence is checked on its own because the file is meant to be empty, so its bytes alone
    // would say little.
    EXPECT_TRUE(std::filesystem::exists(GroupRoot() + "IAgreeDownloadFirstTime.txt"));
    EXPECT_EQ(FileBytes(GroupRoot() + "IAgreeDownloadFirstTime.txt"), "");
    // Still empty although the file is written: the value is filled when a later start reads the
    // file, as the second half shows.
    EXPECT_EQ(app->sync().strTimeStampFirstTimeInstall, "");
    EXPECT_FALSE(app->Find("PromptDownloadFilesPanel").activeSelf());
    EXPECT_TRUE(app->Find("DownloadPanel").activeInHierarchy());
    // The first-init request is out; on a fast machine the frame's resume passes may already have
    // carried its answer on, and the chain may be between two requests at the frame's end.
    EXPECT_TRUE(app->sync().RequestsInFlight() >= 1 || app->sync().MultiAppRoomsCount == 1);

    ASSERT_TRUE(app->RunUntilReady());
    EXPECT_EQ(app->sync().MultiAppRoomsCount, 1);
    EXPECT_FALSE(app->sync().MultiApp);
    EXPECT_FALSE(app->Find("CanvasMultiApp").activeSelf());

    // The next start reads the install moment and writes the consent file again.
    app.reset();
    auto next = Launch();
    next->Frame();
    // The value in memory has no line feed, the file has one.
    EXPECT_EQ(next->sync().strTimeStampFirstTimeInstall + "\n", install);
    // The second start must leave the install moment as the first one wrote it.
    EXPECT_EQ(FileBytes(GroupRoot() + "TimeStampFirstTimeInstall.txt"), install);
}

class SyncFullRun : public SyncTest {};

TEST_F(SyncFullRun, BuildsTheWholeStoreWithExactControlFiles) {
    m_content.WriteSingleRoom();
    StartServer();
    auto app = Launch();
    ASSERT_TRUE(app->RunUntilReady());
    // The group texts run beside the downloads and need not be in before the room is ready.
    ASSERT_TRUE(app->RunUntil([&] { return app->sync().completed.groupTexts; }));
    PrepareTargetFeatures& sync = app->sync();
    EXPECT_FALSE(sync.boolFlagUPDATE);
    EXPECT_EQ(sync.urlsaveAndroid, "/zekoContent/zeko-test.invalid/376_122/");
    EXPECT_EQ(sync.urlsave, "C:\\zekoContent\\zeko-test.invalid\\376_122\\");
    EXPECT_EQ(sync.urlGetfromServerFTP, "http://zeko-test.invalid/Qm7TzLw40pHbVc1nRs8eYd/376/122/");
    EXPECT_EQ(sync.urlTargetPath, RoomRoot() + "targets/");

    // Read from the store, then reused below, so the target lines must carry the very same second
    // as this file.
    const std::string stamp = FileBytes(RoomRoot() + "targets/TimeStampInfo.txt");
    ASSERT_TRUE(IsUnixSecondsLine(stamp)) << stamp;
    const std::string designStamp = FileBytes(RoomRoot() + "TimeStampInfoDesignApp.txt");
    ASSERT_TRUE(IsUnixSecondsLine(designStamp)) << designStamp;

    // Starts from the files the server serves and adds the control files the app writes itself.
    // Comparing whole trees also catches a file that should not be there.
    auto expected = ExpectedRoomFiles();
    expected["AppVersion.txt"] = kVersion;
    expected["TimeStampInfoDesignApp.txt"] = designStamp;
    expected["MyFavorites.txt"] = "";
    expected["WebControl.txt"] = "0\n";
    expected["targets/TimeStampInfo.txt"] = stamp;
    // Without its line feed, since the stamp stands inside the target lines and is followed by a
    // semicolon.
    const std::string s = stamp.substr(0, stamp.size() - 1);
    expected["targets/T1.txt"] = "2;0;1;0;1;0;0;" + s + ";\n";   // opens audio; audio and gallery
    expected["targets/T2.txt"] = "3;1;0;1;0;0;0;" + s + ";\n";   // opens text; video and text
    EXPECT_EQ(Tree(RoomRoot()), expected);
    EXPECT_EQ(CompareStore(m_content.root() / kRoomFiles, RoomRoot(), kVersion), std::vector<std::string>{});

    EXPECT_EQ(FileBytes(GroupRoot() + "DeviceImages/DatenschutzTextarea.dat"), std::string(kBom) + "Datenschutz & Impressum");
    EXPECT_EQ(FileBytes(RoomRoot() + "targets/T1/audio/guide.txt"), std::string(kBom) + "Hören & Sehen");

    ASSERT_EQ(sync.TargetsListObj->size(), 2u);
    // The values of T1.txt above without the stamp: 2;0;1;0;1;0;0 behind the name.
    EXPECT_EQ(sync.TargetsListObj->at(0), (StringRow{"T1", "2", "0", "1", "0", "1", "0", "0"}));
    EXPECT_EQ(sync.TargetsListObj->at(1)[0], "T2");
    ASSERT_EQ(sync.ContentControlPerson->size(), 1u);
    EXPECT_EQ(Field(*sync.ContentControlPerson->at(0), 7), "Römischer Helm");
    // The same object as the content row, not an equal copy.
    EXPECT_EQ(sync.ContentControlPerson->at(0).get(), &sync.ContentControlAll->at(0));
    EXPECT_EQ(sync.ControlDesignApp.Title, "Stadtmuseum");
    EXPECT_EQ(sync.strRouteAndPins, "{\"pins\":[]}");
    EXPECT_EQ(sync.DesignApptotalNumFiles, 1);
    EXPECT_EQ(sync.DesignAppClientUrl, "file://" + RoomRoot() + "/DesignApp/");
    // Checked together with the 100 % text: every counted file has arrived.
    EXPECT_EQ(sync.totalNumFiles, sync.numPresentFiles);
    EXPECT_EQ(sync.IntroTextPresentFiles->text, "100 %");
    // The message part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_EQ(ErrorsContaining(""), 0) << m_errors.front();
}

} // namespace
} // namespace zeko::synctest
