/*
 * Feeds the sync names that must not be used as store paths and checks that they cause neither a
 * file nor a request. The fixture's canned server gives the answers common to the runs, and the
 * tests add the lists for a full run, an update run and a very long list before launching the app.
 * Harmless names are mixed in, since only their arrival or deletion proves that a list was worked
 * through. The number of logged refusals is then compared with the number of bad names sent.
 */
#include <gtest/gtest.h>

#include "canned_server.h"
#include "common/tests/temp_folder.h"
#include "sync_test_support.h"

namespace zeko::synctest {
namespace {

using zeko::testing::FileBytes;
using zeko::testing::PutFile;

constexpr const char* kFolder = "/Qm7TzLw40pHbVc1nRs8eYd/376/122/";

// Names from the server that try to leave their folder are refused, logged and skipped like blank
// pieces; the chain goes on and the ready rule still fires.
class SyncRefusedPaths : public SyncTest {
protected:
    // In these lists "{" separates fields and "}" ends a record; a text record has the text first
    // and its path second. A query class without an answer gets a 404, so what a run needs has to
    // be set here or in the test.
    SyncRefusedPaths() {
        m_canned.Answer("vantoARgoVelmorFirstInitMultiRoomsCOUNT", "0{0{1");
        m_canned.Answer("vantoARgoVelmorContentControlAllStreaming20Route", "T1{{{{{{TARGET{Helm{{0{{{}");
        m_canned.Answer("vantoARgoVelmorALLFilesStreaming20OnlyTEXTMultiApp",
                        "Gruppe{DeviceImages/g.dat}Weg{../../../g.dat}");
        // An id becomes the file targets/<id>.txt, so the id TimeStampInfo is refused although it
        // stays in the folder: its line would overwrite the stamp file.
        m_canned.Answer("vantoARgoVelmorControl",
                        "T1{1{1{0{0{0{0{0{1700000000}"
                        "../T9{1{1{0{0{0{0{0{1700000000}"
                        "a/b{1{1{0{0{0{0{0{1700000000}"
                        "TimeStampInfo{1{1{0{0{0{0{0{1700000000}");
        m_canned.File(std::string(kFolder) + "targets/T1.jpg", "marker T1");
        m_canned.File(std::string(kFolder) + "targets/T1/p.jpg", "picture");
        // kFolder already ends in a slash, so this path has two in a row.
        m_canned.File(std::string(kFolder) + "/DeviceImages/home.png", "design picture");
    }

    StartOptions Options() {
        StartOptions options;
        // libcurl's connect-to form, host:port:connect-host:connect-port. The app keeps
        // zeko-test.invalid in its addresses and as the store's folder name while the connection
        // goes to the canned server's port.
        options.http.connectTo = {"zeko-test.invalid:80:127.0.0.1:" + std::to_string(m_canned.port())};
        return options;
    }

    // Walks the test's whole temporary folder, not just the room, so a file written one or more
    // levels too high is found as well.
    void ExpectNothingOutsideTheStore() {
        for (const auto& [path, bytes] : Tree(m_folder.path()))
            EXPECT_TRUE(path.starts_with("data/zekoContent/zeko-test.invalid/") || path.starts_with("content/")) << path;
        for (const std::string& requested : m_canned.requestedFiles())
            EXPECT_EQ(requested.find(".."), std::string::npos) << requested;
    }

