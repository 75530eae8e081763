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
    SyncRefusedPaths() {
        m_canned.Answer("vantoARgoVelmorFirstInitMultiRoomsCOUNT", "0{0{1");
        m_canned.Answer("vantoARgoVelmorContentControlAllStreaming20Route", "T1{{{{{{TARGET{Helm{{0{{{}");
        m_canned.Answer("vantoARgoVelmorALLFilesStreaming20OnlyTEXTMultiApp",
                        "Gruppe{DeviceImages/g.dat}Weg{../../../g.dat}");
        m_canned.Answer("vantoARgoVelmorControl",
                        "T1{1{1{0{0{0{0{0{1700000000}"
                        "../T9{1{1{0{0{0{0{0{1700000000}"
                        "a/b{1{1{0{0{0{0{0{1700000000}");
        m_canned.File(std::string(kFolder) + "targets/T1.jpg", "marker T1");
        m_canned.File(std::string(kFolder) + "targets/T1/p.jpg", "picture");
        m_canned.File(std::string(kFolder) + "/DeviceImages/home.png", "design picture");
    }

    StartOptions Options() {
        StartOptions options;
        options.http.connectTo = {"zeko-test.invalid:80:127.0.0.1:" + std::to_string(m_canned.port())};
        return options;
    }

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
                    "Rück{a\\..\\..\\b.dat}");
    m_canned.Answer("vantoARgoVelmorALLFilesStreaming20NoTEXT",
                    std::string("targets/T1.jpg}../outside.jpg}/etc/passwd}a\\b.jpg}nul") + '\0' +
                        "x.jpg}./x.jpg}targets/../x.jpg}  \n}targets/T1/p.jpg}");
    auto app = Launch(Options());
    ASSERT_TRUE(app->RunUntilReady());
    ASSERT_TRUE(app->RunUntilIdle());
    PrepareTargetFeatures& sync = app->sync();
    EXPECT_EQ(sync.totalNumFiles, 2);
    EXPECT_EQ(sync.numPresentFiles, 2);
    EXPECT_EQ(sync.DesignApptotalNumFiles, 1);
    EXPECT_EQ(Local("targets/T1.jpg"), "marker T1");
    EXPECT_EQ(Local("targets/T1/p.jpg"), "picture");
    EXPECT_EQ(Local("DesignApp/home.png"), "design picture");
    EXPECT_EQ(Local("targets/T1/a.dat"), std::string(kBom) + "Gut");
    EXPECT_EQ(FileBytes(GroupRoot() + "DeviceImages/g.dat"), std::string(kBom) + "Gruppe");
    EXPECT_EQ(Local("targets/T1.txt"), "1;1;0;0;0;0;0;1700000000;\n");
    EXPECT_FALSE(std::filesystem::exists("/tmp/zeko-sync-abs.dat"));
    ExpectNothingOutsideTheStore();
    // Two design names, three texts, seven file-list pieces, two target ids.
    EXPECT_EQ(ErrorsContaining("refused path"), 2 + 1 + 3 + 6 + 2) << ::testing::PrintToString(m_errors);
}

TEST_F(SyncRefusedPaths, AnUpdateRunDeletesNothingOutsideTheRoom) {
    PutFile(RoomRoot() + "AppVersion.txt", kVersion);
    PutFile(RoomRoot() + "TimeStampInfoDesignApp.txt", "1\n");
    PutFile(RoomRoot() + "targets/TimeStampInfo.txt", "1\n");
    PutFile(RoomRoot() + "targets/T1.jpg", "marker T1");
    PutFile(RoomRoot() + "old.jpg", "listed as deleted");
    PutFile(StoreRoot() + "victim.txt", "outside the room");
    PutFile(StoreRoot() + "victimdir/keep.txt", "outside the targets");
    m_canned.Answer("vantoARgoVelmorFilesUPDATEStreaming20DesignApp", "|||{\"Title\":\"Raum\"}|||1|||||||||pins");
    m_canned.Answer("vantoARgoVelmorFilesUPDATEStreaming20", "");
    m_canned.Answer("vantoARgoVelmorFilesDELETE",
                    "../victim.txt{file}}..{targets}}../../victimdir{targets}}old.jpg{file}}/etc/hostname{file}}{targets}}");
    auto app = Launch(Options());
    ASSERT_TRUE(app->RunUntilReady(5s)) << ::testing::PrintToString(m_errors);
    EXPECT_TRUE(app->sync().boolFlagUPDATE);
    EXPECT_FALSE(std::filesystem::exists(RoomRoot() + "old.jpg"));
    EXPECT_EQ(FileBytes(StoreRoot() + "victim.txt"), "outside the room");
    EXPECT_EQ(FileBytes(StoreRoot() + "victimdir/keep.txt"), "outside the targets");
    // Four deleted names, two target ids, one group text.
    EXPECT_EQ(ErrorsContaining("refused path"), 4 + 2 + 1) << ::testing::PrintToString(m_errors);
}

} // namespace
} // namespace zeko::synctest
