// The scan view: arming and disarming, the help button, the recogniser, closing a full-screen video.
#include "screens/tests/screen_test.h"

namespace zeko::screentest {
namespace {

using Scan = ScreenTest;

TEST_F(Scan, ScanButtonArmsTheScanViewAndTheHomePanelDisarmsIt) {
    modal->ChangeStateKebabButton();
    Tap("ScanButton");
    EXPECT_TRUE(modal->Search_Target);
    EXPECT_TRUE(E("ScanButtonImageActive").activeSelf());
    EXPECT_FALSE(E("ScanButtonImageInactive").activeSelf());
    for (const char* hidden : {"HomePanel", "PersonTargetPanel", "MyFavouritesPanel", "ContentButtonsPanel", "KebabButtonPanel",
                               "BackButton", "CategoryTargetPanel"})
        EXPECT_FALSE(E(hidden).activeSelf()) << hidden;
    EXPECT_TRUE(E("NavigationPanel").activeSelf());
    EXPECT_FALSE(modal->KebabPanelFlag);
    EXPECT_TRUE(E("ARCamera").GetComponent<AudioListener>()->enabled);

    Tap("HomeButton");
    EXPECT_FALSE(modal->Search_Target);
    EXPECT_TRUE(E("HomePanel").activeSelf());
}

TEST_F(Scan, HelpButtonIsOfferedOnlyWhenTheDesignAsksAndStartsClosed) {
    for (auto [infoScan, offered] : {std::pair{"1", true}, std::pair{"0", false}, std::pair{"", false}}) {
        sync->ControlDesignApp.InfoScan = infoScan;
        modal->OpenManualForScanPanel();  // left open from before: the close steps reset it
        modal->CloseContentActivCamera();
        EXPECT_EQ(E("ManualForScanButton").activeSelf(), offered) << infoScan;
        EXPECT_EQ(E("ManualForScanInactiveImg").activeSelf(), offered) << infoScan;
        EXPECT_FALSE(E("ManualForScanActiveImg").activeSelf());
        EXPECT_FALSE(E("ManualForScanPanel").activeSelf());
        EXPECT_FALSE(modal->ManualForScanFlag);
    }
}

TEST_F(Scan, HelpButtonTogglesTheHelpPanel) {
    sync->ControlDesignApp.InfoScan = "1";
    modal->CloseContentActivCamera();
    Tap("ManualForScanButton");
    EXPECT_TRUE(modal->ManualForScanFlag);
    EXPECT_TRUE(E("ManualForScanPanel").activeSelf());
    EXPECT_TRUE(E("ManualForScanActiveImg").activeSelf());
    EXPECT_FALSE(E("ManualForScanInactiveImg").activeSelf());
    Tap("ManualForScanButton");
    EXPECT_FALSE(modal->ManualForScanFlag);
    EXPECT_FALSE(E("ManualForScanPanel").activeSelf());
    EXPECT_TRUE(E("ManualForScanInactiveImg").activeSelf());
}

TEST_F(Scan, TheRecogniserIsAskedOnlyWhileArmedAndItsHitOpensTheTargetWithTheScanBackLabel) {
    Rebuild({TargetRow("T1")}, {TargetRecord("T1", "Eins")});
    modal->OpenHomePanel();
    const int askedBefore = recogniser.asked;
    Frames(5);
    EXPECT_EQ(recogniser.asked, askedBefore);

    modal->CloseContentActivCamera();
    recogniser.queue = {"T1"};
    Frames(1);  // recognised and posted
    EXPECT_EQ(modal->strFlagBackButton, "Scan");
    Frames(1);  // carried out
    EXPECT_EQ(modal->TargetNameFound, "T1");
    EXPECT_FALSE(modal->Search_Target);
    EXPECT_TRUE(E("BackButton").activeSelf());
    EXPECT_TRUE(E("ScanButtonImageActive").activeSelf());
    const int askedWhileOpen = recogniser.asked;
    Frames(3);
    EXPECT_EQ(recogniser.asked, askedWhileOpen);

    // Back from a scanned target returns to the armed scan view.
    Tap("BackButton");
    EXPECT_TRUE(modal->Search_Target);
    EXPECT_FALSE(E("HomePanel").activeSelf());
    EXPECT_TRUE(Logged("Scan_Back"));
}

TEST_F(Scan, ARequestPostedWhileTheViewerClosesIsDropped) {
    Rebuild({TargetRow("T1")}, {TargetRecord("T1", "Eins")});
    modal->CallOnTargetFoundModalWindow("T1");
    modal->CloseContentNoActivCamera();
    Frames(1);
    EXPECT_FALSE(modal->OnTargetFoundModalWindowBool);
    EXPECT_EQ(modal->TargetNameFound, "");
    EXPECT_TRUE(modal->Search_Target);
    EXPECT_FALSE(Logged("OnTargetFoundModalWindow: T1"));
}

TEST_F(Scan, LeavingAFullScreenVideoTurnedRightTurnsItBackOnce) {
    Element& video = E("AllVideoPanel");
    video.SetLocalEulerAngles({0, 0, 90});
    modal->current_FullScreenVideo = 1;
    modal->current_Right = 1;
    sync->ControlDesignApp.HomeFormaColor = "164C73";
    Tap("ScanButton");
    EXPECT_NEAR(video.localEulerAngles().z, 0, 1e-3);
    EXPECT_EQ(video.rt.anchorMin, (Vec2{0, 0}));
    EXPECT_EQ(video.rt.anchorMax, (Vec2{1, 1}));
    EXPECT_EQ(video.rt.offsetMin(), (Vec2{0, 882}));
    EXPECT_EQ(video.rt.offsetMax(), (Vec2{0, 0}));
    EXPECT_EQ(E("BackVideoPanel").rt.offsetMin(), (Vec2{0, 195}));
    EXPECT_EQ(E("BackVideoPanel").rt.offsetMax(), (Vec2{0, -83}));
    EXPECT_EQ(E("SafeImageIOSOne").GetComponent<Image>()->color.ToHex(), "#164C73FF");
    EXPECT_EQ(modal->current_FullScreenVideo, 0);
    EXPECT_EQ(modal->current_Right, 0);
    Tap("ScanButton");
    EXPECT_NEAR(video.localEulerAngles().z, 0, 1e-3);
}

} // namespace
} // namespace zeko::screentest
