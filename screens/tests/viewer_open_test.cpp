// Opening a target: the latch, the access word, favourites, the first panel and the navigation
// highlight, on the app's own scene.
#include "common/local_files.h"
#include "screens/scan_recogniser.h"
#include "screens/tests/viewer_test.h"

namespace zeko::viewertest {
namespace {

// A target with a preview picture (800 × 600) and a description file.
void PutTextTarget(ViewerTest& t, const std::string& id, const std::string& text = "Eine Beschreibung.") {
    // The picture file holds just its width and height as text, which the fixture's codec takes as
    // the size of the decoded picture.
    t.PutRoomFile("targets/" + id + ".jpg", "800 600");
    t.PutRoomFile("targets/" + id + "/PreviewImage/" + id + ".dat", text);
}

// Column 7 of the TARGET record is the title shown under the picture.
StringRow TargetRecord(const std::string& id, const std::string& title) { return Record(id, "TARGET", {{7, title}}); }

// Provides three targets in table order: T1 with text, T2 with video and SECRET with text behind
// an access word. In the flags the first digit picks the first panel (1 video, 2 audio, 3 text, 4
// gallery), and the next four switch on video, audio, text and gallery. So 3001000 has only text
// and opens on it, while 1100000 has only video.
class ViewerOpen : public ViewerTest {
protected:
    void SetUp() override {
        // The files go in before the tables, because Rebuild already runs the frame in which the
        // main screen builds on them.
        PutTextTarget(*this, "T1", "Willkommen im Museum.");
        PutTextTarget(*this, "T2");
        PutTextTarget(*this, "SECRET", "Nur mit Führung.");
        Rebuild({TargetRow("T1", "3001000"), TargetRow("T2", "1100000"), TargetRow("SECRET", "3001000")},
                {TargetRecord("T1", "Erstes Exponat"), TargetRecord("T2", "Zweites"), TargetRecord("SECRET", "Schatz"),
                 Record("SECRET", "TARGETSECRETWORD", {{2, " Kornhaus "}, {7, "Nur für Führungen"}})});
    }
    // The password panel must be showing, as the tap goes to the place of its confirm button on
    // the screen.
    void TypeWord(const std::string& word) {
        modal->InputFieldPassword->SetText(word);
        Tap("ConfirmButtonPassword");
    }
};

// The home pager's pages show beside the open menu: a tap there opens the target and closes the
// menu, which would otherwise stay open over the viewer.
TEST_F(ViewerOpen, AnOpenMenuClosesWhenATargetOpens) {
    modal->ChangeStateHamburgerButton();
    ASSERT_TRUE(modal->HamburgerPanelFlag);
    modal->OnTargetFoundModalWindow("T1");
    EXPECT_EQ(modal->TargetNameFound, "T1");
    EXPECT_FALSE(modal->HamburgerPanelFlag);
    EXPECT_TRUE(Active("ImageHamburger"));
    EXPECT_FALSE(Active("ImageHamburgerActive"));
}

TEST_F(ViewerOpen, NothingHappensWhileTheLatchIsClosed) {
    modal->Search_Target = false;
    // Switched on by hand, so that an open that wrongly went ahead would be seen hiding it.
    E("NavigationPanel").SetActive(true);
    modal->OnTargetFoundModalWindow("T1");
    EXPECT_TRUE(Active("NavigationPanel"));
    EXPECT_FALSE(Active("ContentButtonsPanel"));
    EXPECT_NE(modal->TargetNameFound, "T1");
}

TEST_F(ViewerOpen, TextFirstShowsPictureTitleAndDescription) {
    Open("T1");
    // The index is the target's row in the table given to Rebuild, and T1 is the first row.
    EXPECT_EQ(modal->intTargetNum, 0);
    EXPECT_EQ(modal->TargetNameFound, "T1");
    // Opening closes the latch, so a further target is ignored until the content is closed. Tests
    // that open a second target therefore call CloseContentNoActivCamera first.
    EXPECT_FALSE(modal->Search_Target);
    EXPECT_TRUE(Active("ContentButtonsPanel"));
    EXPECT_FALSE(Active("NavigationPanel"));
    EXPECT_TRUE(Active("AllPreviewPanel"));
    EXPECT_TRUE(Active("TextPanel"));
    EXPECT_FALSE(Active("PDFPanel"));
    EXPECT_TRUE(Active("TextbuttonActive"));
    EXPECT_FALSE(Active("TextbuttonInactive"));
    EXPECT_EQ(C<Text>("PreviewTitle").text, "Erstes Exponat");
    // Five line breaks are added after the text from the file.
    EXPECT_EQ(C<Text>("TextDescriptionPreview").text, "Willkommen im Museum.\n\n\n\n\n");
    EXPECT_FLOAT_EQ(C<AspectRatioFitter>("ARFPreviewImage").aspectRatio, 800.0f / 600.0f);
    // The picture panel fits the 4:3 picture at full width; the text starts 200 below its height.
    EXPECT_FLOAT_EQ(E("AllPreviewPanel").rect().height, 1080);
    // At a width of 1440 the picture is 1440 × 600 / 800 = 1080 high, and 1080 + 200 = 1280. The
    // offset is negative because it runs down from the top.
    EXPECT_FLOAT_EQ(E("TextPanel").rt.offsetMax().y, -1280);
}

// T2 has the video feature switched on but no video record. T1 is opened first so that its title
// and panels are there to be replaced.
TEST_F(ViewerOpen, FirstPanelVideoWithoutVideosShowsTheEmptyVideoPanelHighlighted) {
    Open("T1");
    modal->CloseContentNoActivCamera();
    Open("T2");
    // The title under the picture panel is the open target's, also without its text feature.
    EXPECT_EQ(C<Text>("PreviewTitle").text, "Zweites");
    EXPECT_FALSE(Active("AllVideoPanel"));
    EXPECT_TRUE(Active("VideoDescriptionPanel"));
    EXPECT_TRUE(Active("Videobutton"));
    EXPECT_TRUE(Active("VideobuttonActive"));
    EXPECT_FALSE(Active("VideobuttonInactive"));
    // The empty video panel frames its text with the preview picture's panel.
    EXPECT_TRUE(Active("AllPreviewPanel"));
    // Still one listener after two opens: they must not pile up, or a single tap would run the
    // action several times.
    EXPECT_EQ(C<Button>("Videobutton").onClick.Count(), 1);
}

TEST_F(ViewerOpen, AudioAndGalleryFirstPanelsOpenNoTextPanel) {
    // An empty gallery frames its empty-state text with the text panel's frame, without the text.
    for (auto [flags, framed] : {std::pair{"2011000", false}, std::pair{"4001100", true}}) {
        SCOPED_TRACE(flags);
        PutTextTarget(*this, "X");
        modal->ReadyFilesModalWindows = false;
        Rebuild({TargetRow("X", flags)}, {TargetRecord("X", "X")});
        Open("X");
        EXPECT_TRUE(Active("ContentButtonsPanel"));
        EXPECT_EQ(Active("AllPreviewPanel"), framed);
        EXPECT_FALSE(Active("TextPanel"));
        EXPECT_FALSE(Active("AllVideoPanel"));
        // Closing opens the latch again; without it the second round's open would be ignored.
        modal->CloseContentNoActivCamera();
    }
}

// The id is in none of the tables. The highlight depends on the back label alone, so it is set
// even though no content appears.
TEST_F(ViewerOpen, UnknownIdOpensNothingButMarksTheNavigation) {
    Open("NOPE", "FavoriteList");
    EXPECT_FALSE(Active("ContentButtonsPanel"));
    EXPECT_TRUE(Active("FavoritesButtonImageActive"));
    EXPECT_FALSE(Active("ScanButtonImageActive"));
}

TEST_F(ViewerOpen, BackButtonOnlyWithABackLabelAndItLeadsWhereTheLabelSays) {
    Open("T1", "");
    EXPECT_FALSE(Active("BackButton"));
    // Without a label the button is hidden and also has no listener left that could lead
    // somewhere.
    EXPECT_EQ(C<Button>("BackButton").onClick.Count(), 0);
    modal->CloseContentNoActivCamera();
    Open("T1", "FavoriteList");
    ASSERT_TRUE(Active("BackButton"));
    Tap("BackButton");
    EXPECT_TRUE(Active("MyFavouritesPanel"));
}

struct Highlight {
    const char* label;
    const char* active;  // the navigation picture shown active, or none
};

TEST_F(ViewerOpen, NavigationHighlightFollowsTheBackLabel) {
    for (const Highlight& h : {Highlight{"PersonalList", "PersonImageActive"}, Highlight{"FavoriteList", "FavoritesButtonImageActive"},
                               Highlight{"RouteList", "HomeButtonImageActive"}, Highlight{"ThemeList", "HomeButtonImageActive"},
                               Highlight{"SliderHome", "HomeButtonImageActive"}, Highlight{"Scan", "ScanButtonImageActive"}}) {
        SCOPED_TRACE(h.label);
        // Needed from the second round on to open the latch again; in the first round nothing is
        // open yet.
        modal->CloseContentNoActivCamera();
        Open("T1", h.label);
        EXPECT_TRUE(Active(h.active));
        // Scan is left out because its own picture is the one expected to be active there.
        if (std::string(h.label) != "Scan") EXPECT_FALSE(Active("ScanButtonImageActive"));
    }
}

TEST_F(ViewerOpen, ScanAndHomePagerEntriesOpenOnTheNextFrame) {
    modal->CloseContentActivCamera();
    // The call only accepts the target and returns true; the content opens in the frame that
    // follows.
    EXPECT_TRUE(modal->CallOnTargetFoundModalWindow("T1"));
    EXPECT_EQ(modal->strFlagBackButton, "Scan");
    Frames(1);
    EXPECT_EQ(modal->TargetNameFound, "T1");
    EXPECT_TRUE(Active("ScanButtonImageActive"));
    EXPECT_TRUE(Active("TextPanel"));

    // T1 is still open and the latch is shut. The home pager's entry opens the latch itself, so it
    // can go from one target to another without a close.
    modal->Search_Target = false;
    EXPECT_TRUE(modal->CallOnTargetHomePagerPlayFavorit("T2"));
    EXPECT_TRUE(modal->Search_Target);
    Frames(1);
    EXPECT_EQ(modal->TargetNameFound, "T2");
    EXPECT_EQ(modal->strFlagBackButton, "SliderHome");
    // The request is used up by the frame that serves it, otherwise the following frames would
    // open the target again.
    EXPECT_FALSE(modal->HomePagerPlayFavorit);
    EXPECT_TRUE(Active("HomeButtonImageActive"));
}

TEST_F(ViewerOpen, FavouriteTargetShowsTheMarkedItemAndOthersOfferToAdd) {
    // Each line holds an id followed by the title in braces. The blanks around T1 are deliberate:
    // they must not keep the id from being recognised.
    testing::PutFile(RoomRoot() + "MyFavorites.txt", "T2{Zweites}\n T1 {Erstes Exponat}\n");
    Open("T1");
    EXPECT_TRUE(Active("KebabFavoriteButtonActiv"));
    EXPECT_FALSE(Active("KebabFavouriteButton"));
    // Only the item that is showing has a listener, so the hidden one cannot add the target a
    // second time.
    EXPECT_EQ(C<Button>("KebabFavouriteButton").onClick.Count(), 0);
    EXPECT_EQ(C<Button>("KebabFavoriteButtonActiv").onClick.Count(), 1);

    modal->CloseContentNoActivCamera();
    // The file is changed while the content is closed; the next open must show the new state, not
    // the one found before.
    testing::PutFile(RoomRoot() + "MyFavorites.txt", "T2{Zweites}\n");
    Open("T1");
    EXPECT_TRUE(Active("KebabFavouriteButton"));
    EXPECT_FALSE(Active("KebabFavoriteButtonActiv"));
    modal->ChangeStateKebabButton();
    Frames(1);
    Tap("KebabFavouriteButton");
    // The new entry goes to the end without blanks, and the lines already there are kept. The list
    // in memory must grow with the file, hence the size check below.
    EXPECT_EQ(ReadText(RoomRoot() + "MyFavorites.txt").value(), "T2{Zweites}\nT1{Erstes Exponat}\n");
    EXPECT_TRUE(Active("KebabFavoriteButtonActiv"));
    EXPECT_FALSE(Active("KebabFavouriteButton"));
    EXPECT_EQ(modal->ArrContentList[2].size(), 2u);
}

TEST_F(ViewerOpen, MissingDescriptionFileShowsTheEmptyStateAndTheOpenCompletes) {
    DeleteFile(RoomRoot() + "targets/T1/PreviewImage/T1.dat");
    // The path is set although the file is gone, so the open really tries to read it and fails,
    // instead of finding no path at all.
    modal->WWWPreviewText[0] = RoomRoot() + "targets/T1/PreviewImage/T1.dat";
    Open("T1");
    EXPECT_EQ(C<Text>("TextDescriptionPreview").text, "Die Textinhalte erscheinen demnächst.");
    EXPECT_TRUE(Active("ContentButtonsPanel"));
    EXPECT_TRUE(Active("KebabButton"));
    EXPECT_TRUE(Active("TextPanel"));
}

TEST_F(ViewerOpen, ProtectedTargetAsksForItsWordAndPreparesNothing) {
    Open("SECRET");
    EXPECT_TRUE(Active("TargetPasswordPanel"));
    EXPECT_TRUE(Active("NavigationPanel"));
    EXPECT_FALSE(Active("ContentButtonsPanel"));
    EXPECT_FALSE(Active("AllPreviewPanel"));
    // In the TARGETSECRETWORD record column 2 holds the word and column 7 the panel's title. The
    // text below it comes from the target's description file, here without the added line breaks.
    EXPECT_EQ(C<Text>("PasswordTopTitlePanel").text, "Nur für Führungen");
    EXPECT_EQ(C<Text>("PasswordTextDescription").text, "Nur mit Führung.");
    // The id is kept so that confirming the word knows which target to open.
    EXPECT_EQ(modal->strTargetNameFoundPassword, "SECRET");
}

TEST_F(ViewerOpen, WrongOrBlankWordKeepsThePanelWithTheNote) {
    Open("SECRET");
    // The comparison respects case and needs the whole word: "kornhaus" and "Korn" both fail.
    // Blanks are trimmed to nothing, which is no match either.
    for (const char* word : {"kornhaus", "Korn", "", "   "}) {
        SCOPED_TRACE(word);
        TypeWord(word);
        EXPECT_TRUE(Active("TargetPasswordPanel"));
        EXPECT_TRUE(Active("WrongPasswortText"));
        EXPECT_FALSE(Active("ContentButtonsPanel"));
        // The field keeps what was typed, blanks included, so the user can correct it.
        EXPECT_EQ(modal->InputFieldPassword->text(), word);
    }
}

TEST_F(ViewerOpen, RightWordOpensOnceAndTheNextOpenAsksAgain) {
    Open("SECRET", "PersonalList");
    // Typed with blanks around it, and stored with blanks too: both sides are trimmed.
    TypeWord("  Kornhaus ");
    EXPECT_FALSE(Active("TargetPasswordPanel"));
    EXPECT_FALSE(Active("WrongPasswortText"));
    EXPECT_TRUE(Active("ContentButtonsPanel"));
    EXPECT_TRUE(Active("TextPanel"));
    EXPECT_EQ(modal->TargetNameFound, "SECRET");
    // A right word counts for one open. The confirmation, the field and the stored word are all
    // cleared, so the second open below has to ask again.
    EXPECT_FALSE(modal->boolConfirmPassword);
    EXPECT_EQ(modal->InputFieldPassword->text(), "");
    EXPECT_TRUE(modal->strTargetSecretWord.empty());

    modal->CloseContentNoActivCamera();
    Open("SECRET");
    EXPECT_TRUE(Active("TargetPasswordPanel"));
    EXPECT_FALSE(Active("ContentButtonsPanel"));
}

// No target has asked, so there is no word to compare with. An empty field must not pass as equal
// to an empty stored word.
TEST_F(ViewerOpen, ConfirmingWithoutAnAskingTargetOpensNothing) {
    modal->InputFieldPassword->SetText("");
    modal->ConfirmPassword();
    EXPECT_FALSE(modal->boolConfirmPassword);
    EXPECT_FALSE(Active("ContentButtonsPanel"));
}

TEST_F(ViewerOpen, TheAccessWordIsNeverLogged) {
    Open("SECRET");
    TypeWord("falsch");
    TypeWord("Kornhaus");
    // Both lists are searched, since a word could slip into a plain message as well as into an
    // error. The wrong word counts too, as it may be close to the right one.
    for (const auto* log : {&lines, &errors})
        for (const std::string& line : *log) {
            EXPECT_EQ(line.find("Kornhaus"), std::string::npos) << line;
            EXPECT_EQ(line.find("falsch"), std::string::npos) << line;
        }
}

TEST_F(ViewerOpen, ClosingThePasswordPanelEmptiesTheField) {
    Open("SECRET");
    TypeWord("falsch");
    // The menu that closing content toggled fades out first.
    Frames(31);
    Tap("CloseTargetPasswordPanelButton");
    EXPECT_FALSE(Active("TargetPasswordPanel"));
    EXPECT_FALSE(Active("WrongPasswortText"));
    EXPECT_EQ(modal->InputFieldPassword->text(), "");
    // Leaving the panel without a word opens the latch again, so another target can be opened.
    EXPECT_TRUE(modal->Search_Target);
}

} // namespace
} // namespace zeko::viewertest

