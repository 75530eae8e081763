// The favourites on the app's own scene: the list built from the file, paging its window of six,
// the rows' delete and open buttons, the viewer's two items, and imprint closed over the list.
#include <filesystem>

#include "common/local_files.h"
#include "screens/list_tiles.h"
#include "screens/tests/lists_test.h"

namespace zeko::liststest {
namespace {

using Titles_ = std::vector<std::string>;

// A test that starts with stored favourites puts the file in place before it calls Room, because
// the rebuild in there makes the list from it. Targets count from T0 and are titled "Ziel 0",
// "Ziel 1" and so on in the table.
class Favourites : public ListsTest {
protected:
    void Room(int targets) {
        StringTable table, content;
        AddTargets(targets, table, content);
        Rebuild(std::move(table), std::move(content));
    }
    // The index is the row's place in the list, not the target's number: with T1 as the sole
    // favourite, its row is Row(0).
    FavouriteThumbnailPanel& Row(int child) { return FavouriteRow("FavouritesContentField", child); }
};

TEST_F(Favourites, AddingFromTheViewerWritesTheRecordListsItAndMarksTheItem) {
    Room(2);
    Open("T1");
    ASSERT_TRUE(Active("KebabFavouriteButton"));
    modal->ChangeStateKebabButton();
    Tap("KebabFavouriteButton");
    EXPECT_EQ(FavouritesText(), "T1{Ziel 1}\n");
    EXPECT_FALSE(Active("KebabFavouriteButton"));
    EXPECT_TRUE(Active("KebabFavoriteButtonActiv"));
    Frames(1);
    EXPECT_EQ(Titles("FavouritesContentField"), Titles_{"Ziel 1"});
    EXPECT_EQ(Row(0).FavouriteThumbnailTimestamp->text, "07.03.2024, (14:05)");
    // The highlighted item leads to the list, uncovered: the viewer and its menu are gone.
    ASSERT_TRUE(Active("AllPreviewPanel"));
    Tap("KebabFavoriteButtonActiv");
    EXPECT_TRUE(Active("MyFavouritesPanel"));
    EXPECT_EQ(modal->strFlagBackButton, "FavoriteList");
    for (const char* viewer : {"AllPreviewPanel", "TextPanel", "KebabButtonPanel", "ContentButtonsPanel"})
        EXPECT_FALSE(Active(viewer)) << viewer;
    EXPECT_FALSE(modal->KebabPanelFlag);
}

TEST_F(Favourites, DeletingTheFavouriteTheViewerShowsOffersToAddItAgainWithItsTitle) {
    // The stored title differs from the table's "Ziel 1" on purpose, so that the text written at
    // the end shows which of the two the add used.
    PutRoomFile("MyFavorites.txt", "T0{Ziel 0}\nT1{Das Erste}\n");
    Room(2);
    Open("T1", "FavoriteList");
    ASSERT_TRUE(Active("KebabFavoriteButtonActiv"));
    ASSERT_EQ(E("FavouritesContentField").ChildCount(), 2);
    modal->DeleteFavorite("T1");
    EXPECT_EQ(FavouritesText(), "T0{Ziel 0}\n");
    EXPECT_FALSE(Active("KebabFavoriteButtonActiv"));
    EXPECT_TRUE(Active("KebabFavouriteButton"));
    Frames(1);
    EXPECT_EQ(Titles("FavouritesContentField"), Titles_{"Ziel 0"});
    modal->ChangeStateKebabButton();
    Tap("KebabFavouriteButton");
    // The title of the deleted record, not the table's.
    EXPECT_EQ(FavouritesText(), "T0{Ziel 0}\nT1{Das Erste}\n");
    EXPECT_TRUE(Active("KebabFavoriteButtonActiv"));
}

TEST_F(Favourites, RowDeleteButtonRemovesEveryRecordOfItsTargetAndOthersStay) {
    // The stored titles a and b differ from the table's, so the titles expected below also show
    // that a row takes its title from the table and not from its record.
    PutRoomFile("MyFavorites.txt", "T0{a}\nT1{b}\nT0{a}\nGONE{Entfernt}\n");
    Room(2);
    modal->OpenMyFavouritesPanel();
    Frames(1);
    // The duplicate shows once; a target that left the table shows nothing and stays in the file.
    EXPECT_EQ(Titles("FavouritesContentField"), (Titles_{"Ziel 0", "Ziel 1"}));
    // One listener exactly: a second would run the delete twice for a single press.
    EXPECT_EQ(Row(0).FavouriteDeleteButtonImage->onClick.Count(), 1);
    Row(0).FavouriteDeleteButtonImage->onClick.Invoke();
    Frames(1);
    EXPECT_EQ(FavouritesText(), "T1{b}\nGONE{Entfernt}\n");
    EXPECT_EQ(Titles("FavouritesContentField"), Titles_{"Ziel 1"});
    // Counts the rows that can be shown, not the records: GONE is still in the file but has no
    // target, which leaves T1.
    EXPECT_EQ(modal->slots[2].intResultCount, 1);
}

TEST_F(Favourites, AFavouriteWithoutItsListPictureIsMarkedAsDeletedContent) {
    PutRoomFile("MyFavorites.txt", "T1{b}\n");
    Room(2);
    // Only the picture goes. T1 keeps its entry in the table, so its row stays in the list with
    // its title and gets the mark added.
    ASSERT_TRUE(DeleteFile(RoomRoot() + "targets/T1.jpg"));
    // Clearing the flag makes the following frames rebuild the lists; the rows made by Room date
    // from before the picture was deleted.
    modal->ReadyFilesModalWindows = false;
    Frames(2);
    ASSERT_EQ(E("FavouritesContentField").ChildCount(), 1);
    EXPECT_EQ(Row(0).FavouriteThumbnailTitle->text, "Ziel 1\n <i>Gelöschter Inhalt!</i>");
    EXPECT_EQ(Row(0).currentFavouriteImage->sprite, modal->imgFavoriteNotExists);
}

TEST_F(Favourites, WhiteSpaceOnlyGivesAnEmptyList) {
    // The file exists and has bytes in it but names no id, so it has to count as empty just as a
    // missing one does.
    PutRoomFile("MyFavorites.txt", " \n\t\n");
    Room(2);
    EXPECT_EQ(E("FavouritesContentField").ChildCount(), 0);
    EXPECT_EQ(modal->slots[2].intResultCount, 0);
    EXPECT_TRUE(Active("FavouritesEmptyHint"));
    modal->AddMyFavourites("T0", "Ziel 0");
    EXPECT_FALSE(Active("FavouritesEmptyHint"));
}

TEST_F(Favourites, SevenPageDownToTheSeventhAndBackUpToTheFirst) {
    std::string file;
    // One more record than the window of six holds, so a single row has to be paged in at the
    // bottom and one dropped at the top.
    for (int n = 0; n < 7; ++n) file += "T" + std::to_string(n) + "{x}\n";
    PutRoomFile("MyFavorites.txt", file);
    Room(7);
    modal->OpenMyFavouritesPanel();
    Frames(2);
    EXPECT_EQ(Titles("FavouritesContentField"), (Titles_{"Ziel 0", "Ziel 1", "Ziel 2", "Ziel 3", "Ziel 4", "Ziel 5"}));
    EXPECT_TRUE(modal->slots[2].Update_Panel);

    ScrollTo("MyFavouritesScroll", 0);
    EXPECT_EQ(Titles("FavouritesContentField"), (Titles_{"Ziel 1", "Ziel 2", "Ziel 3", "Ziel 4", "Ziel 5", "Ziel 6"}));
    // Seven favourites have the indices 0 to 6, so 6 says that the last one has been reached.
    EXPECT_EQ(modal->slots[2].intBootomPosition, 6);
    // At the end nothing more comes, however long it stays there.
    ScrollTo("MyFavouritesScroll", 0);
    EXPECT_EQ(E("FavouritesContentField").ChildCount(), 6);

    PullPastTop("FavouritesContentField");
    EXPECT_EQ(Titles("FavouritesContentField"), (Titles_{"Ziel 0", "Ziel 1", "Ziel 2", "Ziel 3", "Ziel 4", "Ziel 5"}));
    // One before index 0 of the first row: nothing is left to page in above.
    EXPECT_EQ(modal->slots[2].intTopPosition, -1);
    EXPECT_FALSE(modal->slots[2].TopDestroy);
}

TEST_F(Favourites, AnUnreadableFileIsNeverReplacedByAnAdd) {
    Room(2);
    // A folder at the file's path makes reading fail. A missing file would not do here, since it
    // reads as empty and the add would then rightly create it.
    std::filesystem::create_directories(FavouritesPath());
    Open("T1");
    modal->AddMyFavourites("T1", "Ziel 1");
    EXPECT_TRUE(std::filesystem::is_directory(FavouritesPath()));
    // The item still offers to add.
    EXPECT_TRUE(Active("KebabFavouriteButton"));
    EXPECT_FALSE(Active("KebabFavoriteButtonActiv"));
}

TEST_F(Favourites, ARowOpensItsTargetAndBackReturnsToTheList) {
    PutRoomFile("MyFavorites.txt", "T1{b}\n");
    Room(2);
    modal->OpenMyFavouritesPanel();
    Frames(1);
    Row(0).FavouriteThumbnailButtonImage->onClick.Invoke();
    Frames(1);
    EXPECT_EQ(modal->TargetNameFound, "T1");
    EXPECT_TRUE(Active("ContentButtonsPanel"));
    // Opening from a row notes the list as the place to return to, which is what the back button
    // goes by below.
    EXPECT_EQ(modal->strFlagBackButton, "FavoriteList");
    Tap("BackButton");
    EXPECT_TRUE(Active("MyFavouritesPanel"));
    EXPECT_TRUE(Active("NavigationPanel"));
}

TEST_F(Favourites, ImprintAndDataProtectionClosedOverTheListReturnToIt) {
    Room(1);
    // The std::string matters: with plain character pointers the comparison below would compare
    // addresses instead of the names.
    for (const std::string close : {"CloseImprintButton", "CloseDataProtectionButton"}) {
        modal->OpenMyFavouritesPanel();
        if (close == "CloseImprintButton") modal->OpenImprint();
        else modal->OpenDataProtection();
        // Overwrites the flag with another value, so that finding "FavoriteList" afterwards proves
        // the close button set it and that it was not left over from opening the list.
        modal->strFlagBackButton = "SliderHome";
        C<Button>(close).onClick.Invoke();
        EXPECT_TRUE(Active("MyFavouritesPanel")) << close;
        EXPECT_FALSE(Active("ImprintPanel")) << close;
        EXPECT_FALSE(Active("DataProtectionPanel")) << close;
        EXPECT_EQ(modal->strFlagBackButton, "FavoriteList") << close;
    }
    // Opened over the home page, the close button only closes.
    modal->OpenHomePanel();
    // The rounds above leave the list shown, so it is hidden here. The flag is "SliderHome" in
    // both halves of the test and cannot tell the two cases apart; what differs is the screen
    // beneath.
    E("MyFavouritesPanel").SetActive(false);
    modal->OpenImprint();
    modal->strFlagBackButton = "SliderHome";
    C<Button>("CloseImprintButton").onClick.Invoke();
    EXPECT_FALSE(Active("ImprintPanel"));
    EXPECT_FALSE(Active("MyFavouritesPanel"));
    EXPECT_EQ(modal->strFlagBackButton, "SliderHome");
}

}  // namespace
}  // namespace zeko::liststest
