/*
 * Makes requests of the sync chain fail and checks what the user sees and what the store holds
 * afterwards. Most tests set a fault on the test server, run frames until the offline panel shows,
 * clear the fault and press the retry button, which starts the chain anew. The store must then
 * match the server's files and carry the app version. Others cover refused consent, a retry during
 * running downloads, a single failed file and late texts, where the point is that an incomplete
 * store is not marked complete.
 */
#include <gtest/gtest.h>

#include "common/tests/temp_folder.h"
#include "engine/ui_controls.h"
#include "engine/ui_graphics.h"
#include "sync_test_support.h"

namespace zeko::synctest {
namespace {

using zeko::testing::FileBytes;

class SyncOffline : public SyncTest {
protected:
    bool OfflinePanelShown(AppStart& app) { return app.Find("NoInternetPanel").activeSelf(); }

    // chainStops: nothing else of the chain runs on, so nothing shows the download panel again.
    void ExpectOfflinePanel(AppStart& app, bool chainStops = true) {
        PrepareTargetFeatures& sync = app.sync();
        EXPECT_TRUE(sync.NoInternetPanel->activeSelf());
        EXPECT_EQ(sync.NoInternetText->text, "Keine Internetverbindung.\nSie sind offline.\nPr?fen Sie Ihre Internetverbindung.");
        EXPECT_EQ(sync.RetryInternetButtonText->text, "Wiederholen");
        // Exactly one handler, also when the panel has been shown before; a second one would run
        // the retry twice for one press.
        EXPECT_EQ(sync.RetryInternetButton->onClick.Count(), 1);
        if (!chainStops) return;
        EXPECT_FALSE(sync.DownloadPanel->activeSelf());
        EXPECT_FALSE(sync.SafeImageAndroidDownload->activeSelf());
        EXPECT_FALSE(app.Find("DownloadPanelMultiApp").activeSelf());
    }

