#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "common/tests/temp_folder.h"
#include "engine/element.h"
#include "engine/http.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/services.h"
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

// Serves "file://" addresses from the disk ("404 Not Found" for a missing file) and the first-init
// answer it is given; nothing else.
class FileOnlyHttp final : public HttpClient {
public:
    // While this is empty, Post fails for every address, the first-init one included.
    std::string firstInit;
    // The transfer is finished before it is returned. Get and Fail do the same, which is why Pump
    // and WaitForActivity can be empty and InFlight can answer 0.
    HttpTransferPtr Post(const std::string& url, const FormFields&) override {
        if (firstInit.empty() || url.find("FirstInitMultiRoomsCOUNT") == std::string::npos) return Fail(url);
        auto transfer = std::make_shared<HttpTransfer>(url);
        transfer->Finish({false, 200, "", firstInit, 0});
        return transfer;
    }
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
    // Status 0 with an error text stands for a server that was not reached, unlike the 404 of Get,
    // where an answer came back.
    static HttpTransferPtr Fail(const std::string& url) {
        auto transfer = std::make_shared<HttpTransfer>(url);
        transfer->Finish({true, 0, "Could not connect to server", "", 0});
        return transfer;
    }
};

// A group table row: description, room, picture, kind, title, user and category in their columns.
StringRow Row(std::string kind, std::string title, std::string category, std::string room = "",
              std::string picture = "", std::string description = "") {
    // Columns 2, 4, 5 and 8 stay empty, and the user is the same "480" in every row. Callers give
    // kind, title and category first, as the other columns matter in few tests.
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
    // Appended here so that the tests list real rows alone. A test that passes no rows therefore
    // still hands over a table with one empty row, not an empty table.
    rows.emplace_back();
    return std::make_shared<const StringTable>(std::move(rows));
}

// The active and inactive colours differ, so a test can tell a selected button from the others.
// The download text colour is left empty, which shows as an empty second field in the design file.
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

// Adding 0.5 rounds to the nearest step. Without it a channel stored as 122 / 255 could come back
// as 121.99 and print as 79 instead of 7A. Alpha is left out.
std::string Hex(Color c) {
    char text[10];
    std::snprintf(text, sizeof text, "%02X%02X%02X", int(c.r * 255 + 0.5f), int(c.g * 255 + 0.5f), int(c.b * 255 + 0.5f));
    return text;
}

// The headless measurer, except for labels named by their width ("W150" is 150 units wide).
class LabelWidths final : public TextMeasurer {
public:
    explicit LabelWidths(TextMeasurer& rest) : m_rest(rest) {}
    Vec2 Measure(std::string_view text, const TextStyle& style, float wrapWidth) override {
        // The second character must be a digit, so an ordinary word with a capital W still goes to
        // the headless measurer. "W150" gives 150 by the font size, whatever that size and the
        // wrap width are.
        if (text.size() > 1 && text[0] == 'W' && std::isdigit(static_cast<unsigned char>(text[1])))
            return {std::stof(std::string(text.substr(1))), style.fontSize};
        return m_rest.Measure(text, style, wrapWidth);
    }

private:
    // Held by reference: the wrapped measurer has to outlive this one, which the order of the
    // fixture's members takes care of.
    TextMeasurer& m_rest;
};

// Records the addresses handed to the platform's opener.
class RecordingUrls final : public UrlOpener {
public:
    bool Open(std::string_view address) override {
        opened.emplace_back(address);
        return true;
    }
    std::vector<std::string> opened;
};

// The result points to widths and urls and does not own them, so both must live as long as the
// scene built from it.
Services WithWidths(testscene::HeadlessServices& services, LabelWidths& widths, UrlOpener& urls) {
    Services s = services.Get(&urls);
    s.text = &widths;
    return s;
}

class GroupScreen : public ::testing::Test {
protected:
    GroupScreen() {
        // Some tests provoke errors on purpose. The destructor turns the console log on again, so
        // the setting does not leak into other tests of the same program.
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
        panel->DesignAppClientUrlTXT = data.path() + "/Grupe/27/DeviceImages/";
        panel->DesignAppClientUrl = "file://" + panel->DesignAppClientUrlTXT;
    }
    ~GroupScreen() override { SetConsoleLog(true); }

    // The counts are passed apart from the rows and are not derived from them, so a test can
    // choose the path the panel takes. The sync controller must hold all four values before the
    // panel's call, which reads them from there.
    void Start(DesignMultiApp design, std::vector<StringRow> rows, int categories, int rooms) {
        sync->ControlDesignMultiApp = std::move(design);
        sync->ContentControlMultiAll = Table(std::move(rows));
        sync->MultiAppRoomsCatrgorysCount = categories;
        sync->MultiAppRoomsCount = rooms;
        panel->DesignAndContentnMultiApp();
    }

