// The rebuild after sync: paths, media tables for every storage kind, the target index, the lists
// the design switches choose, and the version file written last.
#include "common/tests/temp_folder.h"
#include "screens/tests/screen_test.h"

namespace zeko::screentest {
namespace {

using RebuildAfterSync = ScreenTest;

// Each test puts files and design switches in place first, hands rows and records to Rebuild, then
// reads the result from the modal's tables and the scene's elements. That order matters, because
// the outcome depends on what already lies in the room folder and on how the switches stand. The
// media tables are indexed by target first, in the order of the target rows, then by entry in the
// order of the records. The helper here turns a loader into its address and a null one into
// "(none)", so that an empty slot can be compared like any other.
std::string Address(const ImageLoaderPtr& loader) { return loader ? loader->address() : "(none)"; }

TEST_F(RebuildAfterSync, RunsOnceTheStoreIsReadyAndWritesTheVersionFileLast) {
    PutRoomFile("AppVersion.txt", "0");
    // Three frames before Rebuild has been called: the flag stays false and the "0" stays in the
    // file, so passing frames alone do not start the run.
    Frames(3);
    EXPECT_FALSE(modal->ReadyFilesModalWindows);
    EXPECT_EQ(testing::FileBytes(RoomRoot() + "AppVersion.txt"), "0");

    Rebuild({TargetRow("T1")}, {TargetRecord("T1", "Amphore")});
    EXPECT_TRUE(modal->ReadyFilesModalWindows);
    EXPECT_FALSE(sync->StartAPP);
    EXPECT_EQ(testing::FileBytes(RoomRoot() + "AppVersion.txt"), "1.0.0-test");
    EXPECT_EQ(modal->urlsaveAndroid, kRoom);
    EXPECT_EQ(modal->urlServerSite, "https://zeko-test.invalid/TOKEN/376/122/");
    EXPECT_EQ(modal->urlTargetPathRootInfo, RoomRoot());
    EXPECT_EQ(modal->urlTargetPathRoot, RoomRoot() + "targets/");
    EXPECT_EQ(modal->TargetsPathContent, std::vector<std::string>{RoomRoot() + "targets/T1/"});

    // Built: it does not run again until the sync clears the flag.
    PutRoomFile("AppVersion.txt", "0");
    // The "0" put back into the file acts as a probe. A second run would overwrite it, so its
    // survival shows that the set flag holds the rebuild back.
    Frames(2);
    EXPECT_EQ(testing::FileBytes(RoomRoot() + "AppVersion.txt"), "0");
    // Clearing the flag is enough to run again on the rows and records already loaded, and a
    // single frame completes the run.
    modal->ReadyFilesModalWindows = false;
    Frames(1);
    EXPECT_EQ(testing::FileBytes(RoomRoot() + "AppVersion.txt"), "1.0.0-test");
}

TEST_F(RebuildAfterSync, MediaTablesHoldTheEntriesOfEveryStorageKind) {
    const std::string folder = RoomRoot() + "targets/T1/";
    const std::string server = "https://zeko-test.invalid/TOKEN/376/122/targets/T1/";
    // Of the two pictures a.jpg is expected although b.jpg is written first, so the order of
    // writing does not decide. Of the two texts it is the other way round: z.dat, the last by
    // name, is taken.
    PutRoomFile("targets/T1/PreviewImage/b.jpg");
    PutRoomFile("targets/T1/PreviewImage/a.jpg");
    PutRoomFile("targets/T1/PreviewImage/a.dat", "text");
    PutRoomFile("targets/T1/PreviewImage/z.dat", "text");
    PutRoomFile("targets/T1/audio/cover.jpg");
    // The fourth argument of a media record is its storage kind: 0 gives the local file, 2 the
    // server's address. Kind 1 gives a video the address in the next argument and leaves an audio
    // entry empty.
    Rebuild({TargetRow("T1", "1111111")},
            {
                TargetRecord("T1", "Amphore"),
                MediaRecord("T1", "AUDIO", "guide.mp3", "0"),
                MediaRecord("T1", "AUDIO", "long talk.mp3", "2"),
                MediaRecord("T1", "AUDIO", "elsewhere.mp3", "1"),
                MediaRecord("T1", "VIDEO", "intro.webm", "0", "", "0"),
                MediaRecord("T1", "VIDEO", "", "1", "https://videos.example/clip", "2"),
                MediaRecord("T1", "VIDEO", "stream.webm", "2", "", "0", "30"),
                MediaRecord("T1", "VIDEOPICTURE", "intro.jpg", "0"),
                MediaRecord("T1", "VIDEOTEXT", "intro.txt", "0"),
                MediaRecord("T1", "VIDEOTEXT", "clip.txt", "1"),
                MediaRecord("T1", "VIDEOTEXT", "stream.txt", "2"),
                MediaRecord("T1", "VIDEOTEXT", "beyond.txt", "0"),
                MediaRecord("T1", "VIDEOTITLE", "TITLEintro.txt", "0"),
                MediaRecord("T1", "PICTURE", "vase.jpg", "0"),
                MediaRecord("T1", "PICTURE", "detail.jpg", "2"),
                MediaRecord("T1", "PICTURE", "odd.jpg", "7"),
            });

    EXPECT_EQ(Address(modal->WWWPreviewImage[0]), "file://" + folder + "PreviewImage/a.jpg");
    EXPECT_EQ(modal->WWWPreviewText[0], folder + "PreviewImage/z.dat");
    EXPECT_EQ(Address(modal->WWWAudioImage[0]), "file://" + folder + "audio/cover.jpg");
    // The test itself places no such file; the path is expected all the same.
    EXPECT_EQ(modal->WWWAudioSumDescriptionText[0], folder + "audio/AudioSumDescription.dat");
    // A local entry pairs its path with "0", a server entry pairs the address with the local path.
    // The space in "long talk.mp3" becomes %20 in the address but stays a space in the path. The
    // kind 1 record keeps an empty pair, so later entries do not shift.
    EXPECT_EQ(modal->WWWAudio[0], (std::vector<StringPair>{{folder + "audio/guide.mp3", "0"},
                                                           {server + "audio/long%20talk.mp3", folder + "audio/long talk.mp3"},
                                                           {"", ""}}));
    // The parts are address, storage kind and display mode. The third video gets mode 30 from its
    // last argument although the one before it is "0".
    EXPECT_EQ(modal->WWWVideo[0], (std::vector<StringTriple>{{folder + "video/intro.webm", "0", "0"},
                                                             {"https://videos.example/clip", "1", "2"},
                                                             {server + "video/stream.webm", "2", "30"}}));
    // One VIDEOPICTURE record still gives three slots, one for each video, so a video's number
    // also finds its thumbnail. Slots without a record hold null loaders.
    ASSERT_EQ(modal->WWWVideoThumbs[0].size(), 3u);
    EXPECT_EQ(Address(modal->WWWVideoThumbs[0][0][0]), "file://" + folder + "video/intro.jpg");
    EXPECT_EQ(Address(modal->WWWVideoThumbs[0][0][1]), "0");
    EXPECT_EQ(Address(modal->WWWVideoThumbs[0][1][0]), "(none)");
    // Four text records meet three videos, so beyond.txt finds no place and is left out. The paths
    // are local whatever the storage kind.
    EXPECT_EQ(modal->WWWVideoText[0], (std::vector<StringPair>{{folder + "video/intro.txt", "0"},
                                                               {folder + "video/clip.txt", "1"},
                                                               {folder + "video/stream.txt", "0"}}));
    // Padded with empty pairs to the number of videos, as the thumbnails are.
    EXPECT_EQ(modal->WWWVideoTextTITLE[0], (std::vector<StringPair>{{folder + "video/TITLEintro.txt", "0"}, {}, {}}));
    EXPECT_EQ(modal->WWWPicturesSumDescription[0], folder + "pictures/PicturesSumDescription.dat");
    ASSERT_EQ(modal->WWWGaleryImage[0].size(), 3u);
    EXPECT_EQ(Address(modal->WWWGaleryImage[0][0][0]), "file://" + folder + "pictures/vase.jpg");
    EXPECT_EQ(Address(modal->WWWGaleryImage[0][0][1]), "0");
    // For a server picture the second loader carries the local file's address; for a local one it
    // carries just the kind, "0".
    EXPECT_EQ(Address(modal->WWWGaleryImage[0][1][0]), server + "pictures/detail.jpg");
    EXPECT_EQ(Address(modal->WWWGaleryImage[0][1][1]), "file://" + folder + "pictures/detail.jpg");
    // Kind 7 is none of those handled: the slot stays, with a null loader.
    EXPECT_EQ(Address(modal->WWWGaleryImage[0][2][0]), "(none)");
    // The local pictures start loading with the tables; a server-stored one waits for its target.
    for (const ImageLoaderPtr& local : {modal->WWWPreviewImage[0], modal->WWWAudioImage[0], modal->WWWGaleryImage[0][0][0]})
        EXPECT_TRUE(local->loading() || local->done()) << local->address();
    EXPECT_FALSE(modal->WWWGaleryImage[0][1][0]->loading() || modal->WWWGaleryImage[0][1][0]->done());
}

// Column nine overrides column eight when it is exactly 30; otherwise column eight is taken as it
// stands. So 5 with 30 gives 30, 5 with 0 gives 5, and 2 with 3 gives 2.
TEST_F(RebuildAfterSync, VideoDisplayModeIsThirtyWheneverColumnNineSaysSo) {
    struct Case {
        std::string column8, column9, mode;
    };
    const std::vector<Case> cases = {{"0", "30", "30"}, {"5", "30", "30"}, {"", "30", "30"},
                                     {"5", "0", "5"},   {"30", "", "30"},  {"2", "3", "2"}};
    StringTable content = {TargetRecord("T1", "Film")};
    // The records share one file name, so a case and its result are matched by position alone.
    for (const Case& c : cases) content.push_back(MediaRecord("T1", "VIDEO", "v.webm", "0", "", c.column8, c.column9));
    Rebuild({TargetRow("T1", "1100000")}, content);
    ASSERT_EQ(modal->WWWVideo[0].size(), cases.size());
    for (std::size_t k = 0; k < cases.size(); ++k)
        EXPECT_EQ(modal->WWWVideo[0][k][2], cases[k].mode) << "column 8 " << cases[k].column8 << ", column 9 " << cases[k].column9;
}

TEST_F(RebuildAfterSync, PreviewPictureIsTheUploadedOneOnlyWhenColumnSixIsOn) {
    PutRoomFile("targets/T1/PreviewImage/upload.jpg");
    PutRoomFile("targets/T3/PreviewImage/notes.dat", "text");
    // T1 and T2 have column six on, T3 has it off. T2 has nothing uploaded and falls back to the
    // marker picture. T3 uses the marker picture too, yet still gets its text, which does not
    // depend on that column.
    Rebuild({TargetRow("T1", "3001010"), TargetRow("T2", "3001010"), TargetRow("T3", "3001000")}, {});
    const std::string targets = "file://" + RoomRoot() + "targets/";
    EXPECT_EQ(Address(modal->WWWPreviewImage[0]), targets + "T1/PreviewImage/upload.jpg");
    EXPECT_EQ(Address(modal->WWWPreviewImage[1]), targets + "T2.jpg");  // no folder: the marker picture
    EXPECT_EQ(Address(modal->WWWPreviewImage[2]), targets + "T3.jpg");
    EXPECT_EQ(modal->WWWPreviewText[1], "");
    EXPECT_EQ(modal->WWWPreviewText[2], RoomRoot() + "targets/T3/PreviewImage/notes.dat");
}

TEST_F(RebuildAfterSync, TargetWithoutFeaturesGetsOnlyItsFolder) {
    // The records name an audio, a video and a picture, but the row's switches leave them off, and
    // the switches decide. Each table still has a slot for the target, so index 0 is valid
    // throughout.
    Rebuild({TargetRow("T1", "1000011")},
            {TargetRecord("T1", "Leer"), MediaRecord("T1", "AUDIO", "a.mp3", "0"), MediaRecord("T1", "VIDEO", "v.webm", "0"),
             MediaRecord("T1", "PICTURE", "p.jpg", "0")});
    EXPECT_EQ(modal->TargetsPathContent[0], RoomRoot() + "targets/T1/");
    EXPECT_EQ(modal->WWWPreviewImage[0], nullptr);
    EXPECT_EQ(modal->WWWAudioImage[0], nullptr);
    EXPECT_TRUE(modal->WWWPreviewText[0].empty());
    EXPECT_TRUE(modal->WWWAudioSumDescriptionText[0].empty());
    EXPECT_TRUE(modal->WWWAudio[0].empty());
    EXPECT_TRUE(modal->WWWVideo[0].empty());
    EXPECT_TRUE(modal->WWWVideoThumbs[0].empty());
    EXPECT_TRUE(modal->WWWGaleryImage[0].empty());
    EXPECT_TRUE(modal->WWWPicturesSumDescription[0].empty());
}

TEST_F(RebuildAfterSync, FileNamesThatLeaveTheTargetFolderGiveEmptyEntries) {
    // One name climbs out with "..", the other is an absolute path. Both are refused, the second
    // even though its kind would lead to the server.
    Rebuild({TargetRow("T1", "1110000")},
            {MediaRecord("T1", "AUDIO", "../../escape.mp3", "0"), MediaRecord("T1", "AUDIO", "ok.mp3", "0"),
             MediaRecord("T1", "VIDEO", "/etc/passwd", "2")});
    // The refused entry stays as an empty pair, which keeps ok.mp3 at index 1.
    EXPECT_EQ(modal->WWWAudio[0][0], (StringPair{}));
    EXPECT_EQ(modal->WWWAudio[0][1][0], RoomRoot() + "targets/T1/audio/ok.mp3");
    EXPECT_EQ(modal->WWWVideo[0][0], (StringTriple{}));
    // One error for each refused name, none for ok.mp3.
    EXPECT_EQ(errors.size(), 2u);
}

TEST_F(RebuildAfterSync, TargetIndexListsEveryTargetAndPacksTheDemoTargets) {
    // No target rows are passed: the index comes from the content records, in their order, and
    // skips the route between T1 and T2.
    Rebuild({}, {TargetRecord("T1", "Eins"), ListRecord("R1", "ROUTE", "", "Weg"), TargetRecord("T2", "Zwei", false, true),
                 TargetRecord("T3", "Drei"), TargetRecord("T4", "Vier", false, true)});
    EXPECT_EQ(modal->TargetsListTargetsModal,
              (std::vector<StringPair>{{"T1", "Eins"}, {"T2", "Zwei"}, {"T3", "Drei"}, {"T4", "Vier"}}));
    // The demo targets move to the front and empty pairs fill the list up to the length of the
    // full index, here two of four. A reader must expect the empty tail.
    EXPECT_EQ(modal->TargetsListTargetsDemo, (std::vector<StringPair>{{"T2", "Zwei"}, {"T4", "Vier"}, {}, {}}));
}

// One setting of the two switches with what the home panel must then hold. Shown and built are
// kept apart because a list can have tiles and still be hidden.
struct SwitchCase {
    std::string themen, routhe;
    bool categoriesShown, routesShown;
    int categoryTiles, routeTiles;
};

class RebuildDesignSwitches : public ScreenTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(RebuildDesignSwitches, ChooseTheListsOfTheHomePanel) {
    const SwitchCase& c = GetParam();
    // The switches must stand before Rebuild, which reads them when it builds the lists.
    sync->ControlDesignApp.Themen = c.themen;
    sync->ControlDesignApp.Routhe = c.routhe;
    Rebuild({}, {ListRecord("C1", "CATEGORY", "c1.jpg", "Antike"), ListRecord("C2", "CATEGORY", "c2.jpg", "Moderne"),
                 ListRecord("R1", "ROUTE", "r1.jpg", "Rundgang")});
    EXPECT_EQ(E("CategoryListContent").activeSelf(), c.categoriesShown);
    EXPECT_EQ(E("RouteListContent").activeSelf(), c.routesShown);
    EXPECT_EQ(E("CategoryListContent").ChildCount(), c.categoryTiles);
    EXPECT_EQ(E("RouteListContent").ChildCount(), c.routeTiles);
}

// With both switches on, the routes win the panel, yet the two category tiles are built behind
// them. A switch that is off leaves its list without tiles.
INSTANTIATE_TEST_SUITE_P(All, RebuildDesignSwitches,
                         ::testing::Values(SwitchCase{"1", "1", false, true, 2, 1}, SwitchCase{"1", "0", true, false, 2, 0},
                                           SwitchCase{"0", "1", false, true, 0, 1}, SwitchCase{"0", "0", false, false, 0, 0}),
                         [](const ::testing::TestParamInfo<SwitchCase>& info) {
                             // Test names may hold only letters, digits and underscores and must
                             // be unique; the two switch values give, for example, Themen1Routhe0.
                             return "Themen" + info.param.themen + "Routhe" + info.param.routhe;
                         });

TEST_F(RebuildAfterSync, FiveCategoriesMakeThreeRowsOfTiles) {
    // The content stands for the picture's width and height, from which the aspect ratio below
    // follows.
    PutRoomFile("category/c1.jpg", "800 600");
    sync->ControlDesignApp.Themen = "1";
    StringTable content;
    for (int n = 1; n <= 5; ++n) content.push_back(ListRecord("C" + std::to_string(n), "CATEGORY", "c" + std::to_string(n) + ".jpg", "Thema"));
    Rebuild({}, content);
    Element& list = E("CategoryListContent");
    ASSERT_EQ(list.ChildCount(), 5);
    EXPECT_FLOAT_EQ(list.rect().height, 2850);
    EXPECT_EQ(list.GetChild(0)->rt.anchoredPosition, (Vec2{0, -34.5f}));
    EXPECT_EQ(list.GetChild(1)->rt.anchoredPosition, (Vec2{630 + 60, -34.5f}));
    // Two tiles to a row: index 4 is row 2, column 0, so x is 0 and y is -34.5 - 1746 = -1780.5.
    EXPECT_EQ(list.GetChild(4)->rt.anchoredPosition, (Vec2{0, -34.5f - 2 * 873}));
    // The home layout: the list below its header, the panel around it, the content as tall as both.
    EXPECT_FLOAT_EQ(list.rt.anchoredPosition.y, -0.5f * 2850 - 163.1f);
    // 2850 for the list and 163.1 for the header make 3013.1; the content adds 990 and reaches
    // 4003.1.
    EXPECT_FLOAT_EQ(E("CategoriesPanel").rect().height, 2850 + 163.1f);
    EXPECT_FLOAT_EQ(E("HomePanelContent").rect().height, 2850 + 163.1f + 990);
    // The first tile shows its picture with its shape; the others, without a file, the placeholder.
    auto* first = list.GetChild(0)->GetComponent<CategoryTargetThumbnail>();
    EXPECT_EQ(first->CategoryImage->sprite->name, "file://" + RoomRoot() + "category/c1.jpg");
    EXPECT_FLOAT_EQ(first->ARFCategoryTargetThumbnail->aspectRatio, 800.0f / 600);
    EXPECT_EQ(list.GetChild(1)->GetComponent<CategoryTargetThumbnail>()->CategoryImage->sprite, modal->imgFavoriteNotExists);
    // After the build the field holds the ID of the last category.
    EXPECT_EQ(modal->strCategoryIDTextObjBackButton, "C5");
}

TEST_F(RebuildAfterSync, FavouritesSlotWindowsItsRows) {
    struct Case {
        int favourites;
        int rows;
        int bottom;
        bool paging;
    };
    // Up to six favourites get a row each and no paging: six give bottom 6 and top 0. The seventh
    // turns paging on: still six rows, 0 to 5, so bottom is 5 and top -1, the positions just
    // inside and just outside the window.
    for (const Case& c : {Case{0, 0, 0, false}, Case{6, 6, 6, false}, Case{7, 6, 5, true}}) {
        std::string file;
        StringTable content;
        for (int n = 0; n < c.favourites; ++n) {
            file += "T" + std::to_string(n) + "{Titel}\n";
            content.push_back(TargetRecord("T" + std::to_string(n), "Ziel " + std::to_string(n)));
        }
        PutRoomFile("MyFavorites.txt", file);
        // The previous case left the flag set, and with it set the rebuild would not run for this
        // one.
        modal->ReadyFilesModalWindows = false;
        // Rows of the previous case would spoil the count. Going backwards keeps the remaining
        // indexes valid while children are removed.
        for (int i = E("FavouritesContentField").ChildCount() - 1; i >= 0; --i) scene->DestroyImmediate(E("FavouritesContentField").GetChild(i));
        Rebuild({}, content);
        const WindowedListSlot& slot = modal->slots[2];
        EXPECT_EQ(E("FavouritesContentField").ChildCount(), c.rows) << c.favourites;
        EXPECT_EQ(slot.intResultCount, c.favourites);
        EXPECT_EQ(slot.intBootomPosition, c.bottom) << c.favourites;
        EXPECT_EQ(slot.intTopPosition, c.paging ? -1 : 0);
        EXPECT_EQ(slot.Update_Panel, c.paging);
        // The height follows the rows built, not the favourites: seven favourites give 6 * 527 =
        // 3162, the same as six.
        EXPECT_FLOAT_EQ(E("FavouritesContentField").rect().height, 527.0f * c.rows);
    }
}

TEST_F(RebuildAfterSync, FavouriteRowsShowTheirTargetAndMarkDeletedOnes) {
    PutRoomFile("targets/T1.jpg", "300 200");
    // Each line holds an ID and the title saved with it. T1 still matches its record. T2 was saved
    // as "Weg" but is now "Büste", so its row is marked as deleted. GONE has no record and gets no
    // row.
    PutRoomFile("MyFavorites.txt", "T1{Amphore}\nT2{Weg}\nGONE{Alt}\n");
    // The records come in the opposite order to the file, which shows that the rows follow the
    // file.
    Rebuild({}, {TargetRecord("T2", "Büste"), TargetRecord("T1", "Amphore")});
    Element& field = E("FavouritesContentField");
    ASSERT_EQ(field.ChildCount(), 2);
    auto* first = field.GetChild(0)->GetComponent<FavouriteThumbnailPanel>();
    auto* second = field.GetChild(1)->GetComponent<FavouriteThumbnailPanel>();
    EXPECT_EQ(field.GetChild(1)->name(), "1");
    EXPECT_EQ(field.GetChild(1)->localPosition(), (Vec3{-716.75f, -527, 0}));
    EXPECT_EQ(first->FavouriteThumbnailTitle->text, "Amphore");
    EXPECT_FLOAT_EQ(first->ARFFavouriteImage->aspectRatio, 1.5f);
    EXPECT_EQ(first->FavouriteThumbnailTimestamp->text, "07.03.2024, (14:05)");
    EXPECT_EQ(second->FavouriteThumbnailTitle->text, "Büste\n <i>Gelöschter Inhalt!</i>");
    EXPECT_EQ(second->FavouriteThumbnailDescriptionText->text, "Über Büste\n <i>Gelöschter Inhalt!</i>");
    // The test puts no picture for T2, so its row shows the placeholder.
    EXPECT_EQ(second->currentFavouriteImage->sprite, modal->imgFavoriteNotExists);
}

TEST_F(RebuildAfterSync, RefreshHidesTheDownloadPanels) {
    sync->boolRefresh = true;
    // Opened on purpose, so that finding it hidden afterwards is the rebuild's doing.
    E("DownloadPanelMultiApp").SetActive(true);
    Rebuild({}, {});
    EXPECT_FALSE(sync->boolRefresh);
    EXPECT_FALSE(E("DownloadPanelMultiApp").activeSelf());
    EXPECT_FALSE(E("DownloadPanel").activeSelf());
}

TEST_F(RebuildAfterSync, TopNewsTargetOpensThePersonListThenTheTargetWithTheMultiRoomBackLabel) {
    // Set before Rebuild, which opens this target in the same run. T1 comes first in the rows, so
    // the ID decides and not the position.
    modal->TopNewsTargetId = "T2";
    Rebuild({TargetRow("T1"), TargetRow("T2")}, {TargetRecord("T2", "Zwei")});
    EXPECT_TRUE(Logged("PlayPerson!!!!!: T2"));
    EXPECT_TRUE(Logged("HELOO CallOnTargetFound: false"));
    EXPECT_EQ(modal->TargetNameFound, "T2");
    EXPECT_EQ(modal->strFlagBackButton, "MultiApp");
    // The ID is used up by opening the target, so a later rebuild does not open it again.
    EXPECT_TRUE(modal->TopNewsTargetId.empty());
    EXPECT_FALSE(modal->Search_Target);
}

} // namespace
} // namespace zeko::screentest
