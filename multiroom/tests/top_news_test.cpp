// The group screen's top-news pager on the app's own scene, 1080 pixels wide: its pages and dots
// from the group table, their pictures, rows it cannot show, the swipes and the glide, and a tap
// that enters a page's room at its target.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/tests/temp_folder.h"
#include "engine/clock.h"
#include "engine/element.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/texture.h"
#include "engine/ui_controls.h"
#include "engine/ui_graphics.h"
#include "engine/ui_layout.h"
#include "multiroom/page_swiper_multi_app.h"
#include "multiroom/panel_multi_app.h"
#include "screens/modal_window.h"
#include "sync/prepare_target_features.h"
#include "testing/test_scene.h"

namespace zeko {
namespace {

// Drives the pager the way a user would, frame by frame on a simulated clock. The fixture loads
// the scene, attaches the pager and the components it calls, and collects log lines. Each test
// then passes its rows to Ready, which publishes them as the group table and runs the frame that
// builds the pages. After that, tests queue pointer events, run frames and compare the pager's
// position, page number, dots and log with expected values. Ready has to come before any drag or
// tap, because the pages and the resting position x0 come from it.
constexpr float kWidth = 1080;

// A "TOPNEWS" row: target, room, picture (relative to the group folder), text and account.
StringRow News(const std::string& target, const std::string& room, const std::string& picture, const std::string& text,
               const std::string& user = "480") {
    // Fields not set here stay empty. The rejection tests rely on this layout: index 0, 1 and 9
    // are the three values a row must name to get a page.
    StringRow row(11);
    row[0] = target;
    row[1] = room;
    row[3] = picture;
    row[6] = "TOPNEWS";
    row[7] = text;
    row[9] = user;
    return row;
}

// A row of another kind with room, account and title filled in, so index 6 is what sets it apart
// from news. Mixing these in shows that pages follow the count of news rows, not table positions.
StringRow Other(const std::string& kind, const std::string& title) {
    StringRow row(11);
    row[1] = "271";
    row[6] = kind;
    row[7] = title;
    row[9] = "480";
    row[10] = "museen";
    return row;
}

class TopNews : public ::testing::Test {
protected:
    TopNews() {
        SetConsoleLog(false);
        // Errors and all other levels go to separate vectors, so a test can assert not just that
        // something was logged but how severely. The callback holds `this`, which is why the
        // destructor has to unregister it.
        m_sink = AddLogSink([this](LogLevel level, std::string_view line) {
            (level == LogLevel::Error ? errors : lines).emplace_back(line);
        });
        testscene::SetScreen(scene, int(kWidth), 1920);
        auto loaded = testscene::LoadScene(scene, testscene::SceneSource::AppScene);
        EXPECT_TRUE(loaded.ok()) << loaded.error();
        SyncSettings settings;
        settings.dataFolder = data.path();
        Element* systems = scene.Find("Systems");
        sync = systems->AddComponent<PrepareTargetFeatures>(settings);
        // Only the pager and what it calls run here, not the sync controller's own chain.
        sync->enabled = false;
        EXPECT_TRUE(sync->Bind(scene.root()).ok());
        // Relative to the data folder and has to match the folder PutPicture writes to, or no page
        // would find its picture.
        sync->urlsaveAndroidMultiRooms = "/Grupe/27/";
        modal = systems->AddComponent<ModalWindow>();
        modal->Connect(sync);
        panel = systems->AddComponent<PanelMultiApp>();
        EXPECT_TRUE(panel->Bind(scene.root()).ok());
        panel->Connect(sync);
        panel->objMW = modal;
        news = scene.Find("TopNewsHolderMultiApp")->AddComponent<PageSwiperMultiApp>();
        auto bound = news->Bind(scene.root());
        EXPECT_TRUE(bound.ok()) << bound.error();
        news->ObjMW = modal;
        news->ObjPMA = panel;
        news->objPTF = sync;
        // Runs one frame before a test has published its table, so the build happens in the frame
        // that Ready runs.
        Frames(1);
    }
    ~TopNews() override {
        // Done in the destructor body, while the members still exist. The two log vectors are
        // destroyed before the scene, so a line logged during scene teardown would otherwise be
        // written into a dead vector.
        RemoveLogSink(m_sink);
        SetConsoleLog(true);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Frame(SimulatedClock::kStep);
    }
    // Counts 60 frames to the second and rounds to the nearest whole frame: 0.6 gives 36 frames,
    // 0.25 gives 15.
    void RunSeconds(float seconds) { Frames(int(seconds * 60 + 0.5f)); }
    // The group table (with its empty last slot) is ready and the screen uncovered, as the group
    // design step leaves them; the pager builds in the next frame.
    void Ready(std::vector<StringRow> rows) {
        // The rows are taken by value because this empty last row is added to them. It must not
        // count as a faulty news row: the test for rejected rows expects exactly four complaints,
        // none for this one.
        rows.emplace_back();
        sync->ContentControlMultiAll = std::make_shared<const StringTable>(std::move(rows));
        sync->ReadyTargetsMultiApp = true;
        scene.Find("CanvasDownloadPanel")->SetActive(false);
        Frames(1);
        // A failed ASSERT leaves this helper but not the calling test, which would go on with x0
        // still 0.
        ASSERT_TRUE(news->startReady);
        // Read after the build frame, as the resting place of page 1 that later positions are
        // measured from.
        x0 = X();
    }
    // Three pages in three rooms, between a category and a room row.
    void ThreeNews() {
        // Pages 2 and 3 get no file on purpose, so they fall back to the placeholder. Rooms and
        // accounts differ between pages, so a tap that used another page's row would show in the
        // log.
        PutPicture("News/news-1.jpg", "960 540");
        Ready({Other("CATEGORYGRUPE", "Museen"), News("KH02", "271", "News/news-1.jpg", "Neue Ausstellung"),
               Other("ROOMCATEGORY", "Kunsthalle"), News("TF01", "272", "News/news-2.jpg", "Dampfmaschine", "481"),
               News("BH03", "273", "News/news-3.jpg", "Burgfest")});
    }
    // The content is a text such as "960 540", which the picture test sees as width and height:
    // "1200 800" there yields an aspect ratio of 1.5.
    void PutPicture(const std::string& relative, const std::string& bytes) { testing::PutFile(data / ("Grupe/27/" + relative), bytes); }