namespace zeko::viewertest {
namespace {

// Rows cut short by a broken answer: the open reads missing columns as empty and completes.
TEST_F(ViewerTest, ShortRowsOpenWithWhatTheyHold) {
    // The target row ends after the text flag, so the gallery column is missing. The secret record
    // has an empty word and no title column, and so asks for nothing. The link record has an empty
    // address, which keeps the web item hidden.
    StringRow shortTarget{"S", "3", "0", "0", "1"};
    StringRow shortSecret{"S", "x", "", "", "", "", "TARGETSECRETWORD"};
    StringRow shortLink{"S", "", "", "", "", "", "TARGETLINK"};
    StringRow shortPdfMark{"S", "", "", "", "", "", "TARGET"};
    // The last two rows, one with an id only and one with no columns at all, must be passed over
    // without reading a kind from them.
    Rebuild({shortTarget}, {shortSecret, shortLink, shortPdfMark, StringRow{"S"}, StringRow{}});
    Open("S");
    EXPECT_FALSE(Active("TargetPasswordPanel"));
    EXPECT_TRUE(Active("ContentButtonsPanel"));
    EXPECT_TRUE(Active("TextPanel"));
    EXPECT_FALSE(Active("WebButton"));
    EXPECT_EQ(C<Text>("TextDescriptionPreview").text, "Die Textinhalte erscheinen demnächst.");
}

} // namespace
} // namespace zeko::viewertest