    // Gives the buttons that exist at this moment, in child order. In a long strip these are just
    // the ones near the view, so an index here is not the index of a category.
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
    // A child without the card component shows up as "(no card)", so a wrong list fails with a
    // readable difference instead of a crash.
    std::vector<std::string> CardTitles() const {
        std::vector<std::string> out;
        for (auto* card : Cards()) out.push_back(card ? card->RoomThumbnailTitle->text : "(no card)");
        return out;
    }
    // Looks at the canvas component's switch and not at the element's active state. The name must
    // exist in the scene, as the result of Find is not checked.
    bool CanvasDrawn(std::string_view name) { return scene.Find(name)->GetComponent<Canvas>()->enabled; }

    testing::TempFolder data;
    // Pictures decode to the size their file names, named after where they came from.
    testscene::HeadlessServices services;
    LabelWidths widths{services.text};
    RecordingUrls urls;
    FileOnlyHttp http;
    // Built after the folder, services, measurer, opener and HTTP client and destroyed before
    // them, because members are torn down in reverse order. Moving it up would leave it with
    // references to objects that are not there yet.
    Scene scene{WithWidths(services, widths, urls)};
    // Plain pointers to components added to the scene's "Systems" element; the fixture does not
    // delete them.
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

// The line is colour, text colour, centre flag, centre picture, bottom flag and bottom picture,
// each closed by a semicolon. Empty fields keep their semicolon, so a reader can count on the
// positions.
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

// A flag counts as on just for "1": "yes" is written as 0, and a flag that is off drops its
// picture name too. A flag that is on keeps its 1 even when the name is blank, as in
// FlagOnWithoutPicture.
INSTANTIATE_TEST_SUITE_P(
    Cases, DownloadPanelDesignLineCases,
    ::testing::Values(
        LineCase{"Nothing", "", "", "", "", "", "", ";;0;;0;;"},
        LineCase{"Everything", "1", "mitte.jpg", "1", "fuss.png", "7A2E2A", "FFFFFF", "7A2E2A;FFFFFF;1;mitte.jpg;1;fuss.png;"},
        LineCase{"CentreOffBottomOn", "0", "mitte.jpg", "1", "fuss.png", "7A2E2A", "FFFFFF", "7A2E2A;FFFFFF;0;;1;fuss.png;"},
        LineCase{"FlagOnWithoutPicture", "1", " ", "yes", "fuss.png", "", "FFFFFF", ";FFFFFF;1;;0;;"},
        LineCase{"BlankColoursTrimmed", "1", " mitte.jpg ", "0", "", "  ", " 000000 ", ";000000;1;mitte.jpg;0;;"}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty table with zero counts is enough to get the screen uncovered. The file holds the line
// of the cases above and a closing line break.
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

// Centre picture off, bottom picture on: the file keeps its six fields, and the download panel
// shows only the bottom picture.
TEST_F(GroupScreen, TheDesignFileHoldsBothPictureFlags) {
    DesignMultiApp d = ColouredDesign();
    d.GDStratSitePhotoCenterFlag = "0";
    d.GDStratSitePhotoCenter = "mitte.png";
    d.GDStratSitePhotoBottomFlag = "1";
    d.GDStratSitePhotoBottom = "fuss.png";
    Start(d, {}, 0, 0);
    EXPECT_EQ(testing::FileBytes(data / "Grupe/27/DeviceImages/DownloadPanelDesign.txt"), "7A2E2A;;0;;1;fuss.png;\n");
    // No picture is put on the disk in this test, so the two elements follow the flags and do not
    // depend on a loaded picture.
    EXPECT_FALSE(sync->IntroCenterImage->element().activeSelf());
    EXPECT_TRUE(sync->IntroFooterImage->element().activeSelf());
}

TEST_F(GroupScreen, StopsWhenTheDesignFileCannotBeWritten) {
    // A file where the folder should be: nothing can be written below it.
    testing::PutFile(data / "Grupe/27/DeviceImages", "in the way");
    Start(ColouredDesign(), {Row("CATEGORYGRUPE", "Museen", "m")}, 1, 0);
    EXPECT_FALSE(panel->MultiAppScreenShown());
    EXPECT_FALSE(sync->ReadyTargetsMultiApp);
    // The table holds one category, which would have given one button. An empty strip shows that
    // the panel stopped before it built any list.
    EXPECT_EQ(panel->CategoryContentMultiApp->ChildCount(), 0);
}

TEST_F(GroupScreen, ListsTheCategoriesInOrderAndTheRoomsOfTheFirst) {
    // The headless services read the picture's size from the file's text: 300 by 200, hence the
    // aspect ratio of 1.5 expected below.
    testing::PutFile(data / "Grupe/27/Rooms/1.jpg", "300 200");
    // The rows are mixed on purpose. Rooms are matched to a category by their last column, not by
    // standing below it: Burg comes before its category "o", and Tuchfabrik still belongs to "m".
    // Archiv has no category and must not appear.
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
    // The 230 per button are 190 of padding and a gap of 40, so the strip is 392 + 662 = 1054
    // wide.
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
    // The scroll content is as high as the three areas stacked in it: top news, category strip and
    // room list.
    EXPECT_NEAR(panel->ContentMultiApp->rect().height,
                panel->TopNewsMultiApp->rect().height + panel->CategorySliderViewportMultiApp->rect().height + 1219.4f, 0.01f);
}

TEST_F(GroupScreen, ACategoryTapListsItsRoomsAndSelectsIt) {
    Start(ColouredDesign(),
          {Row("CATEGORYGRUPE", "Museen", "m"), Row("ROOMCATEGORY", "Kunsthalle", "m", "271"),
           Row("CATEGORYGRUPE", "Orte", "o"), Row("ROOMCATEGORY", "Burg", "o", "273"), Row("ROOMCATEGORY", "Kornhaus", "o", "274")},
          2, 3);
    // The tap goes through the button's own event, so the listener the panel attached is tested
    // along with the selection.
    Buttons()[1]->RoomCategoryBttn->onClick.Invoke();

    EXPECT_EQ(CardTitles(), (std::vector<std::string>{"Burg", "Kornhaus"}));
    // Read again after the tap, so the checks hold whether the panel recoloured the old buttons or
    // made new ones. The selected label has size 62, the others 54.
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

// The cases differ in the counts as much as in the rows. No category and two rooms give the flat
// list, which takes the SOLOROOMS rows and skips TOPNEWS. With a single room the category path is
// taken, finds no category and stays empty.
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
    // The same sum as for two cards, with 100,000 in place of 2: 3,500,000 + 35,720,035 + 400 =
    // 39,220,435. The height must cover every room although few cards exist, or the scroll area
    // would end too early.
    EXPECT_FLOAT_EQ(list->rect().height, kRooms * 35.0f + (kRooms * 357.2f + 35) + 400);
    ASSERT_GT(list->ChildCount(), 0);
    // The bound is loose on purpose: it has to tell a handful of cards from a hundred thousand,
    // not to fix their exact number.
    EXPECT_LE(list->ChildCount(), 20);
    EXPECT_EQ(CardTitles().front(), "Raum 0");

    // Scrolls by moving the content, runs one Update by hand and returns the list places of the
    // cards. A card's element is named after its place, so "50000" is the card of room 50,000
    // whichever child it is.
    const auto shownAt = [&](float scrolled) {
        panel->ContentMultiApp->rt.anchoredPosition.y = scrolled;
        panel->Update();
        std::vector<int> places;
        for (int i = 0; i < list->ChildCount(); ++i) places.push_back(std::stoi(list->GetChild(i)->name()));
        return places;
    };
    // Room 50,000 in view: its card is there, and only a few around it.
    const float top = -list->rt.offsetMax().y;  // the list's top in the content
    // One card and its gap are 357.2 + 35 = 392.2 high, after 35 at the top. Room 50,000 therefore
    // starts 19,610,035 below the top of the list.
    const auto middle = shownAt(top + 35 + 50000 * 392.2f);
    ASSERT_FALSE(middle.empty());
    EXPECT_LE(middle.size(), 20u);
    EXPECT_LE(middle.front(), 50000);
    EXPECT_GE(middle.back(), 50003);
    // The places must follow one another without a hole. The next two checks rely on it when they
    // turn room 50,000 into the child index 50000 - middle.front().
    for (std::size_t i = 1; i < middle.size(); ++i) EXPECT_EQ(middle[i], middle[i - 1] + 1);
    EXPECT_EQ(list->GetChild(50000 - middle.front())->GetComponent<RoomThumbnailButton>()->RoomThumbnailTitle->text, "Raum 50000");
    EXPECT_FLOAT_EQ(list->GetChild(50000 - middle.front())->rt.anchoredPosition.y, -(35 + 50000 * 392.2f));
    // A small scroll moves the window by a card or two; back at the top the first room shows again.
    const auto nudged = shownAt(top + 35 + 50002 * 392.2f);
    // Scrolling by exactly two cards has to move the front of the window by exactly two.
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
        // Fills the number up to six digits, so 42 becomes "Kategorie 000042". With labels of
        // different lengths the pitch between buttons would vary, and the place of category 60,000
        // could not be found by one multiplication.
        std::string digits = std::to_string(i);
        return "Kategorie " + std::string(6 - digits.size(), '0') + digits;
    };
    for (int i = 0; i < kCategories; ++i) rows.push_back(Row("CATEGORYGRUPE", label(i), std::to_string(i)));
    // A room of category "0", the one selected at the start. Its card shows that the list below
    // works beside a very long strip.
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
    // The 16 characters of a label measure 432, so the pitch is 432 + 190 + 40 = 662 and the strip
    // about 66.2 million wide. A float moves in steps of 4 there, which is why the tolerance is
    // relative.
    EXPECT_NEAR(strip->rect().width, float(kCategories) * pitch, float(kCategories) * pitch * 1e-4f);
    // Scrolled to category 60,000: its button is there with its place and name.
    const float at = buttons[0]->element().rt.anchoredPosition.x + 60000 * pitch;
    // The strip moves left to bring a later button into view, hence the minus sign.
    strip->rt.anchoredPosition.x = -at;
    panel->Update();
    ASSERT_GT(strip->ChildCount(), 0);
    EXPECT_LE(strip->ChildCount(), 40);
    const int firstShown = std::stoi(strip->GetChild(0)->name());
    EXPECT_LE(firstShown, 60000);
    // The last button's place is firstShown plus the count minus 1, so this asks for at least
    // button 60,001 as well, the one after the button looked for.
    EXPECT_GT(firstShown + strip->ChildCount(), 60001);
    Element* shown = strip->GetChild(60000 - firstShown);
    EXPECT_EQ(shown->GetComponent<RoomCategoryButton>()->RoomCategoryText->text, label(60000));
    EXPECT_NEAR(shown->rt.anchoredPosition.x, at, at * 1e-4f);
    // A button made while scrolling must carry the listener for its own category. The label
    // growing to 62 shows that the tap selected it.
    shown->GetComponent<RoomCategoryButton>()->RoomCategoryBttn->onClick.Invoke();
    EXPECT_EQ(shown->GetComponent<RoomCategoryButton>()->RoomCategoryText->fontSize, 62);
    strip->rt.anchoredPosition.x = 0;
    // Update fills the strip again for the start position. Both the first button's name and its
    // label size are checked, as the button now stands for a category that has lost the selection.
    panel->Update();
    EXPECT_EQ(strip->GetChild(0)->name(), "0");
    EXPECT_EQ(Buttons()[0]->RoomCategoryText->fontSize, 54);  // no longer the selected one
}

// Three categories with labels 100, 150 and 200 wide: buttons 190 wider than their labels, one
// after the other 40 apart, in a strip of 1140.
TEST_F(GroupScreen, StripButtonsTakeTheirSizesFromTheLabelWidths) {
    Start(ColouredDesign(), {Row("CATEGORYGRUPE", "W100", "a"), Row("CATEGORYGRUPE", "W150", "b"), Row("CATEGORYGRUPE", "W200", "c")}, 3, 0);
    const auto buttons = Buttons();
    ASSERT_EQ(buttons.size(), 3u);
    // Each width is the label plus 190, and each place is the one before plus that button's width
    // and 40: 115 + 290 + 40 = 445, then 445 + 340 + 40 = 825.
    const float widths[3] = {290, 340, 390}, xs[3] = {115, 445, 825};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(buttons[i]->element().rt.sizeDelta.x, widths[i]) << i;
        EXPECT_FLOAT_EQ(buttons[i]->element().rt.sizeDelta.y, 119) << i;
        EXPECT_FLOAT_EQ(buttons[i]->element().rt.anchoredPosition.x, xs[i]) << i;
        EXPECT_FLOAT_EQ(buttons[i]->element().rt.anchoredPosition.y, -94) << i;
    }
    // The strip's width counts one gap per button, the last included: 290 + 340 + 390 + 3 × 40 =
    // 1140.
    EXPECT_FLOAT_EQ(panel->CategoryContentMultiApp->rt.sizeDelta.x, 1140);
    EXPECT_FLOAT_EQ(panel->CategoryContentMultiApp->rt.sizeDelta.y, 188);
}

// The first-init counts lay the screen out before the group design comes: the areas the answer
// leaves out are hidden and take no room.
struct LayoutCase {
    const char* name;
    // Three counts parted by '{': top news, categories and rooms. "2{1{2" is two top news, one
    // category and two rooms.
    const char* answer;
    std::vector<StringRow> rows;
    bool topNews, strip;
    float stripY, roomsY;
};

class FirstInitLayouts : public GroupScreen, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(FirstInitLayouts, PlaceTheRoomListBelowWhatIsShown) {
    const LayoutCase& c = GetParam();
    http.firstInit = c.answer;
    // Just the panel is handed over; the other three partners are null, as this test needs nothing
    // from them.
    sync->Connect({nullptr, panel, nullptr, nullptr});
    sync->GoToServerFirstInit();
    // The first init runs over several frames. Five of them let its answer arrive and be applied
    // before the check below, which ends the test if the group screen was not chosen.
    for (int i = 0; i < 5; ++i) scene.Frame(1.0f / 60);
    ASSERT_TRUE(sync->MultiApp);
    const auto counts = sync->Get_CountsOfMultiApp();
    // The counts come from what the sync controller read out of the answer, not from the case, so
    // the reading of the answer is tested too.
    Start(ColouredDesign(), c.rows, counts[1], counts[2]);
    EXPECT_EQ(panel->TopNewsMultiApp->activeSelf(), c.topNews);
    EXPECT_EQ(panel->CategorySliderViewportMultiApp->activeSelf(), c.strip);
    // A hidden strip has no meaningful place, so the 0 in SoloRoomsOnly is not compared.
    if (c.strip) EXPECT_FLOAT_EQ(panel->CategorySliderViewportMultiApp->rt.anchoredPosition.y, c.stripY);
    EXPECT_FLOAT_EQ(panel->CategoriesPanelMultiApp->rt.anchoredPosition.y, c.roomsY);
    EXPECT_EQ(CardTitles(), (std::vector<std::string>{"Archiv", "Park"}));
    // The scroll content ends just below the last room: no empty band above or below the list.
    const float rooms = panel->CategoriesPanelMultiApp->rect().height;
    // Two rooms make a list of 1219.4. Below top news and strip the list starts at -1298, so the
    // content must be 1298 + 1219.4 = 2517.4 high.
    EXPECT_NEAR(panel->ContentMultiApp->rect().height, -c.roomsY + rooms, 0.01f);
}

// The places follow from two heights, 1110 for the top news and 188 for the strip. Without top
// news the rooms start at -188; with both areas they start at -1110 - 188 = -1298.
INSTANTIATE_TEST_SUITE_P(
    Cases, FirstInitLayouts,
    ::testing::Values(
        LayoutCase{"SoloRoomsOnly", "0{0{2", {Row("SOLOROOMS", "Archiv", "", "275"), Row("SOLOROOMS", "Park", "", "276")}, false, false, 0, 0},
        LayoutCase{"CategoriesWithoutTopNews", "0{1{2",
                   {Row("CATEGORYGRUPE", "Orte", "o"), Row("ROOMCATEGORY", "Archiv", "o", "275"), Row("ROOMCATEGORY", "Park", "o", "276")},
                   false, true, 0, -188},
        LayoutCase{"TopNewsAndCategories", "2{1{2",
                   {Row("CATEGORYGRUPE", "Orte", "o"), Row("ROOMCATEGORY", "Archiv", "o", "275"), Row("ROOMCATEGORY", "Park", "o", "276")},
                   true, true, -1110, -1298},
        // The strip stays shown (empty) under the top news, as the counts leave the layout alone.
        LayoutCase{"TopNewsAndSoloRooms", "3{0{2", {Row("SOLOROOMS", "Archiv", "", "275"), Row("SOLOROOMS", "Park", "", "276")},
                   true, true, -1110, -1298}),
    [](const auto& info) { return std::string(info.param.name); });

DesignMultiApp MenuDesign(const std::array<const char*, 6>& flags) {
    DesignMultiApp d = ColouredDesign();
    d.GDHamburgerMenu = "1";
    d.GDAppMenuColorActiv = "D9C6A5";
    d.GDAppMenuColorActivText = "2B2B2B";
    // The design keeps a separate field for each of the six items. These arrays of pointers line
    // the fields up with the items' order, so entry i of flags, labels and names belongs to
    // panel->menu.items[i].
    std::string* flagFields[6] = {&d.GDHamburgerMenuHilfe01, &d.GDHamburgerMenuAppTeilen02, &d.GDHamburgerMenuAppBewerten03,
                                  &d.GDHamburgerMenuKontakt04, &d.GDHamburgerMenuImpressum05, &d.GDHamburgerMenuDatenschutz06};
    std::string* labels[6] = {&d.GDHamburgerMenuHilfe01Label, &d.GDHamburgerMenuAppTeilen02Label, &d.GDHamburgerMenuAppBewerten03Label,
                              &d.GDHamburgerMenuKontakt04Label, &d.GDHamburgerMenuImpressum05Label, &d.GDHamburgerMenuDatenschutz06Label};
    const char* names[6] = {"Hilfe", "Teilen", "Bewerten", "Kontakt", "Impressum", "Datenschutz"};
    for (int i = 0; i < 6; ++i) {
        *flagFields[i] = flags[i];
        *labels[i] = names[i];
    }
    // The addresses for the rating and the contact item, which the menu test expects to see at the
    // opener unchanged.
    d.GDHamburgerMenuAppBewerten03Google = "https://play.example/zeko";
    d.GDHamburgerMenuKontaktWEB04Label = "mailto:info@example.org";
    return d;
}

struct MenuCase {
    const char* name;
    std::array<const char*, 6> flags;
    // The 1 can serve as the mark for hidden because every shown item has a negative place.
    std::array<float, 6> y;  // the item's vertical place; 1 for a hidden item
    float height;
};

class MenuLayouts : public GroupScreen, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(MenuLayouts, StackTheItemsShownAndSizeTheMenu) {
    const MenuCase& c = GetParam();
    Start(MenuDesign(c.flags), {}, 0, 0);
    for (int i = 0; i < 6; ++i) {
        const MultiAppMenuItem& item = panel->menu.items[i];
        // Item by item, a place of 1 must go with an inactive element. Place and colour are
        // compared for shown items alone.
        EXPECT_EQ(item.item->activeSelf(), c.y[i] != 1) << i;
        if (c.y[i] != 1) EXPECT_FLOAT_EQ(item.item->rt.anchoredPosition.y, c.y[i]) << i;
        if (c.y[i] != 1) EXPECT_EQ(Hex(item.item->GetComponent<Image>()->color), "D9C6A5") << i;
    }
    EXPECT_FLOAT_EQ(panel->menu.HamburgerButtonPanelMultiApp->rt.sizeDelta.x, -787.4f);
    EXPECT_FLOAT_EQ(panel->menu.HamburgerButtonPanelMultiApp->rt.sizeDelta.y, c.height);
}

// The first shown item sits at -3 and each further one 197 lower, with no hole for hidden ones:
// contact and imprint land at -3 and -200. The height is 3 + 197 per shown item, so six give 1185,
// two give 397 and none gives 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuLayouts,
    ::testing::Values(MenuCase{"EveryItem", {"1", "1", "1", "1", "1", "1"}, {-3, -200, -397, -594, -791, -988}, 1185},
                      MenuCase{"ContactAndImprint", {"0", "0", "0", "1", "1", "0"}, {1, 1, 1, -3, -200, 1}, 397},
                      MenuCase{"None", {"0", "0", "0", "0", "0", "0"}, {1, 1, 1, 1, 1, 1}, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GroupScreen, MenuItemsTakeTheirLabelsAndThePanelsTheirTexts) {
    // The text starts with the UTF-8 byte order mark, which must not reach the panel. The second
    // file exists but is empty, a case of its own beside a missing file.
    testing::PutFile(data / "Grupe/27/DeviceImages/ImpressumTextarea.dat", "\xEF\xBB\xBFMuseumsverbund Wendelstadt e. V.");
    testing::PutFile(data / "Grupe/27/DeviceImages/DatenschutzTextarea.dat", "");
    Start(MenuDesign({"1", "1", "1", "1", "1", "1"}), {}, 0, 0);
    EXPECT_EQ(panel->menu.items[3].label->text, "Kontakt");
    EXPECT_EQ(Hex(panel->menu.items[3].label->color), "2B2B2B");
    EXPECT_EQ(panel->ImprintTitleMultiApp->text, "Impressum");
    EXPECT_EQ(panel->menu.ImprintPanelTextMultiApp->text, "Museumsverbund Wendelstadt e. V.");
    // An empty text leaves the template's.
    EXPECT_EQ(panel->menu.DataProtectionPanelTextMultiApp->text, "");
    EXPECT_EQ(panel->DataProtectionTitleMultiApp->text, "Datenschutz");
}

// ColouredDesign leaves GDHamburgerMenu empty, so an absent switch counts as off.
TEST_F(GroupScreen, WithoutTheMenuSwitchTheMenuButtonIsHidden) {
    Start(ColouredDesign(), {}, 0, 0);
    EXPECT_FALSE(panel->HamburgerButtonMultiApp->activeSelf());
}

// Open, an item, and the panel hidden half a second after the menu closed; the rating opens its
// address and closes the menu, the contact opens its address and leaves the menu open.
TEST_F(GroupScreen, MenuOpensClosesAndItsItemsDoWhatTheySay) {
    Start(MenuDesign({"1", "1", "1", "1", "1", "1"}), {}, 0, 0);
    Element* menu = panel->menu.HamburgerButtonPanelMultiApp;
    // Runs the scene in steps of a sixtieth of a second, so tasks and timers advance as they would
    // on screen, without real waiting.
    const auto frames = [&](float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60) scene.Frame(1.0f / 60);
    };
    panel->ChangeStateHamburgerButtonMultiApp();
    EXPECT_TRUE(panel->HamburgerPanelFlagMultiApp);
    EXPECT_TRUE(menu->activeSelf());
    EXPECT_TRUE(menu->GetComponent<Animator>()->GetBool("open"));
    EXPECT_TRUE(panel->ImageHamburgerActiveMultiApp->element().activeSelf());
    EXPECT_FALSE(panel->ImageHamburgerMultiApp->element().activeSelf());
    EXPECT_EQ(Hex(panel->HamburgerButtonMultiApp->GetComponent<Image>()->color), "D9C6A5");

    panel->OpenKontaktMultiApp();
    EXPECT_EQ(urls.opened, std::vector<std::string>{"mailto:info@example.org"});
    EXPECT_TRUE(panel->HamburgerPanelFlagMultiApp);

    panel->OpenImprintMultiApp();
    EXPECT_FALSE(panel->HamburgerPanelFlagMultiApp);
    EXPECT_TRUE(panel->menu.ImprintPanelMultiApp->activeSelf());
    EXPECT_FALSE(panel->menu.DataProtectionMultiApp->activeSelf());
    EXPECT_EQ(Hex(panel->HamburgerButtonMultiApp->GetComponent<Image>()->color), "7A2E2A");
    // Closing flips the flag and the button's colour at once, while the menu element stays active
    // for another half second. The 0.6 seconds run next are just past that delay.
    EXPECT_TRUE(menu->activeSelf());
    frames(0.6f);
    EXPECT_FALSE(menu->activeSelf());
    panel->CloseImprintMultiApp();
    EXPECT_FALSE(panel->menu.ImprintPanelMultiApp->activeSelf());

    // The menu was closed by the imprint, so it is opened again to show that the rating closes it.
    panel->ChangeStateHamburgerButtonMultiApp();
    panel->OpenAppRateMultiApp();
    EXPECT_EQ(urls.opened.back(), "https://play.example/zeko");
    EXPECT_FALSE(panel->HamburgerPanelFlagMultiApp);
    frames(0.6f);
    EXPECT_FALSE(menu->activeSelf());

    // The recommendation names the store address of the room design, a frame after the tap.
    sync->ControlDesignApp.HamburgerMenuAppTeilen02Google = "https://play.example/zeko-guide";
    panel->ClickShareMultiApp();
    // The text is put together in a later frame, so it must still be empty right after the tap.
    // The few frames run next give it time to appear.
    EXPECT_TRUE(panel->textShareMultiApp.empty());
    frames(0.05f);
    EXPECT_EQ(panel->textShareMultiApp,
              "Ich habe eine spannende App gefunden.\n\nDu kannst die App hier downloaden:\nhttps://play.example/zeko-guide");
}

struct NavigationCase {
    const char* name;
    std::array<const char*, 3> flags;
    bool bar;
    const char* background;
    Vec2 group;
    // As in MenuCase, 1 marks a hidden tab; it cannot be mistaken for a place, since shown tabs
    // sit at 0, ±210 or ±420.
    std::array<float, 3> x;  // the tab's place; 1 for a hidden tab
};

class NavigationBars : public GroupScreen, public ::testing::WithParamInterface<NavigationCase> {};

TEST_P(NavigationBars, ShowTheTabsTheFlagsSwitchOn) {
    const NavigationCase& c = GetParam();
    DesignMultiApp d;
    d.GDBottomNaviIconNeu = c.flags[0];
    d.GDBottomNaviIconSearch = c.flags[1];
    d.GDBottomNaviIconTermine = c.flags[2];
    d.GDBottomNavigationLabelSearch = "Suchen";
    Start(d, {}, 0, 0);
    Element* bar = panel->menu.Multiapp_Navigationbar;
    EXPECT_EQ(bar->activeSelf(), c.bar);
    EXPECT_EQ(bar->GetComponent<Image>()->sprite->name, c.background);
    EXPECT_FLOAT_EQ(panel->menu.Multiapp_Navigationbar_LayoutGroup->rt.sizeDelta.x, c.group.x);
    EXPECT_FLOAT_EQ(panel->menu.Multiapp_Navigationbar_LayoutGroup->rt.sizeDelta.y, c.group.y);
    // In the order of the case's flags: news, search, dates. The tabs are bound as buttons, so
    // their elements are taken for the checks.
    Element* tabs[3] = {&panel->ui.NavigationNewsNotificationButton->element(), &panel->ui.NavigationSearchTextButton->element(),
                        &panel->ui.Multiapp_NavigationbarButton_Termine->element()};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tabs[i]->activeSelf(), c.x[i] != 1) << i;
        if (c.x[i] != 1) EXPECT_FLOAT_EQ(tabs[i]->rt.anchoredPosition.x, c.x[i]) << i;
    }
    EXPECT_EQ(panel->ui.SearchText->text, "Suchen");
}