    // Finds a page's part by name plus page number counted from 1, such as "TopFormDesc2". A
    // missing part is recorded as a failure, and the empty static element gives the function
    // something to return a reference to.
    Element& Page(int n, const std::string& part) {
        Element* page = news->element().Find(part + std::to_string(n));
        EXPECT_TRUE(page) << part << n;
        static Element none("none");
        return page ? *page : none;
    }
    // Dots are counted from 1 here like pages, while the pager's own list starts at 0.
    Element& Dot(int n) { return *news->_Dot[n - 1]; }
    float X() const { return news->element().position().x; }

    // A sideways drag over the shown page's picture, `dx` pixels (negative: to the left).
    void Drag(float dx, bool release = true) {
        // The start point is taken from the current page, which has to be on screen and at rest.
        // It is kept in m_at so that EndDrag can release where the last move ended.
        m_at = Page(news->currentPage, "ImageButtonTopForm").ScreenRect().Center();
        scene.input().pointerQueue.push_back({PointerAction::Down, 0, m_at, true});
        Frames(1);
        // Ten moves with a frame after each, so the pager sees a gradual drag. The 10 log lines
        // expected in the finger-following test come from this count.
        for (int i = 0; i < 10; ++i) {
            m_at.x += dx / 10;
            scene.input().pointerQueue.push_back({PointerAction::Move, 0, m_at, false});
            Frames(1);
        }
        if (release) EndDrag();
    }
    void EndDrag() {
        scene.input().pointerQueue.push_back({PointerAction::Up, 0, m_at, false});
        Frames(1);
    }
    // A positive share drags to the left, towards the next page: 0.3 moves the finger by -324
    // pixels. The 0.6 seconds afterwards outlast the half-second glide, so callers see the pager
    // at rest.
    void Swipe(float share) {
        Drag(-share * kWidth);
        RunSeconds(0.6f);
    }
    void Tap(int n) {
        const Vec2 at = Page(n, "ImageButtonTopForm").ScreenRect().Center();
        // Press and release are queued at the same point for a single frame, with no move between
        // them, so this cannot turn into a drag.
        scene.input().pointerQueue.push_back({PointerAction::Down, 0, at, false});
        scene.input().pointerQueue.push_back({PointerAction::Up, 0, at, false});
        Frames(1);
    }
    // Counts the lines that contain the text, not its occurrences, so a line holding it twice adds
    // 1.
    int Logged(const std::string& part, const std::vector<std::string>& in) const {
        int n = 0;
        for (const auto& l : in) n += l.find(part) != std::string::npos;
        return n;
    }