    CannedServer m_canned;
};

TEST_F(SyncRefusedPaths, AFullRunSkipsEveryNameThatLeavesItsFolder) {
    m_canned.Answer("vantoARgoVelmorALLFilesStreaming20NoTEXTDesignApp",
                    "../evil.png}home.png}/abs.png}|||{\"Title\":\"Raum\"}|||1700000000|||pins");
    m_canned.Answer("vantoARgoVelmorALLFilesStreaming20OnlyTEXT",
                    "Gut{targets/T1/a.dat}Böse{../../escape.dat}Absolut{/tmp/zeko-sync-abs.dat}"
                    "Rück{a\\..\\..\\b.dat}"
                    "Fremd{MyFavorites.txt}Fremd{targets/TimeStampInfo.txt}Fremd{targets/T1.txt}");
    // Of the 15 pieces two are accepted, one is blank and twelve are refused. targets/../x.jpg
    // would still end up in the room, yet its dot segment is enough for a refusal, and the doubled
    // slash does not hide the stamp file. The NUL is added as a char because a string built from a
    // literal alone would end there.
    m_canned.Answer("vantoARgoVelmorALLFilesStreaming20NoTEXT",
                    std::string("targets/T1.jpg}../outside.jpg}/etc/passwd}a\\b.jpg}nul") + '\0' +
                        "x.jpg}./x.jpg}targets/../x.jpg}  \n}targets/T1/p.jpg}"
                        "AppVersion.txt}WebControl.txt}TimeStampInfoDesignApp.txt}targets//TimeStampInfo.txt}"
                        "MyFavorites.txt/x.jpg}targets/T1.txt}");
    auto app = Launch(Options());
    ASSERT_TRUE(app->RunUntilReady());
    // Ready does not wait for the group texts in a full run, so their file and their refusal are
    // certain only once the app is idle.
    ASSERT_TRUE(app->RunUntilIdle());
    PrepareTargetFeatures& sync = app->sync();
    // Refused pieces must not count: with a total of 14, numPresentFiles would stop at 2 and the
    // last-file rule would never fire.
    EXPECT_EQ(sync.totalNumFiles, 2);
    EXPECT_EQ(sync.numPresentFiles, 2);
    EXPECT_EQ(sync.DesignApptotalNumFiles, 1);
    EXPECT_EQ(Local("targets/T1.jpg"), "marker T1");
    EXPECT_EQ(Local("targets/T1/p.jpg"), "picture");
    EXPECT_EQ(Local("DesignApp/home.png"), "design picture");
    EXPECT_EQ(Local("targets/T1/a.dat"), std::string(kBom) + "Gut");
    EXPECT_EQ(FileBytes(GroupRoot() + "DeviceImages/g.dat"), std::string(kBom) + "Gruppe");
    // The eight fields after the id in T1's control record, each followed by a semicolon; the text
    // list's own targets/T1.txt was refused.
    EXPECT_EQ(Local("targets/T1.txt"), "1;1;0;0;0;0;0;1700000000;\n");
    // The store's own files keep what the app wrote.
    EXPECT_EQ(Local("targets/TimeStampInfo.txt"), "1700000000\n");
    EXPECT_EQ(Local("AppVersion.txt"), kVersion);
    EXPECT_EQ(Local("WebControl.txt"), "0\n");
    EXPECT_EQ(Local("MyFavorites.txt"), "");
    EXPECT_FALSE(std::filesystem::exists("/tmp/zeko-sync-abs.dat"));
    ExpectNothingOutsideTheStore();
    // Texts arrive inside the list answers and the .txt names in the file list are refused, so no
    // such file is ever requested.
    for (const std::string& requested : m_canned.requestedFiles())
        EXPECT_EQ(requested.find(".txt"), std::string::npos) << requested;
    // Two design names, three texts leaving the room and three naming its own files, six file-list
    // pieces leaving the room and six naming its own files, three target ids.
    EXPECT_EQ(ErrorsContaining("refused path"), 2 + 1 + 3 + 3 + 6 + 6 + 3) << ::testing::PrintToString(m_errors);
}

TEST_F(SyncRefusedPaths, AnUpdateRunDeletesNothingOutsideTheRoom) {
    // A store with the current version and both stamps makes the app take the update run, which is
    // the one that asks for deleted files.
    PutFile(RoomRoot() + "AppVersion.txt", kVersion);
    PutFile(RoomRoot() + "TimeStampInfoDesignApp.txt", "1\n");
    PutFile(RoomRoot() + "targets/TimeStampInfo.txt", "1\n");
    PutFile(RoomRoot() + "targets/T1.jpg", "marker T1");
    PutFile(RoomRoot() + "old.jpg", "listed as deleted");
    PutFile(StoreRoot() + "victim.txt", "outside the room");
    PutFile(StoreRoot() + "victimdir/keep.txt", "outside the targets");
    PutFile(RoomRoot() + "MyFavorites.txt", "T1\n");
    PutFile(RoomRoot() + "WebControl.txt", "0\n");
    PutFile(RoomRoot() + "targets/TimeStampInfo/keep.jpg", "a folder named like the stamp");
    PutFile(RoomRoot() + "targets/T7.txt", "a removed target's line");
    m_canned.Answer("vantoARgoVelmorFilesUPDATEStreaming20DesignApp", "|||{\"Title\":\"Raum\"}|||1|||||||||pins");
    // An empty changed-file list gives a total of 0, and FileListWWW then sends the deleted-file
    // request itself, as no download is there to do it.
    m_canned.Answer("vantoARgoVelmorFilesUPDATEStreaming20", "");
    // A "file" name is taken from the room's folder and a "targets" name from its targets folder,
    // so ../../victimdir points at the folder seeded beside the room. The record with an empty
    // name is skipped without a logged refusal, which is why it is missing from the sum below.
    m_canned.Answer("vantoARgoVelmorFilesDELETE",
                    "../victim.txt{file}}..{targets}}../../victimdir{targets}}old.jpg{file}}/etc/hostname{file}}{targets}}"
                    "MyFavorites.txt{file}}AppVersion.txt{file}}WebControl.txt{file}}TimeStampInfoDesignApp.txt{file}}"
                    "targets/TimeStampInfo.txt{file}}TimeStampInfo{targets}}targets/T7.txt{file}}");
    auto app = Launch(Options());
    ASSERT_TRUE(app->RunUntilReady(5s)) << ::testing::PrintToString(m_errors);
    EXPECT_TRUE(app->sync().boolFlagUPDATE);
    // The one ordinary deletion shows that the list was carried out; without it the surviving
    // files would prove nothing.
    EXPECT_FALSE(std::filesystem::exists(RoomRoot() + "old.jpg"));
    EXPECT_EQ(FileBytes(StoreRoot() + "victim.txt"), "outside the room");
    EXPECT_EQ(FileBytes(StoreRoot() + "victimdir/keep.txt"), "outside the targets");
    EXPECT_EQ(Local("MyFavorites.txt"), "T1\n");
    EXPECT_EQ(Local("AppVersion.txt"), kVersion);
    EXPECT_EQ(Local("WebControl.txt"), "0\n");
    EXPECT_EQ(Local("TimeStampInfoDesignApp.txt"), "1\n");
    EXPECT_EQ(Local("targets/TimeStampInfo/keep.jpg"), "a folder named like the stamp");
    EXPECT_FALSE(std::filesystem::exists(RoomRoot() + "targets/T7.txt"));  // a removed target's line may go
    // Four deleted names leaving the room, five naming its own files, one the stamp as a target;
    // three target ids; one group text.
    EXPECT_EQ(ErrorsContaining("refused path"), 4 + 5 + 1 + 3 + 1) << ::testing::PrintToString(m_errors);
}

TEST_F(SyncRefusedPaths, AListOfManyRefusedNamesLogsTheFirstAndCountsTheRest) {
    m_canned.Answer("vantoARgoVelmorALLFilesStreaming20NoTEXTDesignApp", "|||{\"Title\":\"Raum\"}|||1700000000|||pins");
    // An empty answer still marks the room texts as stored, which the ready rule of a full run
    // needs; a 404 would not.
    m_canned.Answer("vantoARgoVelmorALLFilesStreaming20OnlyTEXT", "");
    std::string list = "targets/T1.jpg}";
    for (int i = 0; i < 200; ++i) list += "../x" + std::to_string(i) + ".jpg}";
    m_canned.Answer("vantoARgoVelmorALLFilesStreaming20NoTEXT", list);
    auto app = Launch(Options());
    ASSERT_TRUE(app->RunUntilReady(5s)) << ::testing::PrintToString(m_errors);
    EXPECT_EQ(app->sync().totalNumFiles, 1);
    // RefusalLog prints the first 50 of the 200 and its destructor reports 200 - 50 = 150. The
    // list is read twice, but only the counting pass logs, so nothing is doubled. The "file list"
    // prefix keeps the fixture's refused target ids and group text out of the count.
    EXPECT_EQ(ErrorsContaining("file list: refused path"), 50);
    EXPECT_EQ(ErrorsContaining("file list: 150 more refused names not shown"), 1);
}

} // namespace
} // namespace zeko::synctest
