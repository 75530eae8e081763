#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/tests/temp_folder.h"
#include "engine/element.h"
#include "engine/http.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/texture.h"
#include "engine/ui_controls.h"
#include "engine/ui_graphics.h"
#include "engine/ui_layout.h"
#include "engine/ui_misc.h"
#include "multiroom/download_panel_design.h"
#include "multiroom/panel_multi_app.h"
#include "multiroom/room_rows.h"
#include "sync/prepare_target_features.h"
#include "testing/test_scene.h"

namespace zeko {
namespace {

// Serves "file://" addresses from the disk ("404 Not Found" for a missing file); nothing else.
class FileOnlyHttp final : public HttpClient {
public:
    HttpTransferPtr Post(const std::string& url, const FormFields&) override { return Fail(url); }
    HttpTransferPtr Get(const std::string& url) override {
        auto transfer = std::make_shared<HttpTransfer>(url);
        const std::string path = url.rfind("file://", 0) == 0 ? url.substr(7) : std::string();
        if (path.empty() || !std::filesystem::is_regular_file(path))
            transfer->Finish({true, 404, "404 Not Found", "", 0});
        else
            transfer->Finish({false, 200, "", testing::FileBytes(path), 0});
        return transfer;
    }
    HttpTransferPtr Download(const std::string& url, const std::string&) override { return Fail(url); }
    void CancelAll() override {}
    void Pump() override {}
    void WaitForActivity(std::chrono::milliseconds) override {}
    int InFlight() const override { return 0; }

private:
    static HttpTransferPtr Fail(const std::string& url) {
        auto transfer = std::make_shared<HttpTransfer>(url);
        transfer->Finish({true, 0, "Could not connect to server", "", 0});
        return transfer;
    }
};

// A group table row: description, room, picture, kind, title, user and category in their columns.
StringRow Row(std::string kind, std::string title, std::string category, std::string room = "",
              std::string picture = "", std::string description = "") {
    StringRow row(11);
    row[0] = std::move(description);
    row[1] = std::move(room);
    row[3] = std::move(picture);
    row[6] = std::move(kind);
    row[7] = std::move(title);
    row[9] = "480";
    row[10] = std::move(category);
    return row;
}

// The group table with its empty last slot, as the split of the server's text leaves it.
SharedStringTable Table(std::vector<StringRow> rows) {
    rows.emplace_back();
    return std::make_shared<const StringTable>(std::move(rows));
}

DesignMultiApp ColouredDesign() {
    DesignMultiApp d;
    d.GDFormaColor = "7A2E2A";
    d.GDCategoryButtonBackgroundColor = "F2EEE6";
    d.GDCategoryButtonBackgroundColorActiv = "7A2E2A";
    d.GDCategoryButtonTextColor = "4A4A4A";
    d.GDCategoryButtonTextColorActiv = "FFFFFF";
    d.GDPanelBackgroundColor = "FAFAFA";
    d.GDPanelTextColor = "2B2B2B";
    return d;
}

std::string Hex(Color c) {
    char text[10];
    std::snprintf(text, sizeof text, "%02X%02X%02X", int(c.r * 255 + 0.5f), int(c.g * 255 + 0.5f), int(c.b * 255 + 0.5f));
    return text;
}

class GroupScreen : public ::testing::Test {
protected:
    GroupScreen() {
        SetConsoleLog(false);
        auto loaded = testscene::LoadScene(scene, testscene::SceneSource::AppScene);
        EXPECT_TRUE(loaded.ok()) << loaded.error();
        SyncSettings settings;
        settings.http = &http;
        settings.dataFolder = data.path();
        Element* systems = scene.Find("Systems");
        sync = systems->AddComponent<PrepareTargetFeatures>(settings);
        // Only what the group screen starts runs here, not the sync controller's own chain.
        sync->enabled = false;
        EXPECT_TRUE(sync->Bind(scene.root()).ok());
        sync->pathDownloadPanelDesign = data / "Grupe/27/DeviceImages/";
        panel = systems->AddComponent<PanelMultiApp>();
        EXPECT_TRUE(panel->Bind(scene.root()).ok());
        panel->Connect(sync);
        panel->urlsaveAndroidMultiRooms = "/Grupe/27/";
        panel->DesignAppClientUrl = "file://" + data.path() + "/Grupe/27/DeviceImages/";
    }
    ~GroupScreen() override { SetConsoleLog(true); }