// One tab stands at 0, two at ±210 and three at -420, 0 and 420, so neighbours are 420 apart in
// each layout. The background and the size of the group change with the number of tabs, except
// when none is on: then the bar is hidden and keeps the look for three.
INSTANTIATE_TEST_SUITE_P(
    Cases, NavigationBars,
    ::testing::Values(NavigationCase{"NewsAndDates", {"1", "0", "1"}, true, "NavBarContentTwo", {450, 400}, {-210, 1, 210}},
                      NavigationCase{"SearchOnly", {"0", "1", "0"}, true, "NavBarContentOne", {200, 400}, {1, 0, 1}},
                      NavigationCase{"AllThree", {"1", "1", "1"}, true, "NavBarContentThree", {1260, 260}, {-420, 0, 420}},
                      NavigationCase{"None", {"0", "0", "0"}, false, "NavBarContentThree", {1260, 260}, {1, 1, 1}},
                      // Not a number: the bar stays as laid out, and only a "0" hides a tab.
                      NavigationCase{"NotANumber", {"1", "ja", "1"}, true, "NavBarContentThree", {1260, 260}, {-420, 0, 420}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GroupScreen, TheTermineTabTogglesAndTheOtherTabsMakeItInactive) {
    Start(DesignMultiApp{}, {}, 0, 0);
    Image* icon = panel->ui.CalendarImg;
    panel->OpenTestTerminePanel();
    EXPECT_TRUE(panel->TestTermineTemp);
    EXPECT_EQ(icon->sprite->name, "CalendarActive");
    panel->OpenTestTerminePanel();
    EXPECT_FALSE(panel->TestTermineTemp);
    EXPECT_EQ(icon->sprite->name, "CalendarInactive");
    // Opened once more so that the search tab has an active Termine tab to switch off. The last
    // lines go the other way: opening Termine must close the search panel.
    panel->OpenTestTerminePanel();
    panel->OpenSearchPanel();
    EXPECT_FALSE(panel->TestTermineTemp);
    EXPECT_EQ(icon->sprite->name, "CalendarInactive");
    EXPECT_TRUE(panel->ui.SearchPanel->activeSelf());
    panel->OpenTestTerminePanel();
    EXPECT_FALSE(panel->ui.SearchPanel->activeSelf());
    EXPECT_TRUE(panel->TestTermineTemp);
}

// Room ids name the room's folder: one that would lead out of the store leaves the screen as it is.
TEST_F(GroupScreen, ARoomIdThatLeavesTheStoreEntersNothing) {
    Start(ColouredDesign(), {Row("SOLOROOMS", "Archiv", "", "275"), Row("SOLOROOMS", "Park", "", "276")}, 0, 2);
    // Known ids to compare with: a refused room must leave both untouched, not merely end up with
    // some other pair.
    sync->ARUserID = "376";
    sync->ARroomID = "122";
    // The four pairs cover a room id that climbs out of its folder, a user id that does so, an
    // empty room id and a user id with a separator in it. "480" and "275" are ordinary ids, so in
    // each pair the other part is what gets it refused.
    for (const auto& [user, room] : {std::pair{"480", "../../.."}, std::pair{"..", "275"}, std::pair{"480", ""}, std::pair{"a/b", "275"}}) {
        panel->OpenRoom(user, room);
        EXPECT_EQ(sync->ARroomID, "122") << room;
        EXPECT_EQ(sync->ARUserID, "376") << user;
        EXPECT_TRUE(panel->MultiAppScreenShown()) << user << " " << room;
        // The wait canvas staying hidden shows that entering the room was not even begun.
        EXPECT_FALSE(panel->WaitCanvas->activeSelf());
    }
}

} // namespace
} // namespace zeko
