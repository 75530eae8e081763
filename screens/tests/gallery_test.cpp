// The picture gallery on the app's own scene: preparation, the stepping counter, the pictures
// decoded on the worker threads, full window and full screen, release on close, bad pictures.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/http/curl_http_client.h"
#include "platform/http/tests/loopback_server.h"
#include "screens/picture_loads.h"
#include "screens/tests/screen_test.h"

namespace zeko::screentest {
namespace {

using namespace std::chrono_literals;

// Holds for a rotation about z alone, where z is sin(a/2) and w is cos(a/2). For a quarter turn
// both are 0.7071, atan2 gives 45 degrees and doubling gives 90. The sign tells the direction.
float ZDegrees(const Quat& q) { return 2 * std::atan2(q.z, q.w) * 180 / 3.14159265f; }

class Gallery : public ScreenTest {
public:
    Gallery() : ScreenTest(testscene::SceneSource::AppScene) {
        // The synchronisation closes its download layer and, for a single room, switches the
        // multi-room layer off; here nothing syncs.
        E("DownloadPanelMultiApp").SetActive(false);
        E("CanvasMultiApp").GetComponent<Canvas>()->enabled = false;
    }
    // No decode may run into a test's decode hook once the test is over.
    ~Gallery() override {
        // The wait comes before the hook is cleared, so that the hook is not replaced while a
        // worker may still be calling it.
        EXPECT_TRUE(modal->pictureLoads().WaitForDecodes(20s));
        m_codec.onDecode = nullptr;
    }

    std::string Folder() const { return RoomRoot() + "targets/T1/pictures/"; }
    // The same string serves as the name of the loaded sprite and appears in the error log, so
    // tests compare both against it.
    std::string Address(int n) const { return "file://" + Folder() + "p" + std::to_string(n) + ".jpg"; }

