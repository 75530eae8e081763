/*
 * Feeds the app answers with broken bytes, escapes and names of the store's own files, and checks
 * that the run still finishes with the right files. The fixture gives the canned server a complete
 * single-room start; a test replaces the answers it is about, launches the app against that server
 * and waits for the room or the multi-room screen. What counts is the stored bytes, the decoded
 * records and the refused paths in the error log. The last test needs no server and formats a
 * failed transfer directly.
 */
#include <gtest/gtest.h>

#include "canned_server.h"
#include "common/tests/temp_folder.h"
#include "engine/ui_graphics.h"
#include "sync_test_support.h"

namespace zeko::synctest {
namespace {

using zeko::testing::FileBytes;
using zeko::testing::PutFile;

constexpr const char* kRoomFolder = "/Qm7TzLw40pHbVc1nRs8eYd/376/122/";
constexpr const char* kGroupFolder = "/Qm7TzLw40pHbVc1nRs8eYd/Grupe/26/";
// The UTF-8 form of U+FFFD, the replacement character.
constexpr const char* kReplacement = "\xEF\xBF\xBD";

// Answers the reference server never sends: bytes that are not UTF-8, pieces with escapes, group
// names of the store's own files.
class SyncHostileAnswers : public SyncTest {
protected:
    // Defaults for a start with one room, one target and no texts. Answer() overwrites the entry
    // of its class, so a test states only what differs.
    SyncHostileAnswers() {
        m_canned.Answer("vantoARgoVelmorFirstInitMultiRoomsCOUNT", "0{0{1");
        m_canned.Answer("vantoARgoVelmorContentControlAllStreaming20Route", "T1{{{{{{TARGET{Helm{{0{{{}");
        m_canned.Answer("vantoARgoVelmorALLFilesStreaming20OnlyTEXTMultiApp", "");
        m_canned.Answer("vantoARgoVelmorALLFilesStreaming20OnlyTEXT", "");
        m_canned.Answer("vantoARgoVelmorControl", "T1{1{1{0{0{0{0{0{1700000000}");
        m_canned.Answer("vantoARgoVelmorALLFilesStreaming20NoTEXT", "targets/T1.jpg}");
        m_canned.Answer("vantoARgoVelmorALLFilesStreaming20NoTEXTDesignApp", "|||{\"Title\":\"Raum\"}|||1700000000|||pins");
        m_canned.File(std::string(kRoomFolder) + "targets/T1.jpg", "marker T1");
    }

    std::unique_ptr<AppStart> LaunchCanned() {
        StartOptions options;
        // The app keeps using the test host in its URLs while the connections go to the canned
        // server's port.
        options.http.connectTo = {"zeko-test.invalid:80:127.0.0.1:" + std::to_string(m_canned.port())};
        return Launch(options);
    }

