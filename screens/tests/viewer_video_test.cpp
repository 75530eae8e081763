// The video feature on the app's own scene: the list of videos (rows, thumbnails, titles,
// descriptions), the chosen row's tint, the plain and the 3D layout, what reaches the video
// controller, the empty panel, and the full screen in both landscape sides and by screen ratio.
#include <cmath>

#include "screens/tests/viewer_test.h"
#include "screens/viewer/video_row.h"

namespace zeko::viewertest {
namespace {

// The tint expected on the chosen row, 201 / 255 in each colour channel; the other rows are
// expected white.
const Color kGrey{0.7882353f, 0.7882353f, 0.7882353f, 1};

// The angle of a rotation about z alone, where q.z is the sine and q.w the cosine of half the
// angle. For a quarter turn both are 0.7071, atan2 gives 45 degrees and doubling gives 90; with
// q.z negative it is -90. With a turn about another axis mixed in the result would mean nothing.
float ZDegrees(const Quat& q) { return 2 * std::atan2(q.z, q.w) * 180 / 3.14159265f; }

// Supplies a target with three different films and short ways to read what the list shows.
// OpenThreeVideos has to run before Row and Tints, which reach into the rows it creates.
class ViewerVideo : public ViewerTest {
protected:
    // The local folder of target V's films; a film stored with the room is expected to reach the
    // controller with this path in front.
    std::string Folder() const { return RoomRoot() + "targets/V/video/"; }