    // Pictures p1..pn of target T1: p2 is portrait, every picture has a title and a text beside it.
    StringTable Write(int n) {
        StringTable content = {TargetRecord("T1", "Amphore")};
        for (int k = 1; k <= n; ++k) {
            const std::string name = "p" + std::to_string(k);
            // The codec of these tests reads just a size, so the file's content is the width and
            // height as text. "600 800" makes p2 the one portrait picture.
            PutRoomFile("targets/T1/pictures/" + name + ".jpg", k == 2 ? "600 800" : "800 600");
            PutRoomFile("targets/T1/pictures/" + name + ".txt", "Text " + std::to_string(k));
            PutRoomFile("targets/T1/pictures/TITLE" + name + ".txt", "Titel " + std::to_string(k));
            // The last field tells where the picture is stored: "0" is a file in the room folder,
            // "2" one on the content server.
            content.push_back(MediaRecord("T1", "PICTURE", name + ".jpg", "0"));
        }
        // The file begins with a UTF-8 byte order mark, which must not reach the displayed text.
        // The literal is split because E is a hex digit: written in one piece, the escape \xBF
        // would swallow it.
        PutRoomFile("targets/T1/pictures/PicturesSumDescription.dat", "\xEF\xBB\xBF" "Eine Sammlung");
        return content;
    }
    // T1 with the gallery on and those pictures, and the tables rebuilt.
    void Build(int n, const std::vector<StringRow>& extra = {}) {
        StringTable content = Write(n);
        // Extra rows follow the generated ones, so after Build(1, ...) the first extra row is
        // picture 2, one press of Right away.
        for (const StringRow& row : extra) content.push_back(row);
        Rebuild({TargetRow("T1", "4000100")}, content);
    }
    // As the open does: the home panel goes, the row is taken, the gallery prepared and shown.
    void Open() {
        E("HomePanel").SetActive(false);
        // The row index is set by hand because no target is found here. Preparation has to come
        // before the panel is shown, since it supplies the count and pictures that the panel works
        // with.
        modal->intTargetNum = 0;
        modal->PrepareGallery(0);
        modal->showGalleryPanel();
    }
    // Frames until every started picture has been decoded and handed over (bounded waits only).
    void Settle() {
        // Workers decode, but a frame is needed to hand the result over, so the two alternate
        // until nothing is pending. A failed ASSERT or FAIL leaves just this helper; the calling
        // test goes on.
        for (int round = 0; round < 200; ++round) {
            ASSERT_TRUE(modal->pictureLoads().WaitForDecodes(20s));
            Frames(2);
            if (modal->pictureLoads().Pending() == 0) return;
        }
        FAIL() << "picture loads did not settle";
    }
    // The big picture's sprite, or "(loading)" while the spinner stands in for it.
    std::string Shown() {
        const Image* artwork = E("ArtworkImage").GetComponent<Image>();
        const bool loading = E("GalleryLoadingSpinner").activeSelf();
        // Each reading also checks a rule of the view: the spinner is on exactly when the big
        // picture is disabled, so the two are not seen together and not both missing.
        EXPECT_EQ(loading, !artwork->enabled);
        if (loading) return "(loading)";
        return artwork->sprite ? artwork->sprite->name : "";
    }
    std::string Title() { return modal->DescriptionOfEachGallery->text; }
};

TEST_F(Gallery, PreparationShowsTheSummaryAndTheFirstPictureWithItsTitleAndText) {
    Build(3);
    Open();
    Settle();
    EXPECT_EQ(modal->countGalleryObject, 3);
    EXPECT_EQ(modal->current_Picture_gallery, 1);
    EXPECT_EQ(modal->GalleryTextDescription->text, "Eine Sammlung");
    EXPECT_TRUE(E("ImgDescGallery").activeSelf());
    EXPECT_EQ(Shown(), Address(1));
    EXPECT_FLOAT_EQ(modal->ARFArtworkImage->aspectRatio, 800.0f / 600);
    EXPECT_EQ(Title(), "Titel 1");
    // Four line feeds are appended to the text from the file, and an exact comparison has to
    // include them.
    EXPECT_EQ(modal->GalleryTextForEachPic->text, "Text 1\n\n\n\n");
    EXPECT_TRUE(E("AllGalleryPanel").activeSelf());
    EXPECT_TRUE(E("GallerybuttonActive").activeSelf());
    EXPECT_FALSE(E("GallerybuttonInactive").activeSelf());
    // The summary panel starts right below the picture panel.
    EXPECT_FLOAT_EQ(E("GalleryDescriptionPanel").rt.offsetMax().y, -(E("AllGalleryPanel").rect().height + 200));
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Each step: the button pressed, then the picture shown and the counter.
struct Step {
    char button;  // 'R' or 'L'
    int shown;
    // Equals the picture shown, except on the last of several pictures, where it is 0.
    int counter;
};

// Presses the buttons in turn and compares picture, title and counter after each press. The step
// index in the messages is the position in the list, counted from 0.
void Walk(Gallery& t, const std::vector<Step>& steps) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        if (s.button == 'R') t.modal->RightButtonImageGoFunction();
        else t.modal->LeftButtonImageGoFunction();
        // Without settling, the spinner could still stand in for the picture and Shown() would
        // return "(loading)".
        t.Settle();
        EXPECT_EQ(t.Shown(), t.Address(s.shown)) << "step " << i;
        EXPECT_EQ(t.Title(), "Titel " + std::to_string(s.shown)) << "step " << i;
        EXPECT_EQ(t.modal->current_Picture_gallery, s.counter) << "step " << i;
    }
}

TEST_F(Gallery, SteppingFollowsTheCounterRules) {
    Build(4);
    Open();
    Settle();
    // The counter is not simply the picture's number. On picture 4 it becomes 0, which makes Left
    // do nothing there and lets Right start over at 1. Going left from picture 2 stops at 1, so
    // the gallery wraps forwards but not backwards.
    Walk(*this, {
                    {'R', 2, 2},
                    {'R', 3, 3},
                    {'R', 4, 0},  // the last picture: the counter goes to 0
                    {'L', 4, 0},  // Left at 0 rests
                    {'R', 1, 1},  // Right from the last shows the first
                    {'L', 1, 1},  // Left at 1 rests
                    {'R', 2, 2},
                    {'L', 1, 1},  // the step onto picture 1 leaves the counter at 1 ...
                    {'R', 2, 2},  // ... so Right shows picture 2 again
                    {'R', 3, 3},
                    {'L', 2, 2},
                });
    // The walk ends on picture 2, the portrait one, so the ratio has to change from 800/600 to
    // 600/800 = 0.75 along with the picture.
    EXPECT_FLOAT_EQ(modal->ARFArtworkImage->aspectRatio, 600.0f / 800);
    EXPECT_EQ(modal->GalleryTextForEachPic->text, "Text 2\n\n\n\n");
}

TEST_F(Gallery, OnePictureDoesNotStep) {
    Build(1);
    Open();
    Settle();
    // A single picture is first and last at once. Here the counter stays at 1 instead of going to
    // 0 as it does on the last of several.
    Walk(*this, {{'R', 1, 1}, {'L', 1, 1}, {'R', 1, 1}});
}

TEST_F(Gallery, ComingBackToTheGalleryShowsPictureOneAsTheCounterSays) {
    Build(3);
    Open();
    Settle();
    modal->RightButtonImageGoFunction();
    // The second press reaches picture 3 of 3, where the counter is 0. Showing the panel again
    // must bring back both picture 1 and counter 1; resetting one of them alone would make the
    // next press go to the wrong picture.
    modal->RightButtonImageGoFunction();
    modal->showGalleryPanel();
    Settle();
    EXPECT_EQ(Shown(), Address(1));
    EXPECT_EQ(modal->current_Picture_gallery, 1);
}

TEST_F(Gallery, EmptyGalleryAndGalleryOffLeaveNothingToStep) {
    // The gallery column is on here, but there are no picture records, so the count is 0 although
    // the target has a gallery.
    Build(0);
    modal->intTargetNum = 0;
    modal->PrepareGallery(0);
    EXPECT_EQ(modal->countGalleryObject, 0);
    modal->showGalleryPanelEmpty();
    EXPECT_EQ(modal->GalleryTextDescription->text, "Die Galerieinhalte erscheinen demnächst.");
    EXPECT_TRUE(E("AllPreviewPanel").activeSelf());
    // With no pictures both buttons must leave the counter at 0 and not reach into an empty list.
    modal->RightButtonImageGoFunction();
    modal->LeftButtonImageGoFunction();
    EXPECT_EQ(modal->current_Picture_gallery, 0);

    // The column off: only the reset part runs, whatever the tables hold.
    PutRoomFile("targets/T1/pictures/p1.jpg");
    // This row differs from the one in Build in its gallery digit: "4000000" against "4000100".
    // The picture record and its file both exist, so a count of 0 can come only from the column.
    Rebuild({TargetRow("T1", "4000000")}, {TargetRecord("T1", "Amphore"), MediaRecord("T1", "PICTURE", "p1.jpg", "0")});
    modal->PrepareGallery(0);
    EXPECT_EQ(modal->countGalleryObject, 0);
    EXPECT_TRUE(modal->introImagesGallery.empty());
}

TEST_F(Gallery, APictureOfAnotherKindFindsItsTextsUnderItsOwnName) {
    Build(1, {MediaRecord("T1", "PICTURE", "plan.png", "0")});
    // These files are written after the tables were rebuilt and are still found, so the texts are
    // read when the gallery opens or steps, not during the rebuild.
    PutRoomFile("targets/T1/pictures/plan.png", "800 600");
    PutRoomFile("targets/T1/pictures/plan.txt", "Der Grundriss");
    PutRoomFile("targets/T1/pictures/TITLEplan.txt", "Grundriss");
    Open();
    modal->RightButtonImageGoFunction();
    // The text names come from the picture's name without its extension: plan.png leads to
    // plan.txt and TITLEplan.txt. There is no Settle before this check, because title and text do
    // not wait for the picture to decode.
    EXPECT_EQ(Title(), "Grundriss");
    EXPECT_EQ(modal->GalleryTextForEachPic->text, "Der Grundriss\n\n\n\n");
}

TEST_F(Gallery, AStreamedPictureTakesItsTextsFromItsLocalCopy) {
    // The "2" marks s.jpg as stored on the server, yet its texts are looked up in the room folder.
    // No HTTP client is set up in this test, so they cannot have come over the network.
    Build(1, {MediaRecord("T1", "PICTURE", "s.jpg", "2")});
    PutRoomFile("targets/T1/pictures/s.txt", "Aus der Kopie");
    PutRoomFile("targets/T1/pictures/TITLEs.txt", "Kopie");
    Open();
    modal->RightButtonImageGoFunction();
    EXPECT_EQ(Title(), "Kopie");
    EXPECT_EQ(modal->GalleryTextForEachPic->text, "Aus der Kopie\n\n\n\n");
}

TEST_F(Gallery, MissingAndCorruptPicturesShowThePlaceholderAndAreLogged) {
    // Write is called directly instead of Build so that files can be spoiled before the rebuild.
    // The record of p2 stays in the table while its file is gone.
    StringTable content = Write(3);
    std::filesystem::remove(Folder() + "p2.jpg");
    PutRoomFile("targets/T1/pictures/p3.jpg", "corrupt bytes");
    Rebuild({TargetRow("T1", "4000100")}, content);
    Open();
    Settle();
    modal->RightButtonImageGoFunction();
    Settle();
    EXPECT_EQ(Shown(), "imgFavoriteNotExists");
    // A picture that fails to load keeps its own title; the placeholder replaces just the image.
    EXPECT_EQ(Title(), "Titel 2");
    modal->RightButtonImageGoFunction();
    Settle();
    EXPECT_EQ(Shown(), "imgFavoriteNotExists");
    // Exactly one entry, although Settle runs several frames after the failure: a missing file
    // must not be reported again from frame to frame.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), "gallery picture " + Address(2) + ": 404 Not Found"), 1)
        << ::testing::PrintToString(errors);
    bool corruptLogged = false;
    // For the corrupt file the wording of the error is left open; an entry naming its address is
    // enough.
    for (const std::string& e : errors) corruptLogged |= e.find(Address(3)) != std::string::npos;
    EXPECT_TRUE(corruptLogged) << ::testing::PrintToString(errors);
}

// Holds every decode back until released, and remembers the threads that decoded.
class DecodeGate {
public:
    // The hook keeps a pointer to this gate, so the gate has to outlive the decodes it holds.
    // Tests using it call Release and then Settle before they return.
    explicit DecodeGate(testscene::SizeOnlyImageCodec& codec) {
        codec.onDecode = [this](const std::string&) {
            std::unique_lock lock(m_mutex);
            // The thread is recorded before it blocks, so it is listed even while held. Waiting
            // gives up the mutex, which lets further workers register as well.
            m_threads.push_back(std::this_thread::get_id());
            // The predicate guards against spurious wake-ups, and it lets decodes that begin after
            // the release pass straight through.
            m_open.wait(lock, [this] { return m_released; });
        };
    }
    void Release() {
        {
            // The inner scope drops the lock before the notification, so woken workers do not run
            // into a mutex that is still held.
            std::lock_guard lock(m_mutex);
            m_released = true;
        }
        m_open.notify_all();
    }
    std::vector<std::thread::id> threads() {
        // Returns a copy taken under the lock, since workers may still be adding to the list.
        std::lock_guard lock(m_mutex);
        return m_threads;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_open;
    std::vector<std::thread::id> m_threads;
    bool m_released = false;
};

TEST_F(Gallery, PicturesDecodeOffTheMainThreadAndASpinnerShowsMeanwhile) {
    // The gate must be in place before the gallery opens, or the first pictures could be decoded
    // before anything holds them.
    DecodeGate gate(m_codec);
    Build(3);
    Open();
    // The frames go on while every decode is held back; the spinner stands in for the picture.
    Frames(3);
    EXPECT_EQ(Shown(), "(loading)");
    EXPECT_EQ(Title(), "Titel 1");
    // The spinner turns a step of 30 degrees clockwise every tenth of a second.
    const Element& spinner = E("GalleryLoadingSpinner");
    for (int step = 1; step <= 3; ++step) {
        const float before = ZDegrees(spinner.rt.localRotation);
        // Six frames make up the tenth of a second for one step, so exactly one turn of 30 degrees
        // falls into each round.
        Frames(6);
        // The angle can jump where it wraps around. Going from -170 to 160 gives a difference of
        // 330, which remainder brings back to the real turn of -30.
        const float turned = std::remainder(ZDegrees(spinner.rt.localRotation) - before, 360.0f);
        EXPECT_NEAR(turned, -30, 1e-3) << "step " << step;
    }
    // Steps on while picture 1 is still held. After the release, picture 2 must be the one on
    // show, even though the decode of picture 1 ends too.
    modal->RightButtonImageGoFunction();
    Frames(1);
    EXPECT_EQ(Shown(), "(loading)");
    gate.Release();
    Settle();
    EXPECT_EQ(Shown(), Address(2));
    const auto threads = gate.threads();
    // With no recorded thread the loop below would check nothing and pass.
    ASSERT_FALSE(threads.empty());
    for (const std::thread::id& id : threads) EXPECT_NE(id, std::this_thread::get_id());
}

TEST_F(Gallery, ClosingTheTargetReleasesItsPicturesAlsoWhileTheyStillDecode) {
    Build(3);
    Open();
    Settle();
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(modal->WWWGaleryImage[0][k][0]->picture()) << k;
    const std::int64_t held = modal->pictureLoads().HeldBytes();
    // Each picture takes four bytes a pixel: 800 * 600 * 4 = 1,920,000, the same for the portrait
    // one, so 5,760,000 for the three. It is a lower bound because other pictures may be held as
    // well.
    EXPECT_GE(held, 3 * 800 * 600 * 4);
    modal->CloseContentNoActivCamera();
    for (int k = 0; k < 3; ++k) EXPECT_FALSE(modal->WWWGaleryImage[0][k][0]->picture()) << k;
    // Closing must give back exactly the share of these three pictures, leaving whatever else was
    // held before.
    EXPECT_EQ(modal->pictureLoads().HeldBytes(), held - 3 * 800 * 600 * 4);

    // Opened again with every decode held back, then closed before they end: nothing arrives.
    DecodeGate gate(m_codec);
    Open();
    Frames(1);
    modal->CloseContentNoActivCamera();
    // The decodes are let go after the target has been closed, so their results arrive for a
    // gallery that no longer wants them. They must be dropped, leaving neither a picture nor a
    // loading mark behind.
    gate.Release();
    Settle();
    for (int k = 0; k < 3; ++k) {
        EXPECT_FALSE(modal->WWWGaleryImage[0][k][0]->picture()) << k;
        EXPECT_FALSE(modal->WWWGaleryImage[0][k][0]->loading()) << k;
    }
    EXPECT_EQ(Shown(), "imgFavoriteNotExists");
}

TEST_F(Gallery, ALongGalleryKeepsOnlyThePicturesAroundTheShownOneDecoded) {
    Build(12);
    Open();
    Settle();
    // Five presses from picture 1 lead to picture 6 with no settling in between, so the pictures
    // passed on the way must be let go again too.
    for (int step = 0; step < 5; ++step) modal->RightButtonImageGoFunction();
    Settle();
    EXPECT_EQ(Shown(), Address(6));
    std::vector<int> decoded;
    for (int k = 0; k < 12; ++k)
        if (modal->WWWGaleryImage[0][k][0]->picture()) decoded.push_back(k + 1);
    // Two neighbours on either side of picture 6 stay decoded, which gives 4 to 8. The other seven
    // of the twelve must hold no picture.
    EXPECT_EQ(decoded, (std::vector<int>{4, 5, 6, 7, 8}));
}

// Pairs a landscape orientation with the turn expected about z and the value of
// current_Right_Gallery. That value is 0 for LandscapeLeft and also in portrait, so it tells the
// side only while full screen is on.
struct TurnCase {
    DeviceOrientation orientation;
    float degrees;
    int right;
};

TEST_F(Gallery, FullWindowTurnsToFullScreenInEitherLandscapeAndBack) {
    Build(2);
    // Both turns run on the same scene, so the second round also shows that the first one left
    // nothing behind.
    for (const TurnCase& c : {TurnCase{DeviceOrientation::LandscapeRight, 90, 1}, TurnCase{DeviceOrientation::LandscapeLeft, -90, 0}}) {
        SCOPED_TRACE(c.degrees);
        Open();
        Settle();
        Tap("GalleryFullWindowButton");
        ASSERT_TRUE(modal->fullwindowActive);
        EXPECT_TRUE(E("CloseGalleryFullWindowButton").activeSelf());
        EXPECT_FALSE(E("LeftButtonImage").activeSelf());
        EXPECT_FALSE(E("ImageDescriptionOfEachImageC9").activeSelf());
        // In full window the panel reaches down to the bottom edge, offset 0. In the normal view
        // its lower edge is at 1113, leaving room for the description.
        EXPECT_FLOAT_EQ(E("AllGalleryPanel").rt.offsetMin().y, 0);

        scene->screen().orientation = c.orientation;
        // Setting the orientation does nothing at once; the per-frame check picks it up, so a
        // frame has to run after each change.
        Frames(1);
        EXPECT_EQ(modal->current_FullScreenGallery, 1);
        EXPECT_TRUE(modal->gallery_fullscreen);
        EXPECT_EQ(modal->current_Right_Gallery, c.right);
        EXPECT_NEAR(ZDegrees(E("AllGalleryPanel").rt.localRotation), c.degrees, 1e-3);
        // For full screen the picture moves from ARFArtworkImage to SafeAreaFitter1 and receives
        // the same turn as the panel. Turning back has to undo both the parent and the rotation.
        EXPECT_EQ(E("ArtworkImage").parent(), &E("SafeAreaFitter1"));
        EXPECT_NEAR(ZDegrees(E("ArtworkImage").rt.localRotation), c.degrees, 1e-3);
        for (const char* hidden : {"NavigationPanel", "TopPanel", "ContentButtonsPanel", "GalleryDescriptionPanel"})
            EXPECT_FALSE(E(hidden).activeSelf()) << hidden;
        EXPECT_EQ(E("SafeImageAndroid1").GetComponent<Image>()->color, Color::Black());
        // Turned by a quarter, the panel's rectangle is the parent's turned: it fills the screen.
        const Rect parent = E("SafeAreaFitter1").rect();
        EXPECT_NEAR(E("AllGalleryPanel").rect().width, parent.height, 0.5f);
        EXPECT_NEAR(E("AllGalleryPanel").rect().height, parent.width, 0.5f);

        // Upside down changes nothing; portrait turns back to the full window.
        scene->screen().orientation = DeviceOrientation::PortraitUpsideDown;
        Frames(1);
        EXPECT_EQ(modal->current_FullScreenGallery, 1);
        scene->screen().orientation = DeviceOrientation::Portrait;
        Frames(1);
        EXPECT_EQ(modal->current_FullScreenGallery, 0);
        EXPECT_FALSE(modal->gallery_fullscreen);
        EXPECT_EQ(modal->current_Right_Gallery, 0);
        EXPECT_NEAR(ZDegrees(E("AllGalleryPanel").rt.localRotation), 0, 1e-3);
        EXPECT_EQ(E("ArtworkImage").parent(), &E("ARFArtworkImage"));
        // The place among the children is checked too, not just the parent: the picture must
        // return as the first child.
        EXPECT_EQ(E("ARFArtworkImage").GetChild(0), &E("ArtworkImage"));
        EXPECT_NEAR(ZDegrees(E("ArtworkImage").rt.localRotation), 0, 1e-3);
        // Turning back to portrait undoes one stage only. The full window stays until
        // CloseFullWindowGallery ends it, which brings back the arrows, the description and the
        // 1113 offset.
        EXPECT_TRUE(modal->fullwindowActive);
        EXPECT_TRUE(E("TopPanel").activeSelf());
        EXPECT_EQ(E("AllGalleryPanel").rt.anchorMin, Vec2(0, 0));
        EXPECT_EQ(E("AllGalleryPanel").rt.anchorMax, Vec2(1, 1));
        EXPECT_FLOAT_EQ(E("AllGalleryPanel").rt.offsetMin().y, 0);

        modal->CloseFullWindowGallery();
        EXPECT_FALSE(modal->fullwindowActive);
        EXPECT_TRUE(E("LeftButtonImage").activeSelf());
        EXPECT_TRUE(E("GalleryDescriptionPanel").activeSelf());
        EXPECT_FLOAT_EQ(E("AllGalleryPanel").rt.offsetMin().y, 1113);
    }
}

TEST_F(Gallery, ClosingTheViewerUndoesFullScreenAndFullWindowSoTheNextOpenIsNormal) {
    Build(2);
    // Closes the viewer from both stages: in the first round from full screen, in the second from
    // the full window without a turn.
    for (const bool turned : {true, false}) {
        SCOPED_TRACE(turned ? "full screen" : "full window");
        // The previous round ends held sideways. Without this reset the second round would turn to
        // full screen as soon as the full window opens, and would test the first case again.
        scene->screen().orientation = DeviceOrientation::Portrait;
        Open();
        Settle();
        Tap("GalleryFullWindowButton");
        if (turned) {
            scene->screen().orientation = DeviceOrientation::LandscapeRight;
            Frames(1);
            ASSERT_EQ(modal->current_FullScreenGallery, 1);
        }
        // The viewer is closed directly, without leaving full screen or full window first, so this
        // one call has to undo both stages.
        modal->CloseContentActivCamera();
        EXPECT_EQ(modal->current_FullScreenGallery, 0);
        EXPECT_EQ(modal->current_Right_Gallery, 0);
        EXPECT_FALSE(modal->gallery_fullscreen);
        EXPECT_FALSE(modal->fullwindowActive);
        EXPECT_NEAR(ZDegrees(E("AllGalleryPanel").rt.localRotation), 0, 1e-3);
        EXPECT_EQ(E("AllGalleryPanel").rt.anchorMin, Vec2(0, 0));
        EXPECT_EQ(E("AllGalleryPanel").rt.anchorMax, Vec2(1, 1));
        EXPECT_EQ(E("ArtworkImage").parent(), &E("ARFArtworkImage"));
        EXPECT_NEAR(ZDegrees(E("ArtworkImage").rt.localRotation), 0, 1e-3);
        EXPECT_TRUE(E("TopPanel").activeSelf());
        EXPECT_TRUE(E("NavigationPanel").activeSelf());
        EXPECT_FALSE(E("AllGalleryPanel").activeSelf());

        // Opened again and held sideways: the normal view, which a turn leaves alone.
        Open();
        Settle();
        // A leftover fullwindowActive would show here: the frame would take the sideways device as
        // a reason to go to full screen.
        scene->screen().orientation = DeviceOrientation::LandscapeRight;
        Frames(1);
        EXPECT_EQ(modal->current_FullScreenGallery, 0);
        EXPECT_NEAR(ZDegrees(E("AllGalleryPanel").rt.localRotation), 0, 1e-3);
        EXPECT_FLOAT_EQ(E("AllGalleryPanel").rt.offsetMin().y, 1113);
        for (const char* shown : {"GalleryFullWindowButton", "LeftButtonImage", "RightButtonImage", "ImageDescriptionOfEachImageC9",
                                  "GalleryDescriptionPanel", "TopPanel"})
            EXPECT_TRUE(E(shown).activeSelf()) << shown;
        for (const char* hidden : {"CloseGalleryFullWindowButton", "GalleryFullScreenButton"})
            EXPECT_FALSE(E(hidden).activeSelf()) << hidden;
        // Closes the normal view as well, so the next round starts from a closed viewer.
        modal->CloseContentActivCamera();
    }
}

} // namespace
} // namespace zeko::screentest