    CannedServer m_canned;
};

TEST_F(SyncHostileAnswers, ABytesThatIsNotUtf8CostsOneCharacterNotTheDesignRecord) {
    m_canned.Answer("vantoARgoVelmorALLFilesStreaming20NoTEXTDesignApp",
                    "|||{\"Title\":\"Raum\",\"NavigationHome\":\"1\",\"NavigationHomeLabel\":\"Gr\xFCn\"}|||1700000000|||pins");
    // The literal is split before the e, which would otherwise be read as part of the hex escape.
    // Neither of the two bytes before it is valid here, so the stored text gets two replacement
    // characters.
    m_canned.Answer("vantoARgoVelmorALLFilesStreaming20OnlyTEXT", "Gr\xFC\xDF" "e{targets/T1/a.dat}");
    auto app = LaunchCanned();
    ASSERT_TRUE(app->RunUntilReady(5s)) << ::testing::PrintToString(m_errors);
    EXPECT_EQ(app->sync().ControlDesignApp.NavigationHomeLabel, std::string("Gr") + kReplacement + "n");
    EXPECT_EQ(app->Find("HomeButtonTextActive").GetComponent<Text>()->text, std::string("Gr") + kReplacement + "n");
    EXPECT_EQ(Local("targets/T1/a.dat"), std::string(kBom) + "Gr" + kReplacement + kReplacement + "e");
}

TEST_F(SyncHostileAnswers, AGroupDesignRecordWithALatin1ByteIsStillApplied) {
    // Two rooms instead of one lead to the multi-room app, which asks for the group design.
    m_canned.Answer("vantoARgoVelmorFirstInitMultiRoomsCOUNT", "0{0{2");
    m_canned.Answer("vantoARMultiRoomsDesignAppForDownloadFiles",
                    "|||{\"GDFormaColor\":\"336699\",\"GDTopNewsTitle\":\"Neuigkeiten f\xFCr Sie\"}|||1700000000|||"
                    "Gold{200{{Rooms/200.jpg{{{SOLOROOMS{Schatzkammer{{400}");
    auto app = LaunchCanned();
    ASSERT_TRUE(app->RunUntil([&] { return app->panel().MultiAppScreenShown(); }, 5s)) << ::testing::PrintToString(m_errors);
    EXPECT_EQ(app->sync().ControlDesignMultiApp.GDFormaColor, "336699");
    EXPECT_EQ(app->sync().ControlDesignMultiApp.GDTopNewsTitle, std::string("Neuigkeiten f") + kReplacement + "r Sie");
}

// The server looks files up by decoded path, so the request for "Bild%201.txt" must find "Bild
// 1.txt", while the store keeps the name as listed. In "100%.jpg" the percent sign starts no valid
// escape, so the name is the same on both sides.
TEST_F(SyncHostileAnswers, APieceWithAnEscapeIsAskedForAsSentAndStoredUnderItsName) {
    m_canned.Answer("vantoARgoVelmorALLFilesStreaming20NoTEXT", "targets/T1.jpg}a/Bild%201.txt}b/100%.jpg}");
    m_canned.File(std::string(kRoomFolder) + "a/Bild 1.txt", "Bild eins");
    m_canned.File(std::string(kRoomFolder) + "b/100%.jpg", "hundert");
    auto app = LaunchCanned();
    ASSERT_TRUE(app->RunUntilReady(5s)) << ::testing::PrintToString(m_errors);
    EXPECT_EQ(app->sync().numPresentFiles, 3);
    EXPECT_EQ(Local("a/Bild%201.txt"), "Bild eins");
    EXPECT_EQ(Local("b/100%.jpg"), "hundert");
}

TEST_F(SyncHostileAnswers, GroupNamesCannotReachTheGroupsOwnFiles) {
    m_canned.Answer("vantoARgoVelmorFirstInitMultiRoomsCOUNT", "0{0{2");
    // Lists four names that the app writes itself and one ordinary picture, followed by a valid
    // design record that must still be applied.
    m_canned.Answer("vantoARMultiRoomsDesignAppForDownloadFiles",
                    "TimeStampNotificationCount.txt}IAgreeDownloadFirstTime.txt}TimeStampFirstTimeInstall.txt}"
                    "DeviceImages/DownloadPanelDesign.txt}DeviceImages/logo.png}"
                    "|||{\"GDFormaColor\":\"336699\"}|||1700000000|||Gold{200{{Rooms/200.jpg{{{SOLOROOMS{Schatzkammer{{400}");
    // The text answer tries two of those names again, with its own contents, beside one ordinary
    // text.
    m_canned.Answer("vantoARgoVelmorALLFilesStreaming20OnlyTEXTMultiApp",
                    "0{TimeStampNotificationCount.txt}x{IAgreeDownloadFirstTime.txt}Gut{DeviceImages/a.dat}");
    // The server really has these files, so a download that slipped through would show up as
    // changed bytes below.
    for (const char* name : {"TimeStampNotificationCount.txt", "IAgreeDownloadFirstTime.txt", "TimeStampFirstTimeInstall.txt",
                             "DeviceImages/DownloadPanelDesign.txt"})
        m_canned.File(std::string(kGroupFolder) + name, "hostile");
    m_canned.File(std::string(kGroupFolder) + "DeviceImages/logo.png", "logo");
    // Known values from an earlier install, so the test can tell an untouched file from a
    // rewritten one.
    PutFile(GroupRoot() + "TimeStampNotificationCount.txt", "1700000000\n");
    PutFile(GroupRoot() + "TimeStampFirstTimeInstall.txt", "1700000000\n");
    auto app = LaunchCanned();
    // The screen can show before the group texts are in, and the checks below need both.
    ASSERT_TRUE(app->RunUntil([&] { return app->panel().MultiAppScreenShown() && app->sync().completed.groupTexts; }, 5s));
    ASSERT_TRUE(app->RunUntilIdle());
    EXPECT_EQ(FileBytes(GroupRoot() + "TimeStampNotificationCount.txt"), "1700000000\n");
    EXPECT_EQ(FileBytes(GroupRoot() + "TimeStampFirstTimeInstall.txt"), "1700000000\n");
    EXPECT_EQ(FileBytes(GroupRoot() + "IAgreeDownloadFirstTime.txt"), "");
    // Written by the app from the design record, whose colour 336699 comes first.
    EXPECT_EQ(FileBytes(GroupRoot() + "DeviceImages/DownloadPanelDesign.txt"), "336699;;0;;0;;\n");
    EXPECT_EQ(FileBytes(GroupRoot() + "DeviceImages/logo.png"), "logo");
    EXPECT_EQ(FileBytes(GroupRoot() + "DeviceImages/a.dat"), std::string(kBom) + "Gut");
    // Only the picture is left of the five listed names; refused ones do not count.
    EXPECT_EQ(app->sync().DesignApptotalNumFiles, 1);
    // Four names refused from the design list and two from the texts.
    EXPECT_EQ(ErrorsContaining("refused path"), 4 + 2) << ::testing::PrintToString(m_errors);
}

// Fills an outcome by hand and finishes the transfer with it. The shown text joins the status line
// and the server's page, and the page's invalid byte becomes one replacement character.
TEST(SyncDownloadFailureText, AnErrorPageInAnotherEncodingIsShownAsUtf8) {
    HttpTransfer transfer("http://host/x.jpg");
    HttpOutcome outcome;
    outcome.error = true;
    outcome.status = 404;
    outcome.errorText = "HTTP/1.1 404 Not Found";
    outcome.text = "Datei nicht gef\xFCnden";
    transfer.Finish(std::move(outcome));
    EXPECT_EQ(DownloadFailureText(transfer), std::string("www : HTTP/1.1 404 Not Found - Datei nicht gef") + kReplacement + "nden");
}

} // namespace
} // namespace zeko::synctest
