// The audio feature on the app's own scene: the rows (positions, titles, the list height), the
// summary and picture, what a row's button asks of the sound playback (a recording double here;
// the playback itself is tested in media/), the empty panel, and a video stopping the sound.
#include "screens/sound_rows_control.h"
#include "screens/tests/viewer_test.h"

namespace zeko::viewertest {
namespace {

struct Press {
    int index;
    std::string source, textPath;
    bool operator==(const Press&) const = default;
};

class RecordingSounds final : public SoundRowsControl {
public:
    void TakeRows(const std::vector<Element*>& r) override { rows.push_back(r); }
    void PressRow(int index, const std::string& source, const std::string& textPath) override {
        presses.push_back({index, source, textPath});
    }
    void StopAllSounds() override { ++stops; }
    std::vector<std::vector<Element*>> rows;
    std::vector<Press> presses;
    int stops = 0;
};

class ViewerAudio : public ViewerTest {
protected:
    ViewerAudio() { modal->objSound = &sounds; }

    std::string Folder() const { return RoomRoot() + "targets/A/audio/"; }
    // Target A, audio first: a local track and one streamed from the server, both with titles.
    void OpenTwoSounds() {
        PutRoomFile("targets/A/audio/gasse.mp3", "sound");
        PutRoomFile("targets/A/audio/TITLEgasse.txt", "Die Gasse");
        PutRoomFile("targets/A/audio/TITLEturm.txt", "Der Turm");
        PutRoomFile("targets/A/audio/AudioSumDescription.dat", "Zwei Stationen der Altstadt.");
        Rebuild({TargetRow("A", "2010000")},
                {Record("A", "TARGET", {{7, "Altstadt"}}), Record("A", "AUDIO", {{2, "gasse.mp3"}, {4, "0"}}),
                 Record("A", "AUDIO", {{2, "turm.mp3"}, {4, "2"}})});
        Open("A");
    }
    Element& Row(int k) { return *modal->sampleButtonSliderAudioARR.at(k); }

    RecordingSounds sounds;
};

TEST_F(ViewerAudio, TwoSoundsMakeTwoRowsAndGoToThePlayback) {
    OpenTwoSounds();
    ASSERT_EQ(modal->countAudiObject, 2);
    EXPECT_EQ(Row(0).localPosition(), (Vec3{-717, 0, 0}));
    EXPECT_EQ(Row(1).localPosition(), (Vec3{-717, -348, 0}));
    EXPECT_FLOAT_EQ(E("AudioListContent").rt.sizeDelta.y, 1047);
    EXPECT_EQ(Row(0).Find("AudioText")->GetComponent<Text>()->text, "Die Gasse");
    EXPECT_EQ(Row(1).Find("AudioText")->GetComponent<Text>()->text, "Der Turm");
    EXPECT_EQ(modal->sliderAudioARR[1], Row(1).Find("sliderAudio"));
    EXPECT_EQ(modal->ButtonPlayStopSoundARR[1], Row(1).Find("AudioPlayButton"));
    EXPECT_EQ(C<Text>("AudioTextDescription").text, "Zwei Stationen der Altstadt.");
    EXPECT_TRUE(Active("DDImgAudioDscPanel"));
    EXPECT_FALSE(Active("ImgDescOfEachAudio"));
    // No sound chosen: no empty description band over the picture.
    EXPECT_FALSE(C<Image>("OneAudioDescription").enabled);
    // The white background sits in the list, under the rows.
    EXPECT_EQ(E("AudioListContentWhiteImage").parent(), &E("AudioListContent"));
    EXPECT_TRUE(Active("AudioListContentWhiteImage"));
    ASSERT_EQ(sounds.rows.size(), 1u);
    EXPECT_EQ(sounds.rows[0], modal->sampleButtonSliderAudioARR);
    EXPECT_TRUE(Active("AllAudioPanel"));
    EXPECT_TRUE(Active("AudioDescriptionPanel"));

    // A local sound's text lies beside it; a streamed one's beside its local copy.
    Row(1).Find("AudioPlayButton")->GetComponent<Button>()->onClick.Invoke();
    Row(0).Find("AudioPlayButton")->GetComponent<Button>()->onClick.Invoke();
    ASSERT_EQ(sounds.presses.size(), 2u);
    EXPECT_EQ(sounds.presses[0].index, 1);
    EXPECT_NE(sounds.presses[0].source.find("targets/A/audio/turm.mp3"), std::string::npos);
    EXPECT_NE(sounds.presses[0].source, Folder() + "turm.mp3");
    EXPECT_EQ(sounds.presses[0].textPath, Folder() + "turm.mp3");
    EXPECT_EQ(sounds.presses[1], (Press{0, Folder() + "gasse.mp3", Folder() + "gasse.mp3"}));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ViewerAudio, OpeningAgainReplacesTheRowsAndKeepsTheBackground) {
    OpenTwoSounds();
    Open("A");
    Frames(1);
    EXPECT_EQ(E("AudioListContent").ChildCount(), 3);
    EXPECT_EQ(E("AudioListContentWhiteImage").parent(), &E("AudioListContent"));
    EXPECT_EQ(sounds.rows.size(), 2u);
}

TEST_F(ViewerAudio, NoSoundsShowTheEmptyPanel) {
    Rebuild({TargetRow("E", "2010000")}, {Record("E", "TARGET", {{7, "Leer"}})});
    Open("E");
    EXPECT_EQ(modal->countAudiObject, 0);
    EXPECT_FLOAT_EQ(E("AudioListContent").rt.sizeDelta.y, 351);
    EXPECT_TRUE(Active("AllAudioPanel"));
    EXPECT_EQ(C<Text>("AudioTextDescription").text, "Die Audioinhalte erscheinen demnächst.");
    EXPECT_FLOAT_EQ(E("AudioDescriptionPanel").rt.offsetMax().y, -(E("AllAudioPanel").rect().height + 200));
}

TEST_F(ViewerAudio, ClosingTheViewerStopsThePlayingSound) {
    OpenTwoSounds();
    modal->sound_plays = true;
    modal->CloseContentNoActivCamera();
    EXPECT_EQ(sounds.stops, 1);
    EXPECT_FALSE(modal->sound_plays);
    // Nothing plays: nothing to stop.
    Open("A");
    modal->CloseContentNoActivCamera();
    EXPECT_EQ(sounds.stops, 1);
}

} // namespace
} // namespace zeko::viewertest