    testing::TempFolder data;
    testscene::HeadlessServices services;
    Scene scene{services.Get()};
    PrepareTargetFeatures* sync = nullptr;
    ModalWindow* modal = nullptr;
    PanelMultiApp* panel = nullptr;
    PageSwiperMultiApp* news = nullptr;
    std::vector<std::string> lines;
    std::vector<std::string> errors;
    float x0 = 0;

private:
    int m_sink = 0;
    Vec2 m_at{};
};

// One table size with the page count and dot places it should give. `rows` counts news rows only;
// the test adds the other kinds itself.
struct BuildCase {
    const char* name;
    int rows;
    int pages;
    std::vector<float> dots;  // empty: the scene's places
};

class TopNewsBuild : public TopNews, public ::testing::WithParamInterface<BuildCase> {};

TEST_P(TopNewsBuild, MakesOnePagePerRowAndLaysOutItsDots) {
    const BuildCase& c = GetParam();
    std::vector<StringRow> rows = {Other("CATEGORYGRUPE", "Museen")};
    for (int n = 1; n <= c.rows; ++n) {
        rows.push_back(News("T" + std::to_string(n), "271", "", "Nachricht " + std::to_string(n)));
        rows.push_back(Other("ROOMCATEGORY", "Raum " + std::to_string(n)));
    }
    Ready(rows);
    EXPECT_EQ(news->totalPages, c.pages);
    EXPECT_EQ(news->intRuntimeCarusel, c.pages);
    for (int n = 1; n <= 10; ++n) {
        EXPECT_EQ(news->_IMGDESC[n - 1]->activeSelf(), n <= c.pages) << "page " << n;
        // A single page shows no dot at all, so dot 1 is also expected to be hidden when there is
        // just one page.
        EXPECT_EQ(Dot(n).activeSelf(), n <= c.pages && c.pages > 1) << "dot " << n;
        if (n <= c.pages) EXPECT_EQ(Page(n, "TopFormDesc").GetComponent<Text>()->text, "Nachricht " + std::to_string(n));
        // The comparison is exact, so the places in the cases must be the very floats the pager
        // sets, not rounded ones.
        if (n <= int(c.dots.size())) EXPECT_EQ(Dot(n).rt.anchoredPosition, (Vec2{c.dots[n - 1], -10.7f})) << "dot " << n;
    }
    EXPECT_EQ(Dot(1).GetComponent<Image>()->sprite, news->selectedPageDot);
    // Rows beyond the tenth have no page to go to; one line counts them.
    EXPECT_EQ(Logged(std::to_string(c.rows - c.pages) + " top news after the tenth show no page", errors), c.rows > c.pages);
}

// Dots sit 46 apart, except for the 45.9 between the first two of three. Ten dots start at -4.5 *
// 46 = -207. The names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Counts, TopNewsBuild,
    ::testing::Values(BuildCase{"One", 1, 1, {}}, BuildCase{"Three", 3, 3, {-45.9f, 0, 46}},
                      BuildCase{"Eight", 8, 8, {-160.8f, -114.8f, -68.8f, -22.8f, 23.2f, 69.2f, 115.2f, 161.2f}},
                      BuildCase{"Twelve", 12, 10, {-207, -161, -115, -69, -23, 23, 69, 115, 161, 207}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TopNews, APageShowsItsPictureOrThePlaceholder) {
    PutPicture("News/gut.jpg", "1200 800");
    PutPicture("News/kaputt.jpg", "corrupt");
    // Lies where "../../outside.jpg" leads from the group folder. As the file exists and is a good
    // picture, the placeholder on page 3 proves that the path was refused, not that nothing was
    // found.
    testing::PutFile(data / "outside.jpg", "1200 800");
    Ready({News("A", "271", "News/gut.jpg", "Gut"), News("B", "271", "News/fehlt.jpg", "Fehlt"),
           News("C", "271", "../../outside.jpg", "Draussen"), News("D", "271", "News/kaputt.jpg", "Kaputt"),
           News("E", "271", "", "Ohne Bild")});
    EXPECT_EQ(news->totalPages, 5);
    Element& first = Page(1, "ImageButtonTopForm");
    EXPECT_EQ(first.GetComponent<Image>()->sprite->name, "file://" + data.path() + "/Grupe/27/News/gut.jpg");
    EXPECT_FLOAT_EQ(first.GetComponent<AspectRatioFitter>()->aspectRatio, 1.5f);
    // Checked first because the loop reads its rect, and because two null sprites would compare as
    // equal.
    ASSERT_TRUE(modal->imgFavoriteNotExists);
    for (int n = 2; n <= 5; ++n) {
        Element& page = Page(n, "ImageButtonTopForm");
        EXPECT_EQ(page.GetComponent<Image>()->sprite, modal->imgFavoriteNotExists) << "page " << n;
        const Rect r = modal->imgFavoriteNotExists->rect;
        EXPECT_FLOAT_EQ(page.GetComponent<AspectRatioFitter>()->aspectRatio, r.width / r.height) << "page " << n;
    }
    // Each cause is reported in its own way: the path outside the folder and the corrupt file as
    // errors, the missing file as an ordinary line. The row with no picture name must not add to
    // these counts.
    EXPECT_EQ(Logged("refused", errors), 1);
    EXPECT_EQ(Logged("kaputt.jpg", errors), 1);
    EXPECT_EQ(Logged("top-news picture missing", lines), 1);
}

TEST_F(TopNews, RowsThatNameNoTargetOrRoomShowNoPage) {
    StringRow shortRow = News("S", "271", "", "Kurz");
    // Cuts off index 9, the account, so the row is rejected for its length before its fields
    // matter.
    shortRow.resize(9);
    Ready({shortRow, News("", "271", "", "Ohne Ziel"), News("X", " ", "", "Ohne Raum"), News("Y", "271", "", "Ohne Konto", ""),
           News("KH02", "271", "", "Gut")});
    // The good row comes last in the table yet becomes page 1, so rejected rows leave no gap. The
    // row numbers in the log are table positions counted from 0, and a room of one blank counts as
    // none.
    EXPECT_EQ(news->totalPages, 1);
    EXPECT_EQ(Page(1, "TopFormDesc").GetComponent<Text>()->text, "Gut");
    EXPECT_FALSE(news->_IMGDESC[1]->activeSelf());
    EXPECT_EQ(Logged("shows no page", errors), 4);
    EXPECT_EQ(Logged("row 0 shows no page: it has 9 fields, not 10", errors), 1);
    EXPECT_EQ(Logged("row 1 shows no page: it names no target", errors), 1);
    EXPECT_EQ(Logged("row 2 shows no page: it names no room", errors), 1);
    EXPECT_EQ(Logged("row 3 shows no page: it names no account", errors), 1);
}

TEST_F(TopNews, SwipesMoveByTheScreenShareOfEachPageBothWaysAndStopAtBothEnds) {
    ThreeNews();
    struct Step {
        float share;  // of the screen width, positive: to the left
        int page;
        float move;   // pixels since the step before
        bool middle;
        const char* log;
    };
    float expected = x0;
    // The two distances differ: 0.59 * 1080 = 637.2 between pages 1 and 2, and 0.72919 * 1080 =
    // 787.5252 between 2 and 3. The third and last steps swipe past an end and must not move. The
    // moves add up to 0, so the pager finishes at x0.
    for (const Step& s : {Step{0.3f, 2, -637.2f, true, "1: false"}, Step{0.3f, 3, -787.5252f, true, "4: true"},
                          Step{0.3f, 3, 0, true, nullptr}, Step{-0.3f, 2, 787.5252f, true, "3: "},
                          Step{-0.3f, 1, 637.2f, false, "2: "}, Step{-0.3f, 1, 0, false, nullptr}}) {
        // An index, not an iterator, because the vector may reallocate while the swipe logs.
        const std::size_t before = lines.size();
        Swipe(s.share);
        expected += s.move;
        EXPECT_EQ(news->currentPage, s.page);
        EXPECT_EQ(news->_tomiddle, s.middle) << "page " << s.page;
        EXPECT_NEAR(X(), expected, 1e-2) << "page " << s.page;
        EXPECT_NEAR(news->panelLocation.x, expected, 1e-2);
        for (int n = 1; n <= 3; ++n)
            EXPECT_EQ(Dot(n).GetComponent<Image>()->sprite, n == s.page ? news->selectedPageDot : news->unselectedPageDot)
                << "page " << s.page << ", dot " << n;
        const std::vector<std::string> released(lines.begin() + long(before), lines.end());
        EXPECT_EQ(Logged("OnEndDrag panelLocation", released), 1);
        // Matches whole lines, unlike Logged, so "3: " must be the full text of the line.
        if (s.log) EXPECT_EQ(std::count(released.begin(), released.end(), s.log), 1) << s.log;
    }
}

TEST_F(TopNews, ASwipeShorterThanAFifthOfTheWidthGlidesBack) {
    ThreeNews();
    // The limit is 0.2 * 1080 = 216 pixels. A share of 0.19 drags 205.2 and returns to x0, while
    // 0.21 below drags 226.8 and turns the page.
    for (float share : {0.15f, -0.15f, 0.19f}) {
        Swipe(share);
        EXPECT_EQ(news->currentPage, 1) << share;
        EXPECT_FLOAT_EQ(X(), x0) << share;
    }
    Swipe(0.21f);
    EXPECT_EQ(news->currentPage, 2);
}

TEST_F(TopNews, OnePageNeverTurns) {
    Ready({News("KH02", "271", "", "Allein")});
    // Half the width is far beyond the turning limit, so it is the lack of a second page that
    // holds the pager in place.
    for (float share : {0.5f, -0.5f}) {
        Swipe(share);
        EXPECT_EQ(news->currentPage, 1);
        EXPECT_FLOAT_EQ(X(), x0);
    }
}

TEST_F(TopNews, FollowsTheFingerSidewaysAndGlidesInHalfASecond) {
    ThreeNews();
    // The screen scrolled since the pager came to rest: it moves and glides at PosRef's new height.
    const float before = news->PosRef->position().y;
    Element* content = scene.Find("ContentMultiApp");
    content->rt.SetOffsetMin({0, -3000});  // a long room list below
    content->rt.anchoredPosition.y += 200;
    Frames(1);
    const float restingY = news->PosRef->position().y;
    // The 200 layout units appear as 150 pixels on this screen. Asserted, since the height checks
    // below would prove nothing if the content had not moved.
    ASSERT_NEAR(restingY, before + 200 * 0.75f, 1e-2);
    Drag(-300, false);
    EXPECT_FLOAT_EQ(X(), x0 - 300);
    EXPECT_FLOAT_EQ(news->element().position().y, restingY);
    // Every one of the ten moves logs the same x0: panelLocation keeps the resting place during a
    // drag while the element itself follows the finger.
    EXPECT_EQ(Logged("panelLocation.x: " + std::to_string(x0), lines), 10);
    EndDrag();
    // The release frame places it once already; it eases in and out and arrives exactly.
    const float target = x0 - 637.2f;
    EXPECT_LT(X(), x0 - 300);
    RunSeconds(0.25f);
    // Halfway between x0 - 300 and x0 - 637.2 is x0 - 468.6. The release frame has already
    // advanced the glide, so the pager is slightly past the middle, hence the wide tolerance.
    EXPECT_NEAR(X(), x0 - 300 + (target - (x0 - 300)) * 0.5f, 25);
    RunSeconds(0.3f);
    // Exact on purpose: the glide has to end on panelLocation itself, not close to it, or small
    // errors would carry into the next swipe.
    EXPECT_EQ(X(), news->panelLocation.x);
    EXPECT_NEAR(X(), target, 1e-3);
    EXPECT_FLOAT_EQ(news->element().position().y, restingY);
    EXPECT_FLOAT_EQ(news->panelLocation.y, restingY);
}

TEST_F(TopNews, ATappedPageEntersItsRoomAtItsTarget) {
    ThreeNews();
    Tap(1);
    EXPECT_EQ(modal->TopNewsTargetId, "KH02");
    EXPECT_EQ(Logged("PMAcallOnTargetFound KH02 in room 271 of account 480", lines), 1);
}

// The second news has no picture: it shows the placeholder and still opens its target.
TEST_F(TopNews, APageWithoutPictureStillEntersItsRoomAtItsTarget) {
    ThreeNews();
    // Brings page 2 on screen and lets the glide finish, so that the tap lands on its picture.
    Swipe(0.3f);
    EXPECT_EQ(Page(2, "ImageButtonTopForm").GetComponent<Image>()->sprite, modal->imgFavoriteNotExists);
    Tap(2);
    EXPECT_EQ(modal->TopNewsTargetId, "TF01");
    EXPECT_EQ(Logged("PMAcallOnTargetFound TF01 in room 272 of account 481", lines), 1);
}

} // namespace
} // namespace zeko