namespace zeko::screentest {
namespace {

TEST_F(Gallery, DescriptionAreasOpenToTheirTextAndCloseAgain) {
    Build(2);
    std::string summary;
    for (int line = 0; line < 40; ++line) summary += "Zeile " + std::to_string(line) + " der Beschreibung\n";
    // Replaces the short summary that Build wrote, before the gallery is opened and reads it.
    // Forty lines are enough to exceed the height of the panel.
    PutRoomFile("targets/T1/pictures/PicturesSumDescription.dat", summary);
    Open();
    Settle();
    Element& brief = E("BriefDescriptionGalleryC9");
    Element& each = E("ImageDescriptionOfEachImageC9");

    // The summary is longer than its panel: it opens to the panel's height and scrolls.
    modal->ChangeStateLengthGalleryDescPanel();
    EXPECT_TRUE(modal->DescGalleryFlag);
    EXPECT_FLOAT_EQ(brief.rt.offsetMin().y, -E("GalleryDescriptionPanel").rect().height);
    // Scrolling is enabled only while the area is open and its text does not fit, so closing has
    // to switch it off again.
    EXPECT_TRUE(modal->BriefDescriptionGalleryC9->enabled);
    EXPECT_TRUE(E("ScrollbarGreyGallery").activeSelf());
    modal->ChangeStateLengthGalleryDescPanel();
    EXPECT_FALSE(modal->DescGalleryFlag);
    EXPECT_FLOAT_EQ(brief.rt.offsetMin().y, -90.1f);
    EXPECT_FALSE(modal->BriefDescriptionGalleryC9->enabled);

    // The picture's title and text fit: the area opens to their height without scrolling.
    modal->ChangeStateLengthOfEachGalleryDescPanel();
    // The expected height is title plus text, measured after the area was opened. Unlike the
    // summary, this area closes to an offset of 0.
    const float h = E("DescriptionOfEachGallery").rect().height + E("GalleryTextForEachPic").rect().height;
    EXPECT_TRUE(modal->DescEachGalleryFlag);
    EXPECT_FLOAT_EQ(each.rt.offsetMin().y, -h);
    EXPECT_FALSE(modal->ImageDescriptionOfEachImageC9->enabled);
    modal->ChangeStateLengthOfEachGalleryDescPanel();
    EXPECT_FALSE(modal->DescEachGalleryFlag);
    EXPECT_FLOAT_EQ(each.rt.offsetMin().y, 0);
}

} // namespace
} // namespace zeko::screentest