    // Target V, video first: a plain film with thumbnail, title and description, a green-screen
    // film whose thumbnail is missing and that has no description, and a 3D film.
    void OpenThreeVideos() {
        // The content is the picture's size, from which the thumbnail's aspect comes: 640 by 480
        // here, and 300 by 600 giving 0.5 for the third film.
        PutRoomFile("targets/V/video/eins.jpg", "640 480");
        PutRoomFile("targets/V/video/drei.jpg", "300 600");
        PutRoomFile("targets/V/video/TITLEeins.txt", "Die Tuchmacher");
        PutRoomFile("targets/V/video/TITLEzwei.txt", "Zeitreise");
        PutRoomFile("targets/V/video/TITLEdrei.txt", "Die Amphora");
        PutRoomFile("targets/V/video/eins.txt", "Am Webstuhl.");
        PutRoomFile("targets/V/video/drei.txt", "Sie dreht sich.");
        PutRoomFile("targets/V/video/eins.mp4", "film");
        StringTable content{Record("V", "TARGET", {{7, "Filme"}})};
        const char* names[] = {"eins", "zwei", "drei"};
        // The display modes, written to field 8 of the video records: 0 for the plain film, 30 for
        // the green screen, 1 for 3D.
        const char* modes[] = {"0", "30", "1"};
        // Each film gets four records, for video, picture, text and title, even where the file
        // behind one is missing. The second film can therefore show the placeholder and an empty
        // description without the third film's entries moving up into its place.
        for (int k = 0; k < 3; ++k) {
            const std::string n = names[k];
            content.push_back(Record("V", "VIDEO", {{2, n + ".mp4"}, {4, "0"}, {8, modes[k]}}));
            content.push_back(Record("V", "VIDEOPICTURE", {{2, n + ".jpg"}, {4, "0"}}));
            content.push_back(Record("V", "VIDEOTEXT", {{2, n + ".txt"}, {4, "0"}}));
            content.push_back(Record("V", "VIDEOTITLE", {{2, "TITLE" + n + ".txt"}, {4, "0"}}));
        }
        Rebuild({TargetRow("V", "1101000")}, content);
        Open("V");
    }
    // The visible card is the first child of the row's element. at() throws on an index without a
    // row, instead of reading past the end.
    Element& Row(int k) { return *modal->sampleButtonVideoARR.at(k)->element().GetChild(0); }
    // The two pictures the list tints: the card and its title band.
    std::vector<Color> Tints(int k) {
        return {Row(k).GetComponent<Image>()->color, Row(k).GetChild(1)->GetComponent<Image>()->color};
    }
    Color Background() { return C<Image>("BlackBackgroundRotationObject").color; }
};

TEST_F(ViewerVideo, ThreeVideosMakeRowsThumbnailsAndTitlesAndTheFirstPlays) {
    OpenThreeVideos();
    // Asserted, not merely expected, because the loop below indexes three rows.
    ASSERT_EQ(modal->countVideoObject, 3);
    ASSERT_EQ(modal->sampleButtonVideoARR.size(), 3u);
    // Rows lie 345 apart, and the content holds one row's room more than there are rows: 3 + 4 *
    // 345 = 1383.
    EXPECT_FLOAT_EQ(E("VideoListContent").rt.sizeDelta.y, 1383);
    const float heights[] = {0, -345, -690};
    const char* titles[] = {"Die Tuchmacher", "Zeitreise", "Die Amphora"};
    for (int k = 0; k < 3; ++k) {
        const VideoThumbnailPanel& row = *modal->sampleButtonVideoARR[k];
        EXPECT_EQ(row.element().localPosition(), (Vec3{-720, heights[k], 0})) << k;
        EXPECT_EQ(row.VideoThumbnailTitle->text, titles[k]);
        EXPECT_EQ(row.currentVideoINT, k);
        EXPECT_EQ(row.currentVideoINTFLAG, 0);
    }
    EXPECT_EQ(modal->sampleButtonVideoARR[1]->currentVideoINT2D3D, 30);
    EXPECT_EQ(modal->sampleButtonVideoARR[2]->currentVideoINT2D3D, 1);
    // The thumbnails with their aspect; the missing one is the placeholder with its own.
    EXPECT_FLOAT_EQ(modal->sampleButtonVideoARR[0]->ARFVideoThumbnailImage->aspectRatio, 640.0f / 480.0f);
    EXPECT_FLOAT_EQ(modal->sampleButtonVideoARR[2]->ARFVideoThumbnailImage->aspectRatio, 0.5f);
    EXPECT_EQ(modal->sampleButtonVideoARR[1]->currentVideoImage->sprite, modal->imgFavoriteNotExists);
    // One entry per row; the film without a text file keeps an empty string, so the index still
    // matches the row.
    EXPECT_EQ(modal->introTextOfIchVideo, (std::vector<std::string>{"Am Webstuhl.", "", "Sie dreht sich."}));

    // Video first: row 0 chosen, its film prepared in the plain layout.
    EXPECT_TRUE(Active("AllVideoPanel"));
    EXPECT_EQ(modal->current_video_gallery, 0);
    // Comparing the whole list also shows that opening prepared the first film and no other.
    EXPECT_EQ(video.prepared, std::vector<std::string>{Folder() + "eins.mp4"});
    EXPECT_EQ(video.mode, 0);
    EXPECT_EQ(C<Text>("DescriptionOfIchVideo").text, "Am Webstuhl.");
    EXPECT_EQ(Tints(0), (std::vector<Color>{kGrey, kGrey}));
    EXPECT_EQ(Tints(1), (std::vector<Color>{Color::White(), Color::White()}));
    EXPECT_EQ(Background(), Color::Black());
    EXPECT_FLOAT_EQ(E("AllVideoPanel").rt.offsetMin().y, 1494);
    EXPECT_FLOAT_EQ(E("VideoDescriptionPanel").rt.offsetMax().y, -(200 + E("AllVideoPanel").rect().height));
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ViewerVideo, ChoosingARowTintsItAloneAndLaysOutByDisplayMode) {
    OpenThreeVideos();
    // Row 2 is a 3D film: the see-through background, the 3D layout without the 2D controls.
    modal->sampleButtonVideoARR[2]->VideoThumbnailButtonImage->onClick.Invoke();
    // The earlier choice, row 0, has to lose its grey when another row is chosen.
    EXPECT_EQ(Tints(2), (std::vector<Color>{kGrey, kGrey}));
    for (int k : {0, 1}) EXPECT_EQ(Tints(k), (std::vector<Color>{Color::White(), Color::White()})) << k;
    EXPECT_EQ(modal->current_video_gallery, 2);
    EXPECT_EQ(modal->currentVideoNumber, 1);
    EXPECT_EQ(video.mode, 1);
    EXPECT_EQ(Background(), (Color{0, 0, 0, 0}));
    EXPECT_FALSE(Active("VideoDescriptionPanel"));
    EXPECT_FALSE(Active("FullScreenVideoButton"));
    EXPECT_EQ(C<Text>("DescriptionOfIchVideo").text, "Sie dreht sich.");

    // Row 1, green screen: the plain layout with the opaque background again.
    modal->sampleButtonVideoARR[1]->VideoThumbnailButtonImage->onClick.Invoke();
    // Going from the 3D film to a flat one shows that the 3D layout is undone: the background
    // turns opaque and the hidden description panel and full screen button come back.
    EXPECT_EQ(Tints(1), (std::vector<Color>{kGrey, kGrey}));
    EXPECT_EQ(Tints(2), (std::vector<Color>{Color::White(), Color::White()}));
    EXPECT_EQ(Background(), Color::Black());
    EXPECT_TRUE(Active("VideoDescriptionPanel"));
    EXPECT_TRUE(Active("FullScreenVideoButton"));
    // The file zwei.mp4 was never written by the fixture; the path is handed over all the same,
    // and back() reads the most recent request.
    EXPECT_EQ(video.prepared.back(), Folder() + "zwei.mp4");
    EXPECT_EQ(video.mode, 30);
    // The empty description has to replace the text of the film chosen before.
    EXPECT_EQ(C<Text>("DescriptionOfIchVideo").text, "");
}

TEST_F(ViewerVideo, AnOutsideAddressShowsItsPanelWithoutPlaying) {
    // A 1 in field 4 marks the outside address, which stands in field 5. Both arrive in the row,
    // as currentVideoINTFLAG and currentVideoUrl.
    Rebuild({TargetRow("W", "1100000")},
            {Record("W", "TARGET", {{7, "Extern"}}), Record("W", "VIDEO", {{2, "x.mp4"}, {4, "1"}, {5, "https://video.example/x"}, {8, "0"}})});
    Open("W");
    ASSERT_EQ(modal->countVideoObject, 1);
    EXPECT_EQ(modal->sampleButtonVideoARR[0]->currentVideoINTFLAG, 1);
    EXPECT_EQ(modal->sampleButtonVideoARR[0]->currentVideoUrl, "https://video.example/x");
    EXPECT_TRUE(Active("AllVideoPanel"));
    // The row and the panel are there, but nothing may reach the controller for such a film.
    EXPECT_TRUE(video.prepared.empty());
}

// With a 2 in field 4 the film's address is built from the target and the file name. The test
// looks for that part only, so the server in front of it may differ, and then requires the
// controller to receive exactly the row's address.
TEST_F(ViewerVideo, AFilmFromTheServerIsStreamedAndPlays) {
    Rebuild({TargetRow("S", "1100000")},
            {Record("S", "TARGET", {{7, "Gruendung"}}), Record("S", "VIDEO", {{2, "gruendung.mp4"}, {4, "2"}, {8, "0"}})});
    Open("S");
    ASSERT_EQ(modal->countVideoObject, 1);
    const VideoThumbnailPanel& row = *modal->sampleButtonVideoARR[0];
    EXPECT_EQ(row.currentVideoINTFLAG, 2);
    EXPECT_EQ(modal->currentVideoINTFLAGFIRST, 2);
    EXPECT_NE(row.currentVideoUrl.find("targets/S/video/gruendung.mp4"), std::string::npos);
    EXPECT_EQ(video.prepared, std::vector<std::string>{row.currentVideoUrl});
}

TEST_F(ViewerVideo, NoVideosShowTheEmptyPanel) {
    Rebuild({TargetRow("E", "1100000")}, {Record("E", "TARGET", {{7, "Leer"}})});
    Open("E");
    EXPECT_EQ(modal->countVideoObject, 0);
    EXPECT_EQ(E("VideoListContent").ChildCount(), 0);
    // No rows leave the height of the extra room alone: 3 + 345 = 348.
    EXPECT_FLOAT_EQ(E("VideoListContent").rt.sizeDelta.y, 348);
    EXPECT_TRUE(Active("VideoDescriptionPanel"));
    EXPECT_TRUE(Active("AllPreviewPanel"));
    // The notice goes into the description panel's general text. That panel hangs below the
    // preview panel here, 200 beyond its height, not below the video panel.
    EXPECT_EQ(C<Text>("VideoTextDescription").text, "Die Videoinhalte erscheinen demnächst.");
    EXPECT_FLOAT_EQ(E("VideoDescriptionPanel").rt.offsetMax().y, -(E("AllPreviewPanel").rect().height + 200));
    EXPECT_TRUE(video.prepared.empty());
}

TEST_F(ViewerVideo, ShowingAVideoStopsThePlayingSound) {
    OpenThreeVideos();
    // Set by hand, so the test needs no sound of its own; choosing a row must clear it.
    modal->sound_plays = true;
    modal->sampleButtonVideoARR[1]->VideoThumbnailButtonImage->onClick.Invoke();
    EXPECT_FALSE(modal->sound_plays);
}

// Walks up the parents from e, which counts as inside itself. A null e, as when a touch hits
// nothing, gives false.
bool Inside(const Element* e, const Element& ancestor) {
    for (; e; e = e->parent())
        if (e == &ancestor) return true;
    return false;
}

TEST_F(ViewerVideo, A3DFilmOpenedFromTheScanViewCoversItDownToTheFeatureBar) {
    OpenThreeVideos();
    // Leaves the viewer for the camera and comes back by a found target, so the scan view has been
    // active underneath before the 3D film is chosen.
    modal->CloseContentActivCamera();
    Frames(40);  // a moment in the scan view
    ASSERT_TRUE(modal->CallOnTargetFoundModalWindow("V"));
    Frames(1);
    modal->sampleButtonVideoARR[2]->VideoThumbnailButtonImage->onClick.Invoke();
    Frames(1);
    // The description panel must be gone first; otherwise it could take the touches in the area
    // that the video panel has to cover.
    ASSERT_FALSE(Active("VideoDescriptionPanel"));
    // Whatever a finger finds between the top bar and the feature bar is the viewer's, not the
    // camera picture, its hint or the keypad button of the scan view below.
    const float bottom = E("ContentButtonsPanel").ScreenRect().Max().y;
    const float top = E("TopPanel").ScreenRect().Min().y;
    const float width = float(scene->screen().width);
    // Probes a grid from just above the feature bar up to the top bar, every 40 pixels in height
    // and at three places across, near both sides and in the middle.
    for (float y = bottom + 1; y < top; y += 40)
        for (float x : {width * 0.1f, width * 0.5f, width * 0.9f}) {
            const Element* hit = scene->events().HitTest({x, y});
            // On failure the message names the point and the element found there, or "nothing".
            EXPECT_TRUE(Inside(hit, E("AllVideoPanel"))) << x << ", " << y << ": " << (hit ? hit->Path() : "nothing");
        }
}

// One way of holding the device with the screen's height, and the turn and band colour expected on
// entering full screen.
struct FullScreenCase {
    DeviceOrientation orientation;
    int height;              // of a 1440 pixels wide screen
    float turn;              // degrees on entering
    Color safeAreaOnEntering;
};

// Runs one opened viewer through four entries and exits. The ratio sets the colour of the bands:
// 2560 / 1440 = 1.78 makes them transparent, 3120 / 1440 = 2.17 black, and exactly 1.8 leaves them
// alone. Landscape right turns by 90, the other orientations here by -90.
TEST_F(ViewerVideo, FullScreenTurnsByTheLandscapeSideAndTintsByScreenRatio) {
    // Differs from both colours that entering can set, so bands left alone can be told from
    // painted ones.
    const Color untouched{0.25f, 0.5f, 0.75f, 1};
    const FullScreenCase cases[] = {
        {DeviceOrientation::LandscapeRight, 2560, 90, Color{0, 0, 0, 0}},   // ratio 1.78
        {DeviceOrientation::LandscapeLeft, 3120, -90, Color::Black()},      // ratio 2.17
        {DeviceOrientation::LandscapeLeft, 2592, -90, untouched},           // ratio exactly 1.8
        {DeviceOrientation::Portrait, 2592, -90, untouched},
    };
    OpenThreeVideos();
    const Element& panel = E("AllVideoPanel");
    for (const FullScreenCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.orientation) << " " << c.height);
        // Height and orientation are set before the call, since entering decides by them.
        scene->screen().height = c.height;
        scene->screen().orientation = c.orientation;
        for (const char* name : {"SafeImageAndroid1", "SafeImageAndroid2", "SafeImageIOSOne", "SafeImageIOSTwo"})
            C<Image>(name).color = untouched;