    // The store of room 376/122 holds every file the server has, texts with their mark.
    void ExpectCompleteStore() {
        auto store = Tree(RoomRoot());
        // The tree is a local copy, so looking up a missing path yields empty bytes and the
        // comparison names the path. Files beyond the expected ones are not reported, as the store
        // also holds control files that the server does not serve.
        for (const auto& [path, bytes] : ExpectedRoomFiles()) EXPECT_EQ(store[path], bytes) << path;
        EXPECT_EQ(FileBytes(RoomRoot() + "AppVersion.txt"), kVersion);
    }
};

struct FailureCase {
    const char* requestClass;
    // True lets a first start complete the store, so that the failing start is an update run.
    bool updateRun;
    bool chainStops;  // the failed request ends the chain; otherwise requests beside it go on
};

class SyncEveryRequestFailing : public SyncOffline, public ::testing::WithParamInterface<FailureCase> {};

// Runs once for each request class of the table below: fail it with 503, check the panel, then
// retry without the fault and compare the whole store.
TEST_P(SyncEveryRequestFailing, ShowsTheOfflinePanelAndTheRetryCompletesTheStore) {
    m_content.WriteSingleRoom();
    StartServer();
    if (GetParam().updateRun) {
        // Scoped to this block, so the first start is gone before the fault is set and the second
        // one opens the store.
        auto first = Launch();
        ASSERT_TRUE(first->RunUntilReady());
    }
    ASSERT_TRUE(m_server->Faults().SetStatus(GetParam().requestClass, 503));
    auto app = Launch();
    ASSERT_TRUE(app->RunUntil([&] { return OfflinePanelShown(*app); }));
    ExpectOfflinePanel(*app, GetParam().chainStops);
    EXPECT_GE(ErrorsContaining("HTTP/1.1 503"), 1);

    m_server->Faults().Clear();
    app->sync().RetryInternetButton->onClick.Invoke();
    // No frame has run since the press, so the handler itself must hide the panel and show the
    // download panel.
    EXPECT_FALSE(OfflinePanelShown(*app));
    EXPECT_TRUE(app->sync().DownloadPanel->activeSelf());
    ASSERT_TRUE(app->RunUntilReady());
    // Requests beside the chain may still run when the room is ready; waiting for them shows that
    // none brings the panel back.
    ASSERT_TRUE(app->RunUntilIdle());
    EXPECT_FALSE(OfflinePanelShown(*app));
    EXPECT_TRUE(app->sync().ReadyFiles);
    EXPECT_EQ(app->sync().numPresentFiles, app->sync().totalNumFiles);
    ExpectCompleteStore();
}

// The same request can end the chain in one kind of run and not in the other: a failed
// content-control lets a full run go on but stops an update run. A failed group-texts request
// stops neither.
INSTANTIATE_TEST_SUITE_P(Requests, SyncEveryRequestFailing,
                         ::testing::Values(FailureCase{"first-init", false, true}, FailureCase{"design", false, true},
                                           FailureCase{"target-control", false, true},
                                           FailureCase{"content-control", false, false},
                                           FailureCase{"room-texts", false, false}, FailureCase{"file-list", false, true},
                                           FailureCase{"group-texts", false, false},
                                           FailureCase{"design-update", true, true},
                                           FailureCase{"changed-files", true, true},
                                           FailureCase{"target-control", true, true},
                                           FailureCase{"content-control", true, true},
                                           FailureCase{"group-texts", true, false}),
                         [](const auto& info) {
                             std::string name = std::string(info.param.updateRun ? "Update_" : "Full_") + info.param.requestClass;
                             // Test names may not contain dashes, so changed-files in an update
                             // run becomes Update_changed_files.
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// Fails three attempts in a row, two with a status and one with a cut answer, before the fourth
// succeeds. Each failure has to lead to the same panel with a single retry handler.
TEST_F(SyncOffline, ASecondFailureShowsTheSamePanelAgain) {
    m_content.WriteSingleRoom();
    StartServer();
    m_server->Faults().SetStatus("first-init", 404);
    auto app = Launch();
    ASSERT_TRUE(app->RunUntil([&] { return OfflinePanelShown(*app); }));
    app->sync().RetryInternetButton->onClick.Invoke();
    EXPECT_FALSE(OfflinePanelShown(*app));
    ASSERT_TRUE(app->RunUntil([&] { return OfflinePanelShown(*app); }));
    ExpectOfflinePanel(*app);
    // One logged failure for each of the two attempts so far; the press starts a single new
    // request.
    EXPECT_EQ(ErrorsContaining("first init failed"), 2);

    m_server->Faults().SetCut("first-init");
    app->sync().RetryInternetButton->onClick.Invoke();
    ASSERT_TRUE(app->RunUntil([&] { return OfflinePanelShown(*app); }));
    ExpectOfflinePanel(*app);

    m_server->Faults().Clear();
    app->sync().RetryInternetButton->onClick.Invoke();
    ASSERT_TRUE(app->RunUntilReady());
    ExpectCompleteStore();
}

TEST_F(SyncOffline, NoServerAtAllShowsTheOfflinePanel) {
    StartOptions options;
    // Sends connections for the test host's port 80 to port 1 of the loopback address. The test
    // relies on nothing listening there.
    options.http.connectTo = {"zeko-test.invalid:80:127.0.0.1:1"};
    auto app = Launch(options);
    ASSERT_TRUE(app->RunUntil([&] { return OfflinePanelShown(*app); }));
    ExpectOfflinePanel(*app);
}

TEST_F(SyncOffline, RefusedConsentOffersTheDownloadAgain) {
    m_content.WriteSingleRoom();
    StartServer();
    auto app = Launch();
    // One frame starts the chain, so the refusal below meets a request that is already out.
    app->Frame();
    app->sync().IDontAgreeDownloadFirstTime();
    PrepareTargetFeatures& sync = app->sync();
    EXPECT_TRUE(sync.NoInternetPanel->activeSelf());
    EXPECT_FALSE(sync.DownloadPanel->activeSelf());
    EXPECT_EQ(sync.NoInternetText->text, "Um die Inhalte anzusehen, ist der Download von Daten notwendig.");
    EXPECT_EQ(sync.RetryInternetButtonText->text, "Daten downloaden");
    EXPECT_EQ(sync.RetryInternetButton->onClick.Count(), 1);
    // Refusing stopped nothing; agreeing stops the running chain and starts a single new one.
    sync.RetryInternetButton->onClick.Invoke();
    EXPECT_FALSE(sync.NoInternetPanel->activeSelf());
    // Two would mean that the old chain's request is still running beside the new one.
    EXPECT_EQ(sync.RequestsInFlight(), 1);
    ASSERT_TRUE(app->RunUntilReady());
    ExpectCompleteStore();
}

// A retry while the first chain still downloads stops that chain: its loop neither keeps counting
// nor marks a store complete that a second full run is rebuilding.
TEST_F(SyncOffline, ARetryStopsTheRunningChainBeforeStartingAnother) {
    m_content.WritePlainRoom(30);
    StartServer();
    m_server->Faults().SetDelay("room-file", 30ms);
    // Fails a request that runs beside the downloads, so the panel opens while the file loop
    // carries on.
    m_server->Faults().SetStatus("group-texts", 503);
    auto app = Launch();
    // Waits for both conditions, so the retry falls into the middle of the loop, with at least 3
    // of 30 files counted.
    ASSERT_TRUE(app->RunUntil([&] { return OfflinePanelShown(*app) && app->sync().numPresentFiles >= 3; }));
    EXPECT_GE(app->sync().RequestsInFlight(), 1);
    m_server->Faults().Clear();
    m_server->Faults().SetDelay("room-file", 5ms);
    app->sync().RetryInternetButton->onClick.Invoke();
    EXPECT_EQ(app->sync().RequestsInFlight(), 1);  // only the new first-init request
    ASSERT_TRUE(app->RunUntilReady());
    ASSERT_TRUE(app->RunUntilIdle());
    EXPECT_EQ(app->sync().totalNumFiles, 30);
    // A loop left over from the first chain would go on adding to this count and push it past 30.
    EXPECT_EQ(app->sync().numPresentFiles, 30);
    ExpectCompleteStore();
}

TEST_F(SyncOffline, AFailedThirdOfFiveDownloadsShowsItsErrorAndFetchesTheRest) {
    m_content.WritePlainRoom(5);
    StartServer();
    // Each file takes a while, so every text stays on the panel for some frames.
    m_server->Faults().SetDelay("room-file", 60ms);
    m_server->Faults().FailNthFile(3, 500);
    auto app = Launch();
    std::vector<std::string> texts;
    ASSERT_TRUE(app->RunUntil([&] {
        const std::string& t = app->sync().IntroTextPresentFiles->text;
        // The condition is checked after each frame; noting a text only when it differs from the
        // last one leaves the sequence of distinct texts.
        if (texts.empty() || texts.back() != t) texts.push_back(t);
        return app->sync().completed.fileList;
    }));
    // One of five files is 20 %. The failed third adds an error text but no progress, so the
    // fourth file brings 60 % and the fifth 80 %, which makes six texts and never 100 %.
    ASSERT_EQ(texts.size(), 6u) << ::testing::PrintToString(texts);
    EXPECT_EQ(texts[0], "0 %");
    EXPECT_EQ(texts[1], "20 %");
    EXPECT_EQ(texts[2], "40 %");
    EXPECT_TRUE(texts[3].starts_with("www : HTTP/1.1 500 Internal Server Error - ")) << texts[3];
    EXPECT_EQ(texts[4], "60 %");
    EXPECT_EQ(texts[5], "80 %");

    PrepareTargetFeatures& sync = app->sync();
    ASSERT_EQ(sync.UWRstrPathContentFromServer.size(), 5u);
    const std::string prefix = sync.urlGetfromServerFTP;
    for (int k = 0; k < 5; ++k) {
        // Cutting off the server folder leaves the path relative to the room's store.
        const std::string piece = sync.UWRstrPathContentFromServer[k].substr(prefix.size());
        // Index 2 is the third file, the one that failed; the other four must be there.
        EXPECT_EQ(std::filesystem::exists(RoomRoot() + piece), k != 2) << piece;
    }
    ASSERT_TRUE(app->RunUntilIdle());
    EXPECT_FALSE(sync.ReadyFiles);
    // The version stays at 0 rather than the app's own, so the store does not pass for complete.
    EXPECT_EQ(FileBytes(RoomRoot() + "AppVersion.txt"), "0");
}

// The store is marked complete only once its texts are stored too: an update run never asks for
// them again.
TEST_F(SyncOffline, AFullRunWaitsForItsTextsBeforeTheStoreCountsAsComplete) {
    m_content.WritePlainRoom(1);
    m_content.Write(std::string(kRoomFiles) + "targets/T1/PreviewImage/text.dat", "Ein Text");
    StartServer();
    // Holds the texts back long enough for the only content file to arrive first.
    m_server->Faults().SetDelay("room-texts", 800ms);
    auto app = Launch();
    ASSERT_TRUE(app->RunUntil([&] { return app->sync().numPresentFiles == 1; }));
    // Gives the chain some frames in which it could wrongly declare the store complete with the
    // texts still out.
    app->Frames(5);
    EXPECT_FALSE(app->sync().ReadyFiles);
    ASSERT_TRUE(app->RunUntil([&] { return app->sync().ReadyFiles; }));
    EXPECT_TRUE(app->sync().roomTextsStored());
    // The server's file has no byte-order mark; the store's copy gets one.
    EXPECT_EQ(Local("targets/T1/PreviewImage/text.dat"), std::string(kBom) + "Ein Text");
}

} // namespace
} // namespace zeko::synctest