namespace zeko::screentest {
namespace {

// Server-stored pictures come from the content server on loopback through the app's HTTP client.
TEST_F(Gallery, ServerStoredPicturesAreFetchedAndFailedFetchesShowThePlaceholder) {
    // Three outcomes are set up: s.jpg is served whole, cut.jpg breaks off, and gone.jpg has no
    // handler, so the server answers 404.
    testing::LoopbackServer server;
    server.server().Get("/TOKEN/376/122/targets/T1/pictures/s.jpg",
                        [](const httplib::Request&, httplib::Response& res) { res.set_content("640 480", "image/jpeg"); });
    server.server().Get("/TOKEN/376/122/targets/T1/pictures/cut.jpg", [](const httplib::Request&, httplib::Response& res) {
        // Announces 1000 bytes, sends 7 and then reports failure, so the transfer ends short.
        // Those 7 bytes would be a valid size for the codec; the picture must fail because of the
        // missing rest.
        res.set_content_provider(1000, "image/jpeg", [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
            if (offset > 0) return false;
            sink.write("640 480", 7);
            return true;
        });
    });
    server.Start();
    CurlHttpClient http;
    modal->http = &http;
    // The base address ends in a slash; the path below the room folder is appended to it to form
    // the address of a picture.
    sync->urlGetfromServerFTP = server.Base() + "/TOKEN/376/122/";
    Build(1, {MediaRecord("T1", "PICTURE", "s.jpg", "2"), MediaRecord("T1", "PICTURE", "gone.jpg", "2"),
              MediaRecord("T1", "PICTURE", "cut.jpg", "2")});
    Open();
    // Settle is not enough here because it does not drive the HTTP client. Each round pumps the
    // transfers, waits for decodes and runs a frame to hand results over, then waits up to 5 ms
    // for network activity. The 3000 rounds bound the loop if a transfer hangs.
    const auto settleWithNetwork = [&] {
        for (int round = 0; round < 3000 && (modal->pictureLoads().Pending() > 0 || Shown() == "(loading)"); ++round) {
            http.Pump();
            modal->pictureLoads().WaitForDecodes(20s);
            Frames(1);
            http.WaitForActivity(std::chrono::milliseconds(5));
        }
    };
    settleWithNetwork();
    // Picture 1 is the local p1, so the first press reaches s.jpg, the first one from the server.
    modal->RightButtonImageGoFunction();
    settleWithNetwork();
    EXPECT_EQ(Shown(), server.Base() + "/TOKEN/376/122/targets/T1/pictures/s.jpg");
    EXPECT_FLOAT_EQ(modal->ARFArtworkImage->aspectRatio, 640.0f / 480);
    // The cache file must hold the served bytes unchanged, not a decoded or converted form.
    EXPECT_EQ(testing::FileBytes(modal->pictureLoads().CachePathOf(server.Base() + "/TOKEN/376/122/targets/T1/pictures/s.jpg")),
              "640 480");
    // The two presses reach gone.jpg and then cut.jpg. Both fail for different reasons but must
    // look the same to the user.
    for (int step = 0; step < 2; ++step) {
        modal->RightButtonImageGoFunction();
        settleWithNetwork();
        EXPECT_EQ(Shown(), "imgFavoriteNotExists") << step;
    }
    int logged = 0;
    for (const std::string& e : errors) logged += e.find("gone.jpg") != std::string::npos || e.find("cut.jpg") != std::string::npos;
    // Two entries in total for the two failures, so neither fetch may be reported over and over.
    EXPECT_EQ(logged, 2) << ::testing::PrintToString(errors);
    // The client is a local object and is destroyed before the fixture, so the pointer is cleared
    // while it is still valid.
    modal->http = nullptr;
}

} // namespace
} // namespace zeko::screentest
