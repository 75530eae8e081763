// The person list on the app's own scene: the letter filter with the culture's upper case, the
// window of ten, the letter bar's highlight and colours, and back from a person.
#include "common/hex_color.h"
#include "screens/list_tiles.h"
#include "screens/tests/lists_test.h"

namespace zeko::liststest {
namespace {

using Names = std::vector<std::string>;

// Runs the person list on a store that is empty but marked ready; each test then puts in its own
// names with SetPersons().
class Persons : public ListsTest {
protected:
    void SetUp() override {
        Rebuild({}, {});
        // Without this flag the panel opens but gets no rows, as a test further down shows.
        sync->ReadyTargets = true;
    }
    Text& Label(const std::string& button, int child) {
        // Returned when the button has no such child or the child has no text, so a check fails on
        // an empty text instead of following a null pointer. It is static because the function
        // returns a reference.
        static Text none;
        Element* label = E(button).GetChild(child);
        Text* text = label ? label->GetComponent<Text>() : nullptr;
        return text ? *text : none;
    }
    // Child 1 is the highlighted label and child 0 the plain one; exactly that one must show, so a
    // button with both active does not count.
    bool Highlighted(const std::string& button) { return E(button).GetChild(1)->activeSelf() && !E(button).GetChild(0)->activeSelf(); }
};

TEST_F(Persons, ALetterListsTheNamesThatBeginWithItInTableOrder) {
    SetPersons({"Maria", "max", "Otto", "Ärztin Ada", "", "Özil", "ösel"});
    struct Case {
        std::string filter;
        Names names;
    };
    // "M" finds "max" as well, since names are compared in upper case. "O" finds only "Otto", not
    // the two names with an umlaut. The empty filter keeps the whole table, even the person
    // without a name.
    for (const Case& c : {Case{"M", {"Maria", "max"}}, Case{"O", {"Otto"}}, Case{"Z", {}},
                          Case{"", {"Maria", "max", "Otto", "Ärztin Ada", "", "Özil", "ösel"}}}) {
        modal->OpenPersonTargetPanel(c.filter);
        // The rows are built in the frame after the panel opens; PersonLoadList being false again
        // shows that the request was used up.
        Frames(1);
        EXPECT_EQ(Titles("PersonTargetContent"), c.names) << c.filter;
        EXPECT_EQ(modal->strOpenPersonTargetPanelFilter, c.filter);
        EXPECT_FALSE(modal->PersonLoadList);
    }
    // Upper case by the culture: an umlaut folds to its capital, never to the plain letter.
    EXPECT_TRUE(persons->NameMatches("ösel", "Ö"));
    EXPECT_FALSE(persons->NameMatches("Ärztin", "A"));
    EXPECT_TRUE(persons->NameMatches("ärztin", "Ä"));
}

TEST_F(Persons, LetterButtonsFilterAndHighlightTheChosenOneInBold) {
    SetPersons({"Maria", "Klara", "Kurt"});
    // Opened without a filter first, so "Alle" starts highlighted and the click on K has to take
    // the highlight away from it.
    modal->OpenPersonTargetPanel("");
    Frames(1);
    EXPECT_TRUE(Highlighted("ButtonAlle"));
    C<Button>("ButtonK").onClick.Invoke();
    Frames(1);
    EXPECT_EQ(Titles("PersonTargetContent"), (Names{"Klara", "Kurt"}));
    EXPECT_TRUE(Highlighted("ButtonK"));
    EXPECT_EQ(Label("ButtonK", 1).fontStyle, FontStyle::Bold);
    EXPECT_FALSE(Highlighted("ButtonAlle"));
    EXPECT_FALSE(Highlighted("ButtonM"));
}

TEST_F(Persons, ElevenPageToTheEleventhAndBack) {
    Names names;
    // Eleven is one more than the window of ten rows, the smallest number that makes the list
    // page.
    for (int n = 0; n < 11; ++n) names.push_back("Person " + std::to_string(n));
    SetPersons(names);
    modal->OpenPersonTargetPanel("");
    Frames(2);
    EXPECT_EQ(E("PersonTargetContent").ChildCount(), 10);
    // Positions count from zero, so 9 is the tenth person, the last one in the window.
    EXPECT_EQ(persons->slots[0].intBootomPosition, 9);
    EXPECT_TRUE(persons->slots[0].Update_Panel);
    // Ten rows of 527 each: the content is as high as the window, not as the whole list.
    EXPECT_FLOAT_EQ(E("PersonTargetContent").rect().height, 10 * 527.0f);

    // Scrolls to the bottom end. The window moves by one person: "Person 10" joins below, "Person
    // 0" leaves above, and the row count stays ten.
    ScrollTo("PersonTargetScroll", 0);
    EXPECT_EQ(Titles("PersonTargetContent").back(), "Person 10");
    EXPECT_EQ(Titles("PersonTargetContent").front(), "Person 1");
    EXPECT_EQ(E("PersonTargetContent").ChildCount(), 10);

    // The opposite way: pulling at the top brings "Person 0" back and drops "Person 10".
    PullPastTop("PersonTargetContent");
    EXPECT_EQ(Titles("PersonTargetContent").front(), "Person 0");
    EXPECT_EQ(Titles("PersonTargetContent").back(), "Person 9");
}

TEST_F(Persons, BackFromAPersonOpenedUnderALetterReopensThatLetter) {
    PutRoomFile("targets/P1/PreviewImage/P1.dat", "Text");
    modal->ReadyFilesModalWindows = false;
    Rebuild({viewertest::TargetRow("P1", "3001000")}, {viewertest::Record("P1", "TARGET", {{7, "Klara"}})});
    // The ids follow the order of the names from P0, so Klara is P1, the one person with a target
    // to open.
    SetPersons({"Maria", "Klara", "Kurt"});
    modal->OpenPersonTargetPanel("");
    C<Button>("ButtonK").onClick.Invoke();
    Frames(1);
    // Under "K" the first row is Klara although she is second in the table, so the click must open
    // P1 and not P0.
    auto* row = E("PersonTargetContent").GetChild(0)->GetComponent<PersonTargetThumbnail>();
    ASSERT_NE(row, nullptr);
    row->OpenPersonTargetButton->onClick.Invoke();
    Frames(1);
    EXPECT_EQ(modal->TargetNameFound, "P1");
    EXPECT_TRUE(Active("ContentButtonsPanel"));
    EXPECT_FALSE(Active("NavigationPanel"));
    Tap("BackButton");
    Frames(1);
    EXPECT_TRUE(Active("PersonTargetPanel"));
    // The highlight is restored together with the rows; a return that only refiltered would leave
    // the bar wrong.
    EXPECT_TRUE(Highlighted("ButtonK"));
    EXPECT_EQ(Label("ButtonK", 1).fontStyle, FontStyle::Bold);
    EXPECT_EQ(Titles("PersonTargetContent"), (Names{"Klara", "Kurt"}));
}

TEST_F(Persons, RowsShowTheirPictureFromThumbsOrThePlaceholderAndTheirTexts) {
    // Only Maria, as P0, has a picture: 300 / 400 gives the ratio 0.75. Otto has no file and gets
    // the placeholder.
    PutRoomFile("thumbs/P0.jpg", "300 400");
    SetPersons({"Maria", "Otto"});
    modal->OpenPersonTargetPanel("");
    Frames(1);
    ASSERT_EQ(E("PersonTargetContent").ChildCount(), 2);
    auto* first = E("PersonTargetContent").GetChild(0)->GetComponent<PersonTargetThumbnail>();
    auto* second = E("PersonTargetContent").GetChild(1)->GetComponent<PersonTargetThumbnail>();
    EXPECT_EQ(first->CurrentPersonImage->sprite->name, "file://" + RoomRoot() + "thumbs/P0.jpg");
    EXPECT_FLOAT_EQ(first->ARFPerson->aspectRatio, 0.75f);
    EXPECT_EQ(second->CurrentPersonImage->sprite, modal->imgFavoriteNotExists);
    EXPECT_EQ(first->PersonTargetDateTime->text, "07.03.2024, (14:05)");
    // The second row sits one row height of 527 below the first.
    EXPECT_EQ(E("PersonTargetContent").GetChild(1)->localPosition(), (Vec3{-720, -527, 0}));
}

TEST_F(Persons, BeforeTheStoreIsReadyThePanelShowsWithoutRows) {
    SetPersons({"Maria"});
    // Switched off after the names are in, so the missing rows are due to the flag and not to an
    // empty table.
    sync->ReadyTargets = false;
    modal->OpenPersonTargetPanel("");
    Frames(1);
    EXPECT_TRUE(Active("PersonTargetPanel"));
    EXPECT_EQ(E("PersonTargetContent").ChildCount(), 0);
}

TEST_F(Persons, LetterBarColoursComeFromTheDesignWithTheirDefaults) {
    DesignApp& design = sync->ControlDesignApp;
    // A single blank counts as not set, just like an empty string, so all three fields fall back
    // to their defaults.
    design.NavigationLabelsColorNoActiv = " ";
    design.NavigationLabelsColorActiv = "";
    design.HomeFormaColor = "";
    persons->PersonButtonsDesign();
    EXPECT_EQ(Label("ButtonA", 0).color, Color::White());
    EXPECT_EQ(Label("ButtonA", 1).color, *ParseHexColor("164C73"));
    EXPECT_EQ(C<Image>("ButtonZ").color, *ParseHexColor("D2D2D2"));
    // Three different values, so a mix-up of the fields would show. The second call must also
    // replace the default colours set by the first.
    design.NavigationLabelsColorNoActiv = "112233";
    design.NavigationLabelsColorActiv = "445566";
    design.HomeFormaColor = "778899";
    persons->PersonButtonsDesign();
    EXPECT_EQ(Label("ButtonAlle", 0).color, *ParseHexColor("112233"));
    EXPECT_EQ(Label("ButtonAlle", 1).color, *ParseHexColor("445566"));
    EXPECT_EQ(C<Image>("ButtonAlle").color, *ParseHexColor("778899"));
}

TEST_F(Persons, ImprintClosedOverThePersonListReturnsToIt) {
    SetPersons({"Maria", "Klara"});
    modal->OpenPersonTargetPanel("K");
    Frames(1);
    modal->OpenImprint();
    C<Button>("CloseImprintButton").onClick.Invoke();
    Frames(1);
    EXPECT_FALSE(Active("ImprintPanel"));
    EXPECT_TRUE(Active("PersonTargetPanel"));
    EXPECT_TRUE(Active("PersonImageActive"));
    // Maria does not begin with K: closing the imprint brings the list back unfiltered, unlike the
    // way back from a person, which keeps the letter.
    EXPECT_EQ(Titles("PersonTargetContent"), (Names{"Maria", "Klara"}));
}

}  // namespace
}  // namespace zeko::liststest