    void Start(DesignMultiApp design, std::vector<StringRow> rows, int categories, int rooms) {
        sync->ControlDesignMultiApp = std::move(design);
        sync->ContentControlMultiAll = Table(std::move(rows));
        sync->MultiAppRoomsCatrgorysCount = categories;
        sync->MultiAppRoomsCount = rooms;
        panel->DesignAndContentnMultiApp();
    }

    std::vector<RoomCategoryButton*> Buttons() const {
        std::vector<RoomCategoryButton*> out;
        for (int i = 0; i < panel->CategoryContentMultiApp->ChildCount(); ++i)
            out.push_back(panel->CategoryContentMultiApp->GetChild(i)->GetComponent<RoomCategoryButton>());
        return out;
    }
    std::vector<RoomThumbnailButton*> Cards() const {
        std::vector<RoomThumbnailButton*> out;
        for (int i = 0; i < panel->CategoriesPanelMultiApp->ChildCount(); ++i)
            out.push_back(panel->CategoriesPanelMultiApp->GetChild(i)->GetComponent<RoomThumbnailButton>());
        return out;
    }
    std::vector<std::string> CardTitles() const {
        std::vector<std::string> out;
        for (auto* card : Cards()) out.push_back(card ? card->RoomThumbnailTitle->text : "(no card)");
        return out;
    }
    bool CanvasDrawn(std::string_view name) { return scene.Find(name)->GetComponent<Canvas>()->enabled; }

