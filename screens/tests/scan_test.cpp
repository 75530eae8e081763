// The scan view: arming and disarming, the help button, the recogniser, closing a full-screen video.
#include "screens/tests/screen_test.h"

namespace zeko::screentest {
namespace {

// The fixture's scene with the outline's four edges under the camera element.
class Scan : public ScreenTest {
public:
    Scan() : scan(E("ARCamera").GetComponent<ScanRecognition>()) {
        for (int i = 0; i < 4; ++i) {
            Element* edge = E("ARCamera").AppendChild(std::make_unique<Element>("ScanOutlineEdge" + std::to_string(i)));
            edge->SetActive(false);
            scan->outlineEdges[i] = edge;
        }
    }
    ScanRecognition* scan;
};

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

TEST_F(Scan, ATargetSeenInThreeRecognisedFramesInARowOpensWithTheScanBackLabel) {
    Rebuild({TargetRow("T1")}, {TargetRecord("T1", "Eins")});
    modal->CloseContentActivCamera();
    Frames(1);
    EXPECT_TRUE(recogniser.scanning);
    recogniser.queue = {"T1", "T1"};
    Frames(2);
    EXPECT_FALSE(modal->OnTargetFoundModalWindowBool);
    EXPECT_EQ(scan->confirmingFrames(), 2);
    EXPECT_TRUE(E("ScanOutlineEdge0").activeSelf());  // the outline shows while the target is confirmed
    recogniser.queue = {"T1"};
    Frames(1);  // the third frame: posted
    EXPECT_TRUE(modal->OnTargetFoundModalWindowBool);
    EXPECT_EQ(modal->strFlagBackButton, "Scan");
    EXPECT_FALSE(E("ScanOutlineEdge0").activeSelf());
    Frames(1);  // carried out
    EXPECT_TRUE(Logged("OnTargetFoundModalWindow: T1"));
    EXPECT_FALSE(modal->Search_Target);
    EXPECT_TRUE(E("BackButton").activeSelf());
    EXPECT_TRUE(E("ScanButtonImageActive").activeSelf());
    Frames(1);
    EXPECT_FALSE(recogniser.scanning);  // the camera stops while the target is open

    // Back from a scanned target returns to the armed scan view.
    Tap("BackButton");
    EXPECT_TRUE(modal->Search_Target);
    EXPECT_FALSE(E("HomePanel").activeSelf());
    EXPECT_TRUE(Logged("Scan_Back"));
}

TEST_F(Scan, OnlyThreeFramesInARowOfTheSameTargetCount) {
    struct Case {
        std::vector<std::string> frames;
        std::string opened;  // "" = none
    } cases[] = {
        {{"T1", "", "T1", "T1"}, ""},         // a frame without it breaks the run
        {{"T1", "T2", "T1", "T1"}, ""},       // so does another target
        {{"T1", "T2", "T2", "T2"}, "T2"},
        {{"", "T1", "T1", "T1", "T1"}, "T1"}, // reported once, then the view is disarmed
    };
    Rebuild({TargetRow("T1"), TargetRow("T2")}, {TargetRecord("T1", "Eins"), TargetRecord("T2", "Zwei")});
    for (const Case& c : cases) {
        modal->OpenHomePanel();  // what the last case saw counts for nothing
        Frames(1);
        modal->CloseContentActivCamera();
        recogniser.queue = c.frames;
        Frames(int(c.frames.size()) + 1);
        EXPECT_EQ(modal->Search_Target, c.opened.empty()) << c.frames.size();
        if (!c.opened.empty()) {
            EXPECT_EQ(modal->TargetNameFound, c.opened);
            EXPECT_EQ(LoggedCount("OnTargetFoundModalWindow: " + c.opened), 1);
        }
        lines.clear();
    }
}

TEST_F(Scan, SightingsWhileDisarmedAreDroppedAndCountForNothingLater) {
    Rebuild({TargetRow("T1")}, {TargetRecord("T1", "Eins")});
    modal->OpenHomePanel();
    recogniser.queue = {"T1", "T1", "T1"};
    Frames(4);
    EXPECT_TRUE(recogniser.queue.empty());
    EXPECT_FALSE(recogniser.scanning);
    EXPECT_FALSE(modal->OnTargetFoundModalWindowBool);
    EXPECT_TRUE(E("HomePanel").activeSelf());

    // A report reaching the entry while disarmed changes nothing either.
    modal->strFlagBackButton = "SliderHome";
    EXPECT_FALSE(modal->CallOnTargetFoundModalWindow("T1"));
    Frames(1);
    EXPECT_EQ(modal->strFlagBackButton, "SliderHome");
    EXPECT_TRUE(E("HomePanel").activeSelf());
    EXPECT_FALSE(Logged("OnTargetFoundModalWindow: T1"));

    modal->CloseContentActivCamera();
    recogniser.queue = {"T1", "T1"};
    Frames(3);
    EXPECT_TRUE(modal->Search_Target);  // two frames after arming are not three
    EXPECT_EQ(scan->confirmingFrames(), 2);
}

TEST_F(Scan, TheCameraStaysOffWhileTheHomePanelCoversTheScanView) {
    // As the scene starts: the latch is set, but the home panel lies over the camera picture.
    modal->Search_Target = true;
    E("HomePanel").SetActive(true);
    recogniser.queue = {"T1", "T1", "T1"};
    Frames(4);
    EXPECT_FALSE(recogniser.scanning);
    EXPECT_FALSE(modal->OnTargetFoundModalWindowBool);
    Tap("ScanButton");
    Frames(1);
    EXPECT_TRUE(recogniser.scanning);
}

TEST_F(Scan, ACardOverTheScanViewStopsTheCameraAndDropsWhatItSaw) {
    // The number keypad: a visitor typing a number is not to have another exhibit opened under it.
    Element* card = E("ARCamera").parent()->AppendChild(std::make_unique<Element>("Card"));
    card->SetActive(false);
    scan->coveringPanels = {card};
    Rebuild({TargetRow("T1")}, {TargetRecord("T1", "Eins")});
    modal->CloseContentActivCamera();
    recogniser.queue = {"T1", "T1"};
    Frames(3);
    ASSERT_EQ(scan->confirmingFrames(), 2);

    card->SetActive(true);
    recogniser.queue = {"T1", "T1", "T1"};
    Frames(4);
    EXPECT_FALSE(recogniser.scanning);
    EXPECT_TRUE(E("ARCamera").GetComponent<Image>()->enabled);  // the scan view's still stays behind the card
    EXPECT_FALSE(modal->OnTargetFoundModalWindowBool);
    EXPECT_EQ(scan->confirmingFrames(), 0);
    EXPECT_TRUE(modal->Search_Target);

    card->SetActive(false);
    Frames(1);
    EXPECT_TRUE(recogniser.scanning);
    recogniser.queue = {"T1", "T1", "T1"};
    Frames(4);
    EXPECT_FALSE(modal->Search_Target);
    EXPECT_EQ(modal->TargetNameFound, "T1");
}

TEST_F(Scan, AGreenScreenFilmRunsTheCameraWithoutTheScanViewsMarksOrItsRecognition) {
    // The viewer's gaps show the page rather than the camera's still, and a keyed film the live
    // camera without the corners a visitor aims with.
    Element* frame = E("ARCamera").AppendChild(std::make_unique<Element>("ScanFrameImage"));
    scan->frameImage = frame;
    Image* still = E("ARCamera").GetComponent<Image>();
    Rebuild({TargetRow("T1")}, {TargetRecord("T1", "Eins")});
    modal->CloseContentActivCamera();
    Frames(1);
    EXPECT_TRUE(recogniser.scanning);
    EXPECT_TRUE(still->enabled);
    EXPECT_TRUE(frame->activeSelf());

    struct Case {
        const char* name;
        int mode;
        bool cameraOn;
    };
    for (const Case& c : {Case{"plain film", 0, false}, Case{"green-screen film", kGreenScreenMode, true}, Case{"3D film", 1, false}}) {
        SCOPED_TRACE(c.name);
        modal->ReadyForOpening();
        modal->currentVideoNumber = c.mode;
        E("AllVideoPanel").SetActive(true);
        recogniser.queue = {"T1", "T1", "T1"};
        Frames(4);
        EXPECT_EQ(recogniser.scanning, c.cameraOn);
        EXPECT_EQ(still->enabled, c.cameraOn);
        EXPECT_FALSE(frame->activeSelf());
        EXPECT_FALSE(modal->OnTargetFoundModalWindowBool);
        EXPECT_EQ(modal->TargetNameFound, "");
    }
    E("AllVideoPanel").SetActive(false);
    Frames(1);
    EXPECT_FALSE(recogniser.scanning);
    EXPECT_FALSE(still->enabled);
}

TEST_F(Scan, TheMarkersAreHandedOverAfterEachRebuild) {
    Rebuild({TargetRow("T1"), TargetRow("T2")}, {TargetRecord("T1", "Eins"), TargetRecord("T2", "Zwei")});
    Frames(1);
    ASSERT_EQ(recogniser.learned.size(), 1u);
    ASSERT_EQ(recogniser.learned[0].size(), 2u);
    EXPECT_EQ(recogniser.learned[0][1].id, "T2");
    EXPECT_EQ(recogniser.learned[0][1].path, modal->urlTargetPathRoot + "T2.jpg");
    Frames(3);
    EXPECT_EQ(recogniser.learned.size(), 1u);
    modal->ReadyFilesModalWindows = false;  // as the sync clears it when a new run starts
    Rebuild({TargetRow("T1")}, {TargetRecord("T1", "Eins")});
    Frames(1);
    ASSERT_EQ(recogniser.learned.size(), 2u);
    EXPECT_EQ(recogniser.learned[1].size(), 1u);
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

TEST_F(Scan, TheCameraPictureFillsTheViewWhetherTheCameraCroppedItOrNot) {
    Element& element = *E("ARCamera").AppendChild(std::make_unique<Element>("ScanCameraPicture"));
    scan->cameraPicture = element.AddComponent<RawImage>();
    Rebuild({TargetRow("T1")}, {TargetRecord("T1", "Eins")});
    modal->CloseContentActivCamera();
    recogniser.state = ScanCameraState::Running;
    Frames(1);
    // The camera is told the pixels the picture covers: the whole screen.
    const int width = scene->screen().width, height = scene->screen().height;
    EXPECT_EQ(recogniser.pictureSize, (std::pair{width, height}));
    EXPECT_FALSE(element.activeSelf());  // nothing to show yet

    // A 4:3 frame on the 9:16 screen shows the middle 0.421875 of its width.
    const Rect view{0.2890625f, 0, 0.421875f, 1};
    auto picture = [](int w, int h) {
        auto t = Texture::Create(w, h, "camera");
        t->rgba.assign(std::size_t(w) * h * 4, 0xFF);
        return t;
    };
    struct Case {
        const char* name;
        ScanPicture shown;
        Rect uv;
    } cases[] = {
        {"the whole frame, before the first at the screen's size", {picture(640, 480), {0, 0, 1, 1}}, view},
        {"made for the screen: drawn as it is", {picture(width, height), view}, {0, 0, 1, 1}},
        {"made for a square: its middle", {picture(480, 480), {0.125f, 0, 0.75f, 1}}, {0.21875f, 0, 0.5625f, 1}},
    };
    for (const Case& c : cases) {
        recogniser.picture = c.shown;
        Frames(1);
        EXPECT_TRUE(element.activeSelf()) << c.name;
        const Rect uv = scan->cameraPicture->uvRect;
        EXPECT_NEAR(uv.x, c.uv.x, 1e-5) << c.name;
        EXPECT_NEAR(uv.y, c.uv.y, 1e-5) << c.name;
        EXPECT_NEAR(uv.width, c.uv.width, 1e-5) << c.name;
        EXPECT_NEAR(uv.height, c.uv.height, 1e-5) << c.name;
        EXPECT_EQ(element.rt.sizeDelta, (Vec2{1440, 2560})) << c.name;
    }

    // A marker at the frame's left edge is outside the view and opens nothing; one in the middle does.
    recogniser.outline = {Vec2{0.05f, 0.4f}, {0.25f, 0.4f}, {0.25f, 0.6f}, {0.05f, 0.6f}};
    recogniser.queue = {"T1", "T1", "T1"};
    Frames(4);
    EXPECT_TRUE(modal->Search_Target);
    recogniser.outline = {Vec2{0.4f, 0.4f}, {0.6f, 0.4f}, {0.6f, 0.6f}, {0.4f, 0.6f}};
    recogniser.queue = {"T1", "T1"};
    Frames(2);
    // The outline's top edge: from the marker's top left to its top right, around the view's middle.
    Element& top = E("ScanOutlineEdge0");
    EXPECT_TRUE(top.activeSelf());
    EXPECT_NEAR(top.rt.anchoredPosition.x, 0, 0.5f);
    EXPECT_NEAR(top.rt.anchoredPosition.y, 0.1f * 2560, 0.5f);
    EXPECT_NEAR(top.rt.sizeDelta.x, 0.2f * 2560 * 4 / 3, 0.5f);
    recogniser.queue = {"T1"};
    Frames(1);
    EXPECT_TRUE(modal->OnTargetFoundModalWindowBool);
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