        // The same method enters and leaves, so every case must end outside full screen for the
        // next one to start correctly.
        modal->FullScreenVideo();
        EXPECT_EQ(modal->current_FullScreenVideo, 1);
        EXPECT_EQ(modal->current_Right, c.orientation == DeviceOrientation::LandscapeRight ? 1 : 0);
        EXPECT_NEAR(ZDegrees(panel.rt.localRotation), c.turn, 0.01);
        for (const char* name : {"SafeImageAndroid1", "SafeImageAndroid2", "SafeImageIOSOne", "SafeImageIOSTwo"})
            EXPECT_EQ(C<Image>(name).color, c.safeAreaOnEntering) << name;
        for (const char* name : {"NavigationPanel", "TopPanel", "ContentButtonsPanel", "VideoDescriptionPanel", "OneVideoDescription",
                                 "DescriptionOfIchVideo"})
            EXPECT_FALSE(Active(name)) << name;
        // The turned panel takes the parent's sides the other way round.
        const Rect parent = panel.parent()->rect();
        Frames(1);
        // After the quarter turn the panel's width has to equal the parent's height and the other
        // way round; half a unit is allowed for rounding.
        EXPECT_NEAR(panel.rect().width, parent.height, 0.5);
        EXPECT_NEAR(panel.rect().height, parent.width, 0.5);