    testing::TempFolder data;
    // Pictures decode to the size their file names, named after where they came from.
    testscene::HeadlessServices services;
    FileOnlyHttp http;
    Scene scene{services.Get()};
    PrepareTargetFeatures* sync = nullptr;
    PanelMultiApp* panel = nullptr;
};

struct LineCase {
    const char* name;
    const char* centreFlag;
    const char* centre;
    const char* bottomFlag;
    const char* bottom;
    const char* colour;
    const char* textColour;
    const char* line;
};

class DownloadPanelDesignLineCases : public ::testing::TestWithParam<LineCase> {};

TEST_P(DownloadPanelDesignLineCases, HoldsSixFields) {
    const LineCase& c = GetParam();
    DesignMultiApp d;
    d.GDFormaColor = c.colour;
    d.GDAppDownloadTextColor = c.textColour;
    d.GDStratSitePhotoCenterFlag = c.centreFlag;
    d.GDStratSitePhotoCenter = c.centre;
    d.GDStratSitePhotoBottomFlag = c.bottomFlag;
    d.GDStratSitePhotoBottom = c.bottom;
    EXPECT_EQ(DownloadPanelDesignLine(d), c.line);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DownloadPanelDesignLineCases,
    ::testing::Values(
        LineCase{"Nothing", "", "", "", "", "", "", ";;0;;0;;"},
        LineCase{"Everything", "1", "mitte.jpg", "1", "fuss.png", "7A2E2A", "FFFFFF", "7A2E2A;FFFFFF;1;mitte.jpg;1;fuss.png;"},
        LineCase{"CentreOffBottomOn", "0", "mitte.jpg", "1", "fuss.png", "7A2E2A", "FFFFFF", "7A2E2A;FFFFFF;0;;1;fuss.png;"},
        LineCase{"FlagOnWithoutPicture", "1", " ", "yes", "fuss.png", "", "FFFFFF", ";FFFFFF;1;;0;;"},
        LineCase{"BlankColoursTrimmed", "1", " mitte.jpg ", "0", "", "  ", " 000000 ", ";000000;1;mitte.jpg;0;;"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GroupScreen, WritesTheDownloadPanelDesignFileAndUncoversTheScreen) {
    DesignMultiApp d = ColouredDesign();
    d.GDAppDownloadTextColor = "FFFFFF";
    Start(d, {}, 0, 0);
    EXPECT_EQ(testing::FileBytes(data / "Grupe/27/DeviceImages/DownloadPanelDesign.txt"), "7A2E2A;FFFFFF;0;;0;;\n");
    EXPECT_TRUE(panel->MultiAppScreenShown());
    EXPECT_FALSE(CanvasDrawn("MainCanvasHUD"));
    EXPECT_FALSE(CanvasDrawn("MarkerCanvas"));
    EXPECT_TRUE(sync->ReadyTargetsMultiApp);
    EXPECT_EQ(Hex(panel->TopPanelFieldMultiApp->color), "7A2E2A");
}

TEST_F(GroupScreen, StopsWhenTheDesignFileCannotBeWritten) {
    // A file where the folder should be: nothing can be written below it.
    testing::PutFile(data / "Grupe/27/DeviceImages", "in the way");
    Start(ColouredDesign(), {Row("CATEGORYGRUPE", "Museen", "m")}, 1, 0);
    EXPECT_FALSE(panel->MultiAppScreenShown());
    EXPECT_FALSE(sync->ReadyTargetsMultiApp);
    EXPECT_EQ(panel->CategoryContentMultiApp->ChildCount(), 0);
}

TEST_F(GroupScreen, ListsTheCategoriesInOrderAndTheRoomsOfTheFirst) {
    testing::PutFile(data / "Grupe/27/Rooms/1.jpg", "300 200");
    Start(ColouredDesign(),
          {Row("CATEGORYGRUPE", "Museen", "m"), Row("ROOMCATEGORY", "Kunsthalle", "m", "271", "Rooms/1.jpg", "Malerei"),
           Row("ROOMCATEGORY", "Burg", "o", "273", "Rooms/3.jpg"), Row("CATEGORYGRUPE", "Historische Orte", "o"),
           Row("ROOMCATEGORY", "Tuchfabrik", "m", "272", "Rooms/missing.jpg"), Row("SOLOROOMS", "Archiv", "", "275")},
          2, 4);

    const auto buttons = Buttons();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->RoomCategoryText->text, "Museen");
    EXPECT_EQ(buttons[0]->CategoryRoomsID, "m");
    EXPECT_EQ(buttons[1]->RoomCategoryText->text, "Historische Orte");
    EXPECT_EQ(buttons[1]->CategoryRoomsID, "o");
    // The headless measurer gives 27 units a character at size 54: 162 and 432 wide labels.
    EXPECT_FLOAT_EQ(buttons[0]->element().rt.sizeDelta.x, 162 + 190);
    EXPECT_FLOAT_EQ(buttons[1]->element().rt.sizeDelta.x, 432 + 190);
    EXPECT_FLOAT_EQ(panel->CategoryContentMultiApp->rt.sizeDelta.x, (230 + 162) + (230 + 432));
    EXPECT_EQ(Hex(buttons[0]->imgRoomCategoryBackground->color), "7A2E2A");
    EXPECT_EQ(Hex(buttons[0]->RoomCategoryText->color), "FFFFFF");
    EXPECT_EQ(buttons[0]->RoomCategoryText->fontStyle, FontStyle::Bold);
    EXPECT_EQ(Hex(buttons[1]->imgRoomCategoryBackground->color), "F2EEE6");
    EXPECT_EQ(Hex(buttons[1]->RoomCategoryText->color), "4A4A4A");

    EXPECT_EQ(CardTitles(), (std::vector<std::string>{"Kunsthalle", "Tuchfabrik"}));
    const auto cards = Cards();
    EXPECT_EQ(cards[0]->RoomThumbnailDescription->text, "Malerei");
    EXPECT_EQ(cards[0]->RoomThumbnailImage->sprite->name, "file://" + data.path() + "/Grupe/27/Rooms/1.jpg");
    EXPECT_FLOAT_EQ(cards[0]->ARFRoomThumbnailImage->aspectRatio, 1.5f);
    EXPECT_EQ(cards[1]->RoomThumbnailImage->sprite->name, "imgFavoriteNotExists");
    EXPECT_EQ(Hex(cards[1]->RoomThumbnailImgBox->color), "FAFAFA");
    // Two cards: 2 × 35 + (2 × 357.2 + 35) + 400.
    EXPECT_FLOAT_EQ(panel->CategoriesPanelMultiApp->rect().height, 1219.4f);
    EXPECT_NEAR(panel->ContentMultiApp->rect().height,
                panel->TopNewsMultiApp->rect().height + panel->CategorySliderViewportMultiApp->rect().height + 1219.4f, 0.01f);
}

TEST_F(GroupScreen, ACategoryTapListsItsRoomsAndSelectsIt) {
    Start(ColouredDesign(),
          {Row("CATEGORYGRUPE", "Museen", "m"), Row("ROOMCATEGORY", "Kunsthalle", "m", "271"),
           Row("CATEGORYGRUPE", "Orte", "o"), Row("ROOMCATEGORY", "Burg", "o", "273"), Row("ROOMCATEGORY", "Kornhaus", "o", "274")},
          2, 3);
    Buttons()[1]->RoomCategoryBttn->onClick.Invoke();

    EXPECT_EQ(CardTitles(), (std::vector<std::string>{"Burg", "Kornhaus"}));
    const auto buttons = Buttons();
    EXPECT_EQ(Hex(buttons[0]->imgRoomCategoryBackground->color), "F2EEE6");
    EXPECT_EQ(buttons[0]->RoomCategoryText->fontStyle, FontStyle::Normal);
    EXPECT_FLOAT_EQ(buttons[0]->RoomCategoryText->fontSize, 54);
    EXPECT_EQ(Hex(buttons[1]->imgRoomCategoryBackground->color), "7A2E2A");
    EXPECT_FLOAT_EQ(buttons[1]->RoomCategoryText->fontSize, 62);
}

struct PathCase {
    const char* name;
    int categories;
    int rooms;
    std::vector<StringRow> rows;
    std::vector<std::string> cards;
    int buttons;
};

class RoomListPaths : public GroupScreen, public ::testing::WithParamInterface<PathCase> {};

TEST_P(RoomListPaths, ChoosesTheListByTheCounts) {
    const PathCase& c = GetParam();
    Start(DesignMultiApp{}, c.rows, c.categories, c.rooms);
    EXPECT_EQ(CardTitles(), c.cards);
    EXPECT_EQ(panel->CategoryContentMultiApp->ChildCount(), c.buttons);
    EXPECT_TRUE(panel->MultiAppScreenShown());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RoomListPaths,
    ::testing::Values(
        PathCase{"FlatListOfRoomsOutsideCategories", 0, 2,
                 {Row("SOLOROOMS", "Archiv", "", "275"), Row("TOPNEWS", "News", ""), Row("SOLOROOMS", "Park", "", "276")},
                 {"Archiv", "Park"}, 0},
        PathCase{"OneRoomTakesTheCategoryPathAndStaysEmpty", 0, 1, {Row("SOLOROOMS", "Archiv", "", "275")}, {}, 0},
        PathCase{"CategoryWithoutRooms", 1, 0, {Row("CATEGORYGRUPE", "Leer", "x")}, {}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A long list makes cards only for the rooms in and near the view, sized for all of them, and
// follows the scroll area; the cards keep their places and names.
TEST_F(GroupScreen, ALongRoomListMakesCardsOnlyForWhatTheViewShows) {
    constexpr int kRooms = 100000;
    std::vector<StringRow> rows;
    rows.reserve(kRooms);
    for (int i = 0; i < kRooms; ++i) rows.push_back(Row("SOLOROOMS", "Raum " + std::to_string(i), "", std::to_string(i)));
    Start(DesignMultiApp{}, std::move(rows), 0, kRooms);
    Element* list = panel->CategoriesPanelMultiApp;
    EXPECT_EQ(panel->RoomListCount(), kRooms);
    EXPECT_FLOAT_EQ(list->rect().height, kRooms * 35.0f + (kRooms * 357.2f + 35) + 400);
    ASSERT_GT(list->ChildCount(), 0);
    EXPECT_LE(list->ChildCount(), 20);
    EXPECT_EQ(CardTitles().front(), "Raum 0");

    const auto shownAt = [&](float scrolled) {
        panel->ContentMultiApp->rt.anchoredPosition.y = scrolled;
        panel->Update();
        std::vector<int> places;
        for (int i = 0; i < list->ChildCount(); ++i) places.push_back(std::stoi(list->GetChild(i)->name()));
        return places;
    };
    // Room 50,000 in view: its card is there, and only a few around it.
    const float top = -list->rt.offsetMax().y;  // the list's top in the content
    const auto middle = shownAt(top + 35 + 50000 * 392.2f);
    ASSERT_FALSE(middle.empty());
    EXPECT_LE(middle.size(), 20u);
    EXPECT_LE(middle.front(), 50000);
    EXPECT_GE(middle.back(), 50003);
    for (std::size_t i = 1; i < middle.size(); ++i) EXPECT_EQ(middle[i], middle[i - 1] + 1);
    EXPECT_EQ(list->GetChild(50000 - middle.front())->GetComponent<RoomThumbnailButton>()->RoomThumbnailTitle->text, "Raum 50000");
    EXPECT_FLOAT_EQ(list->GetChild(50000 - middle.front())->rt.anchoredPosition.y, -(35 + 50000 * 392.2f));
    // A small scroll moves the window by a card or two; back at the top the first room shows again.
    const auto nudged = shownAt(top + 35 + 50002 * 392.2f);
    EXPECT_EQ(nudged.front(), middle.front() + 2);
    EXPECT_EQ(shownAt(0).front(), 0);
}

// The strip of a group with very many categories makes buttons only for those in and near the view,
// each at the place all buttons before it would give.
TEST_F(GroupScreen, ALongCategoryStripMakesButtonsOnlyForWhatTheViewShows) {
    constexpr int kCategories = 100000;
    std::vector<StringRow> rows;
    rows.reserve(kCategories + 1);
    // Labels of one length, so that every button has the same width.
    const auto label = [](int i) {
        std::string digits = std::to_string(i);
        return "Kategorie " + std::string(6 - digits.size(), '0') + digits;
    };
    for (int i = 0; i < kCategories; ++i) rows.push_back(Row("CATEGORYGRUPE", label(i), std::to_string(i)));
    rows.push_back(Row("ROOMCATEGORY", "Burg", "0", "273"));
    Start(ColouredDesign(), std::move(rows), kCategories, 1);
    Element* strip = panel->CategoryContentMultiApp;
    ASSERT_GT(strip->ChildCount(), 0);
    EXPECT_LE(strip->ChildCount(), 40);
    const auto buttons = Buttons();
    EXPECT_EQ(buttons[0]->CategoryRoomsID, "0");
    EXPECT_EQ(buttons[0]->RoomCategoryText->fontSize, 62);  // the selected first category
    EXPECT_EQ(buttons[1]->RoomCategoryText->fontSize, 54);
    EXPECT_EQ(CardTitles(), std::vector<std::string>{"Burg"});
    // Every button as wide as its label plus the padding, one after the other with the gap.
    const float pitch = buttons[1]->element().rt.anchoredPosition.x - buttons[0]->element().rt.anchoredPosition.x;
    EXPECT_NEAR(strip->rect().width, float(kCategories) * pitch, float(kCategories) * pitch * 1e-4f);
    // Scrolled to category 60,000: its button is there with its place and name.
    const float at = buttons[0]->element().rt.anchoredPosition.x + 60000 * pitch;
    strip->rt.anchoredPosition.x = -at;
    panel->Update();
    ASSERT_GT(strip->ChildCount(), 0);
    EXPECT_LE(strip->ChildCount(), 40);
    const int firstShown = std::stoi(strip->GetChild(0)->name());
    EXPECT_LE(firstShown, 60000);
    EXPECT_GT(firstShown + strip->ChildCount(), 60001);
    Element* shown = strip->GetChild(60000 - firstShown);
    EXPECT_EQ(shown->GetComponent<RoomCategoryButton>()->RoomCategoryText->text, label(60000));
    EXPECT_NEAR(shown->rt.anchoredPosition.x, at, at * 1e-4f);
    shown->GetComponent<RoomCategoryButton>()->RoomCategoryBttn->onClick.Invoke();
    EXPECT_EQ(shown->GetComponent<RoomCategoryButton>()->RoomCategoryText->fontSize, 62);
    strip->rt.anchoredPosition.x = 0;
    panel->Update();
    EXPECT_EQ(strip->GetChild(0)->name(), "0");
    EXPECT_EQ(Buttons()[0]->RoomCategoryText->fontSize, 54);  // no longer the selected one
}

} // namespace
} // namespace zeko