        // And out again: turned back, the portrait layout restored.
        modal->FullScreenVideo();
        EXPECT_EQ(modal->current_FullScreenVideo, 0);
        EXPECT_EQ(modal->current_Right, 0);
        EXPECT_NEAR(ZDegrees(panel.rt.localRotation), 0, 0.01);
        // Anchored to the parent's full area again, with the upper edge 200 below the parent's
        // top.
        EXPECT_EQ(panel.rt.anchorMin, (Vec2{0, 0}));
        EXPECT_EQ(panel.rt.anchorMax, (Vec2{1, 1}));
        EXPECT_FLOAT_EQ(panel.rt.offsetMax().y, -200);
        for (const char* name : {"TopPanel", "ContentButtonsPanel", "VideoDescriptionPanel", "OneVideoDescription", "DescriptionOfIchVideo"})
            EXPECT_TRUE(Active(name)) << name;
        // The bands take the room's main colour back.
        for (const char* name : {"SafeImageAndroid1", "SafeImageAndroid2", "SafeImageIOSOne", "SafeImageIOSTwo"})
            EXPECT_EQ(C<Image>(name).color, C<Image>("SafeImageIOSOne").color) << name;
        // The loop shows that the four bands have one colour; this shows that it is no longer the
        // one set before entering.
        EXPECT_NE(C<Image>("SafeImageIOSOne").color, untouched);
    }
}

} // namespace
} // namespace zeko::viewertest
