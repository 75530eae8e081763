// Search, result lists, notifications and the bell of the group screen, on the app's own scene
// against a loopback server with canned answers and the real HTTP client.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "calendar/calendar_assembly.h"
#include "calendar/calender_button.h"
#include "calendar/date_search_picker.h"
#include "calendar/date_text.h"
#include "common/tests/temp_folder.h"
#include "engine/element.h"
#include "engine/headless_services.h"
#include "engine/log.h"
#include "engine/pointer.h"
#include "engine/scene.h"
#include "engine/scenefile/scene_loader.h"
#include "engine/ui_controls.h"
#include "engine/ui_graphics.h"
#include "engine/ui_scroll.h"
#include "multiroom/panel_multi_app.h"
#include "multiroom/result_rows.h"
#include "multiroom/search_answer.h"
#include "platform/dates/icu_date_culture.h"
#include "platform/http/curl_http_client.h"
#include "sync/prepare_target_features.h"
#include "testing/test_scene.h"

namespace zeko {
namespace {

using namespace std::chrono_literals;

// Answers POST /?module=users&class=<class> with a canned status and body and records every form.
class LoopbackServer {
public:
    // The handler is registered first, then the port is bound, then the thread listens. The
    // constructor returns only once the server is running, so a fixture can post to it at once.
    LoopbackServer() {
        m_server.Post("/", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(m_mutex);
            std::vector<std::pair<std::string, std::string>> form;
            // The body in the order it was sent (the parsed parameters are sorted).
            std::size_t at = 0;
            // Splits on '&'. After the last pair `at` becomes size + 1, which ends the loop, and
            // an empty body records an empty form.
            while (at < req.body.size()) {
                std::size_t end = req.body.find('&', at);
                if (end == std::string::npos) end = req.body.size();
                const std::string pair = req.body.substr(at, end - at);
                // A pair without '=' keeps its whole text as the name, because substr(0, npos)
                // takes everything, and gets an empty value. The `true` given to decode_url turns
                // '+' into a space.
                const std::size_t eq = pair.find('=');
                form.emplace_back(httplib::detail::decode_url(pair.substr(0, eq), true),
                                  eq == std::string::npos ? "" : httplib::detail::decode_url(pair.substr(eq + 1), true));
                at = end + 1;
            }
            // The form is stored before the answer is looked up, so a request to a class without a
            // canned answer is still recorded, although it gets a 404.
            m_forms[req.get_param_value("class")].push_back(form);
            auto it = m_answers.find(req.get_param_value("class"));
            if (it == m_answers.end()) {
                res.status = 404;
                return;
            }
            res.status = it->second.first;
            res.set_content(it->second.second, "text/plain; charset=utf-8");
        });
        // Binding happens on the constructing thread, so the port the system picks is known before
        // the listening thread starts.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running()) std::this_thread::sleep_for(1ms);
    }
    // stop() makes listen_after_bind return. Without it join() would wait forever, and a thread
    // left joinable would terminate the program when destroyed.
    ~LoopbackServer() {
        m_server.stop();
        m_thread.join();
    }
    // The answer stays in force for every later request to the class until another call replaces
    // it, so set it before the request is started.
    void Answer(const std::string& cls, std::string body, int status = 200) {
        std::lock_guard lock(m_mutex);
        m_answers[cls] = {status, std::move(body)};
    }
    // The forms posted to a class, each as the server decoded it.
    std::vector<std::vector<std::pair<std::string, std::string>>> Forms(const std::string& cls) {
        // Returns a copy taken under the lock, so a test can inspect it while the server goes on
        // recording. A class that was never posted to gives an empty list.
        std::lock_guard lock(m_mutex);
        return m_forms[cls];
    }
    int port() const { return m_port; }

private:
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    // Guards m_answers and m_forms, which the test thread and the server's handler both use.
    std::mutex m_mutex;
    std::map<std::string, std::pair<int, std::string>> m_answers;
    std::map<std::string, std::vector<std::vector<std::pair<std::string, std::string>>>> m_forms;
};

// The text, date and notification searches all post to this class. Their forms land in one list on
// the server and differ in the field goVelmorARKeyFlagSearch.
constexpr const char* kSearch = "vantoARMultiRoomsSearch01";
constexpr const char* kCount = "vantoARCountNotification";

// One hit record of the 13 columns.
std::string Hit(const std::string& target, const std::string& kind, const std::string& room = "271",
                const std::string& date = "2026-03-05 18:30:00") {
    // '{' separates the columns and '}' ends the record. Counted from 0, the room id is column 5,
    // the account 480 is column 6, columns 7 to 10 are empty, the kind is column 11 and the date
    // column 12.
    return target + "{" + target + "{Titel " + target + "{Raum " + room + "{RoomFiles/" + room + "/thumbs/" + target + ".jpg{" + room +
           "{480{{{{{" + kind + "{" + date + "}";
}

// Hits(2) gives the records T0 and T1 and then the "|||" that closes the first part of the answer.
// Hits(0) gives just "|||", an answer without hits.
std::string Hits(int n) {
    std::string body;
    for (int i = 0; i < n; ++i) body += Hit("T" + std::to_string(i), "Search_Target");
    return body + "|||";
}

// The group table: rooms 271 and 274 of account 480.
SharedStringTable GroupTable() {
    // Column 1 holds the room id, column 7 its title and column 9 the account. A hit naming any
    // other room, such as 999, finds no row here.
    StringTable rows;
    for (const char* room : {"271", "274"}) {
        StringRow row(11);
        row[1] = room;
        row[6] = "SOLOROOMS";
        row[7] = std::string("Raum ") + room;
        row[9] = "480";
        rows.push_back(row);
    }
    // The table ends with a row that has no columns, so code walking it meets a row shorter than
    // the 11 columns of the others.
    rows.emplace_back();
    return std::make_shared<const StringTable>(std::move(rows));
}

// Builds the group screen once per test: the scene is loaded, the sync component and the panel are
// added to "Systems" and bound to the scene, then joined to each other, and last comes the date
// picker. Tests set a canned answer, act on the panel, let the requests settle and then check
// elements, forms or log lines.
class GroupSearch : public ::testing::Test {
protected:
    GroupSearch() {
        SetConsoleLog(false);
        // The sink copies each log line into `lines`, which Count searches. It holds `this`, so
        // the destructor has to remove it before the fixture's members go.
        m_sink = AddLogSink([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
        auto loaded = testscene::LoadScene(scene, testscene::SceneSource::AppScene);
        EXPECT_TRUE(loaded.ok()) << loaded.error();
        SyncSettings settings;
        settings.http = &http;
        settings.dataFolder = data.path();
        settings.scheme = "http://";
        settings.host = "127.0.0.1:" + std::to_string(server.port());
        settings.group = "27";
        Element* systems = scene.Find("Systems");
        sync = systems->AddComponent<PrepareTargetFeatures>(settings);
        // Only what the group screen starts runs here, not the sync controller's own chain.
        sync->enabled = false;
        EXPECT_TRUE(sync->Bind(scene.root()).ok());
        // The addresses are set by hand because the controller's own chain is switched off. They
        // differ in the class alone, which is what the server picks its answer by.
        sync->urlGetfromServerContentControlSearchNotification = Address(kSearch);
        sync->urlGetfromServerCountNotifiction = Address(kCount);
        // The bell tests read and write TimeStampNotificationCount.txt in this folder, so the path
        // must stay "group/" under the temporary folder.
        sync->urlTargetPathRootInfoMultiRoom = data.path() + "/group/";
        sync->ARGrupeID = "27";
        panel = systems->AddComponent<PanelMultiApp>();
        EXPECT_TRUE(panel->Bind(scene.root()).ok());
        // The link goes both ways: the panel gets the sync component here, and the sync component
        // gets the panel on the next line.
        panel->Connect(sync);
        sync->Connect({nullptr, panel, nullptr, nullptr});
        panel->ContentControlsMultiAppPanel = GroupTable();
        // Today is pinned to 5 March 2026, so the picker opens on the same month grid whenever the
        // tests run. The cell names tapped in the date search depend on it.
        auto culture = platform::IcuDateCulture::Create({.namesLocale = "de-DE", .shortDateLocale = "de-DE",
                                                         .today = [] { return Date{std::chrono::year(2026), std::chrono::month(3), std::chrono::day(5)}; }});
        EXPECT_TRUE(culture.ok());
        // The fixture keeps ownership of the culture; the picker is handed a plain pointer to it.
        dates = std::move(culture.value());
        auto picker = AssembleDateSearchPicker(scene, dates.get(), sync);
        EXPECT_TRUE(picker.ok()) << picker.error();
        panel->objDSP = *picker;
        Frames(1);
    }
    ~GroupSearch() override {
        RemoveLogSink(m_sink);
        SetConsoleLog(true);
    }

    std::string Address(const char* cls) const {
        return "http://127.0.0.1:" + std::to_string(server.port()) + "/?module=users&class=" + cls;
    }
    // Pumps the client before each scene frame, so the scene frame follows the client's work. The
    // step is a fixed 1/60 second, whatever real time has passed.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            http.Pump();
            scene.Frame(1.0f / 60);
        }
    }
    // Frames until the condition holds; transfers take real time, so the bound is real time too.
    bool Until(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + 10s;
        // The condition is checked before anything runs, so one that already holds costs no frame.
        // After ten seconds the result is false, and the caller has to assert on it.
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            http.WaitForActivity(5ms);
            Frames(1);
        }
        return true;
    }
    // Call this after the request has started; with nothing in flight it runs just the two closing
    // frames. A failed ASSERT leaves this helper only, and the calling test goes on.
    void SettleRequests() {
        ASSERT_TRUE(Until([this] { return http.InFlight() == 0; }));
        Frames(2);
    }

    // List 0 holds the notifications, list 1 the text search and list 2 the date search.
    Element* List(int p) { return panel->ResultLists[p].rectPanelContent; }
    std::vector<std::string> Names(int p) {
        std::vector<std::string> out;
        for (int i = 0; i < List(p)->ChildCount(); ++i) out.push_back(List(p)->GetChild(i)->name());
        return out;
    }
    // Counts lines, not occurrences: a line holding the part twice adds one. `lines` grows through
    // the whole test unless it is cleared, so later counts include earlier ones.
    int Count(const std::string& part) const {
        int n = 0;
        for (const auto& l : lines) n += l.find(part) != std::string::npos;
        return n;
    }
    void SearchText(const std::string& text, std::string answer, int status = 200) {
        server.Answer(kSearch, std::move(answer), status);
        // OpenSearchPanel works as a toggle, and a second call would close the panel. The flag
        // check lets one test search several times.
        if (!panel->ResultLists[1].OpenPanelFLag) panel->OpenSearchPanel();
        panel->ui.SearchInputField->SetText(text);
        panel->goSearchTextToServerAndCreateList();
        SettleRequests();
    }

    testing::TempFolder data;
    // Members are destroyed in reverse order, so the scene goes before the HTTP client, the server
    // and the folder that its components were set up with.
    LoopbackServer server;
    CurlHttpClient http;
    HeadlessTextMeasurer text;
    HeadlessSpriteLibrary sprites;
    // The scene gets pointers to the text measurer and the sprite library, so both must be
    // declared above it.
    Scene scene{Services{&text, &sprites, nullptr, nullptr}};
    std::unique_ptr<DateCulture> dates;
    // Both pointers refer to components on the scene's "Systems" element; the fixture does not own
    // them.
    PrepareTargetFeatures* sync = nullptr;
    PanelMultiApp* panel = nullptr;
    std::vector<std::string> lines;

private:
    int m_sink = 0;
};

// --- The answer and the date, as pure functions.

struct AnswerCase {
    // Also becomes the suffix of the generated test's name, so it must be unique and made of
    // letters, digits or underscores.
    const char* name;
    std::string body;
    int hits;
    // Counts pieces that hold text but too few columns. Empty pieces between two '}' count neither
    // here nor as hits.
    int refused;
};

class SearchAnswerCases : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(SearchAnswerCases, GivesOneHitPerCompleteRecord) {
    SetConsoleLog(false);
    const SearchAnswer a = ParseSearchAnswer(GetParam().body);
    SetConsoleLog(true);
    EXPECT_EQ(int(a.rows.size()), GetParam().hits);
    EXPECT_EQ(a.refused, GetParam().refused);
    // Every accepted row has at least the full number of columns, so code using a hit can index
    // any of them without checking the size again.
    for (const StringRow& row : a.rows) EXPECT_GE(row.size(), hit::kFieldCount);
}

// The two numbers are hits and refused pieces. "TooFewFields" ends in a record of 7 columns
// instead of 13, so it gives 1 and 1. "CutOffLastRecord" also stops in column 7, without its '}',
// and is refused in the same way. Text behind the first "|||" is ignored: record B there is
// neither a hit nor refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, SearchAnswerCases,
    ::testing::Values(AnswerCase{"Empty", "", 0, 0}, AnswerCase{"EmptyFirstPart", "|||", 0, 0},
                      AnswerCase{"TwoRecords", Hit("A", "Search_Text") + Hit("B", "Search_Room") + "|||", 2, 0},
                      AnswerCase{"DoubledBraceSkipsTheEmptyPiece", Hit("A", "Search_Text") + "}" + Hit("B", "Search_Text") + "|||", 2, 0},
                      AnswerCase{"OnlyTheFirstPartCounts", Hit("A", "Search_Text") + "|||" + Hit("B", "Search_Text"), 1, 0},
                      AnswerCase{"TooFewFields", Hit("A", "Search_Text") + "A{A{Titel{Raum{p{271{480}|||", 1, 1},
                      AnswerCase{"CutOffLastRecord", Hit("A", "Search_Text") + "B{B{Titel{Raum{p{271{4", 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HitDate, ShowsDayMonthYearAndTheTime) {
    // The seconds are checked but not shown. The next case proves that 'T' may stand between date
    // and time and that the seconds may be missing.
    EXPECT_EQ(FormatHitDate("2026-03-05 18:30:00"), "05.03.2026, (18:30)");
    EXPECT_EQ(FormatHitDate("2026-12-31T07:05"), "31.12.2026, (07:05)");
    // Refused are an empty text, the German order, a day that does not exist, hour 24, trailing
    // characters and parts without their leading zero. The result is then nullopt, not a partly
    // filled text.
    for (const char* bad : {"", "05.03.2026", "2026-02-30 10:00:00", "2026-03-05 24:00:00", "2026-03-05 18:30:00x", "2026-3-5 18:30"})
        EXPECT_EQ(FormatHitDate(bad), std::nullopt) << bad;
}

// --- The lists.

TEST_F(GroupSearch, TwelveHitsMakeTwelveElementsWithoutRecycling) {
    SearchText("Titel", Hits(12));
    EXPECT_EQ(List(1)->ChildCount(), 12);
    // Each element is 323 high, so 12 of them make 12 * 323 = 3876. The last one, index 11, starts
    // at -323 * 11 = -3553.
    EXPECT_FLOAT_EQ(List(1)->rt.sizeDelta.y, 3876);
    // Twelve elements are the size of the window. With no result left outside it, recycling stays
    // off.
    EXPECT_FALSE(panel->ResultLists[1].Update_Panel);
    EXPECT_EQ(panel->ResultLists[1].intTopPosition, 0);
    EXPECT_EQ(panel->ResultLists[1].intBootomPosition, 12);
    EXPECT_EQ(List(1)->GetChild(11)->localPosition().y, -323 * 11);
    EXPECT_EQ(List(1)->GetChild(11)->localPosition().x, -620);
}

TEST_F(GroupSearch, ThirteenHitsRecycleAtTheBottomAndBackAtTheTop) {
    SearchText("Titel", Hits(13));
    WindowedListSlot& s = panel->ResultLists[1];
    ASSERT_EQ(List(1)->ChildCount(), 12);
    EXPECT_FLOAT_EQ(List(1)->rt.sizeDelta.y, 3876);
    EXPECT_TRUE(s.Update_Panel);
    // With recycling on, this is the index of the last result shown, 11. In the test with exactly
    // twelve hits it ends at 12 instead.
    EXPECT_EQ(s.intBootomPosition, 11);

    // Scrolled to the end: the scrollbar reports the bottom, result 0 goes and result 12 comes.
    List(1)->rt.anchoredPosition.y = 5000;
    ASSERT_TRUE(Until([&] { return Names(1).back() == "12 Content"; }));
    EXPECT_EQ(Names(1).front(), "1 Content");
    EXPECT_EQ(List(1)->ChildCount(), 12);
    // The content grows by one element per result taken in at the bottom, 13 * 323 = 4199,
    // although only 12 elements exist. The way back takes the same 323 off again.
    EXPECT_FLOAT_EQ(List(1)->rt.sizeDelta.y, 4199);
    // The index just above the first element shown: 0 while "1 Content" is first, and -1 once
    // result 0 is back.
    EXPECT_EQ(s.intTopPosition, 0);
    EXPECT_EQ(s.intBootomPosition, 12);
    EXPECT_TRUE(s.TopDestroy);

    // Pulled past the top: result 0 comes back first and result 12 goes.
    List(1)->rt.anchoredPosition.y = -40;
    Frames(1);
    EXPECT_EQ(Names(1).front(), "0 Content");
    EXPECT_EQ(Names(1).back(), "11 Content");
    EXPECT_EQ(List(1)->ChildCount(), 12);
    EXPECT_FLOAT_EQ(List(1)->rt.sizeDelta.y, 3876);
    EXPECT_EQ(s.intTopPosition, -1);
    EXPECT_EQ(s.intBootomPosition, 11);
    EXPECT_FALSE(s.TopDestroy);
}

TEST_F(GroupSearch, RecyclingWaitsWhileThePanelIsClosed) {
    SearchText("Titel", Hits(20));
    panel->CloseSearchPanel();
    List(1)->rt.anchoredPosition.y = 5000;
    // Puts the scrollbar handle at the lower end by hand. Eight of the 20 results are still
    // outside the window, so an open panel would have something to bring in.
    panel->ResultLists[1].HandleScroll->rt.anchorMin = {0, 0};
    panel->ResultLists[1].HandleScroll->rt.anchorMax = {1, 0.5f};
    Frames(3);
    EXPECT_EQ(Names(1).front(), "0 Content");
}

struct KindCase {
    const char* kind;
    const char* label;
    const char* symbol;
    const char* opened;  // the log line a tap writes; empty for no tap
};

class HitKinds : public GroupSearch, public ::testing::WithParamInterface<KindCase> {};

TEST_P(HitKinds, ShowTheirSymbolAndLabelAndOpenAsTheirKindSays) {
    const KindCase& c = GetParam();
    // Room 274 is the second row of the group table, so the expected "OpenRoom 480 274" shows that
    // the room is looked up by the hit and not taken from the first row.
    SearchText("x", Hit("K1", c.kind, "274") + "|||");
    ASSERT_EQ(List(1)->ChildCount(), 1);
    auto* e = List(1)->GetChild(0)->GetComponent<NewsNotificationContentPrefab>();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->NewsNotificationContentTitle->text, "Titel K1");
    EXPECT_EQ(e->NewsNotificationRoomTitle->text, "Raum 274");
    EXPECT_EQ(e->NewsNotificationContentDate->text, "05.03.2026, (18:30)");
    EXPECT_EQ(e->NewsContentMediumText->text, c.label);
    // An empty symbol skips the picture check, as for the unknown kind, whose label must be empty
    // too.
    if (*c.symbol) {
        ASSERT_NE(e->NewsContentSymbolImage->sprite, nullptr);
        EXPECT_EQ(e->NewsContentSymbolImage->sprite, sprites.Get(c.symbol));
    }
    // Drops what loading and searching logged, so the counts below see the tap alone.
    lines.clear();
    e->NewsNotificationContentBttn->onClick.Invoke();
    if (*c.opened)
        EXPECT_EQ(Count(c.opened), 1) << c.kind;
    else
        EXPECT_EQ(Count("OpenRoom"), 0) << c.kind;
}

// Content kinds open their target K1, while a category or a route opens the room it lies in. An
// unknown kind still gets its element, but a tap on it opens nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, HitKinds,
    ::testing::Values(KindCase{"Search_Picture", "Bilder", "FeatureGallery", "PMAcallOnTargetFound K1"},
                      KindCase{"Search_Video", "Video", "FeatureVideo", "PMAcallOnTargetFound K1"},
                      KindCase{"Search_PDF", "PDF", "FeatureText", "PMAcallOnTargetFound K1"},
                      KindCase{"Search_Target", "Beitrag", "StartSiteLogo", "PMAcallOnTargetFound K1"},
                      KindCase{"Search_Category_in_Room", "Kategorie", "ListBttnDeActive", "OpenRoom 480 274"},
                      KindCase{"Search_Route_in_Room", "Route", "MapBttnDeActive", "OpenRoom 480 274"},
                      KindCase{"Search_Audio", "Audio", "FeatureAudio", "PMAcallOnTargetFound K1"},
                      KindCase{"Search_Text", "Text", "FeatureText", "PMAcallOnTargetFound K1"},
                      KindCase{"Search_Ort", "Ort", "MapPin", "PMAcallOnTargetFound K1"},
                      KindCase{"Search_Unknown", "", "", ""}),
    [](const auto& info) { return std::string(info.param.kind); });

TEST_F(GroupSearch, ARoomHitEntersItsRoom) {
    // A room hit uses the same 13 columns differently: the description is in column 0, column 2 is
    // empty and the room's title is in column 3. It gets the room prefab, which "(Room)" in the
    // element's name shows.
    SearchText("x", "Beschreibung{271{{Kunsthalle{Rooms/271.jpg{271{480{{{{{Search_Room{2026-02-02 10:00:00}|||");
    ASSERT_EQ(Names(1), std::vector<std::string>{"0 Content (Room)"});
    auto* e = List(1)->GetChild(0)->GetComponent<NewsNotificationRoomPrefab>();
    EXPECT_EQ(e->NewsNotificationPrefabTitle->text, "Kunsthalle");
    EXPECT_EQ(e->NewsNotificationPrefabDescription->text, "Beschreibung");
    EXPECT_EQ(e->NewsNotificationPrefabImage->sprite, sprites.Get("imgFavoriteNotExists"));
    e->NewsNotificationPrefabBttn->onClick.Invoke();
    EXPECT_EQ(Count("OpenRoom 480 271"), 1);
}

TEST_F(GroupSearch, AHitOfAnUnknownRoomOpensNothingAndSaysSo) {
    // Room 999 is missing from the group table, so there is no room to open, and the list's
    // message tells the user.
    SearchText("x", Hit("K1", "Search_Target", "999") + "|||");
    List(1)->GetChild(0)->GetComponent<NewsNotificationContentPrefab>()->NewsNotificationContentBttn->onClick.Invoke();
    EXPECT_EQ(Count("OpenRoom"), 0);
    Text* message = panel->ui.ListMessage[1];
    EXPECT_TRUE(message->element().activeSelf());
    EXPECT_NE(message->text.find("nicht geöffnet"), std::string::npos);
}

TEST_F(GroupSearch, BadAnswersShowOnlyTheCompleteRecords) {
    // A and C are complete, the B piece has 4 columns and the D piece is cut off, which gives two
    // elements and two refusals. C's date cannot be read, so the hit stays with an empty date
    // text. The elements are numbered by accepted hit, so C becomes "1 Content".
    SearchText("x", Hit("A", "Search_Text") + "B{B{Titel{Raum}" + Hit("C", "Search_Text", "271", "kein Datum") + "D{D{cut");
    EXPECT_EQ(Names(1), (std::vector<std::string>{"0 Content", "1 Content"}));
    EXPECT_EQ(List(1)->GetChild(1)->GetComponent<NewsNotificationContentPrefab>()->NewsNotificationContentDate->text, "");
    EXPECT_EQ(Count("gives no hit"), 2);

    // An error status leaves the new list empty and logs it.
    SearchText("x", "Fehler", 500);
    EXPECT_EQ(List(1)->ChildCount(), 0);
    // The log is not cleared in this test, so the unreachable server further down raises this
    // count to 2.
    EXPECT_EQ(Count("ERROR WEB ffffffffffffffffff!: "), 1);
    // A failed search must not look like one without hits: the message stays hidden here, while
    // the empty answer at the end shows "Keine Treffer."
    EXPECT_FALSE(panel->ui.ListMessage[1]->element().activeSelf());

    // A picture path that leaves the group folder is refused and the placeholder shows.
    SearchText("x", "A{A{Titel{Raum{../../../secret.jpg{271{480{{{{{Search_Text{2026-03-05 18:30:00}|||");
    ASSERT_EQ(List(1)->ChildCount(), 1);
    EXPECT_EQ(List(1)->GetChild(0)->GetComponent<NewsNotificationContentPrefab>()->NewsNotificationContentImage->sprite,
              sprites.Get("imgFavoriteNotExists"));
    EXPECT_EQ(Count("hit picture refused"), 1);

    // A server that cannot be reached leaves the list empty too.
    sync->urlGetfromServerContentControlSearchNotification = "http://127.0.0.1:1/?module=users&class=vantoARMultiRoomsSearch01";
    SearchText("x", Hits(3));
    EXPECT_EQ(List(1)->ChildCount(), 0);
    EXPECT_EQ(Count("ERROR WEB ffffffffffffffffff!: "), 2);
    sync->urlGetfromServerContentControlSearchNotification = Address(kSearch);

    // No hits says so.
    SearchText("nichts", "|||");
    EXPECT_EQ(panel->ui.ListMessage[1]->text, "Keine Treffer.");
}

TEST_F(GroupSearch, TheTextSearchSendsItsFieldsUntrimmed) {
    SearchText("  Kunst ", "|||");
    const auto forms = server.Forms(kSearch);
    ASSERT_EQ(forms.size(), 1u);
    // Forms are compared as ordered lists of pairs, so a changed field order fails as well. The
    // spaces around "Kunst" must arrive as typed.
    EXPECT_EQ(forms[0], (std::vector<std::pair<std::string, std::string>>{
                            {"ARGrupeID", "27"}, {"goVelmorARKeyFlagSearch", "SearchText"}, {"goSearchText", "  Kunst "}}));
}

TEST_F(GroupSearch, TheDateSearchSendsTheRangeTappedInThePicker) {
    server.Answer(kSearch, Hits(14));
    panel->OpenSearchPanel();
    panel->SwitchToDateSearch();
    panel->OpenCalendarPopUp();
    EXPECT_TRUE(panel->objDSP->CalenderPopUpPanel->activeSelf());
    EXPECT_FALSE(panel->ui.OpenCalenderPopUpButton->activeSelf());
    // Today is 5 March 2026; the March grid starts on Monday 23 February, so cell 12 is 7 March.
    Element* grid = panel->objDSP->CalenderPopUpPanel->Find("DayGrid");
    ASSERT_NE(grid, nullptr);
    // Cells count from 0 at 23 February, so cell 18 is six days after cell 12, 13 March. The first
    // tap sets the start of the range and the second its end.
    for (const char* day : {"12", "18"}) {
        PointerEventData press;
        grid->Find(day)->GetComponent<CalenderButton>()->OnPointerDown(press);
    }
    // Confirming is what starts the search. It also closes the calendar and brings its open button
    // back, as checked below.
    panel->objDSP->ConfirmButton->onClick.Invoke();
    SettleRequests();
    const auto forms = server.Forms(kSearch);
    ASSERT_EQ(forms.size(), 1u);
    EXPECT_EQ(forms[0], (std::vector<std::pair<std::string, std::string>>{{"ARGrupeID", "27"},
                                                                          {"goVelmorARKeyFlagSearch", "SearchDate"},
                                                                          {"goSearchDateFrom", "07.03.2026"},
                                                                          {"goSearchDateTo", "13.03.2026"}}));
    EXPECT_FALSE(panel->objDSP->CalenderPopUpPanel->activeSelf());
    EXPECT_TRUE(panel->ui.OpenCalenderPopUpButton->activeSelf());
    EXPECT_EQ(List(2)->ChildCount(), 12);
    EXPECT_EQ(panel->intPanel, 2);
    // The date list pages while the search panel is open, also after it was closed and opened again.
    panel->CloseSearchPanel();
    panel->OpenSearchPanel();
    EXPECT_EQ(panel->intPanel, 2);
    List(2)->rt.anchoredPosition.y = 5000;
    // 14 hits leave two outside the window of 12, so the last result, index 13, appears only if
    // the reopened panel still pages list 2.
    ASSERT_TRUE(Until([&] { return Names(2).back() == "13 Content"; }));
    EXPECT_EQ(List(1)->ChildCount(), 0);
}

TEST_F(GroupSearch, NoRangeNoSearch) {
    panel->OpenSearchPanel();
    panel->SwitchToDateSearch();
    // Called directly, without a tap in the picker. The two frames after it give a wrongly started
    // request the chance to go out.
    panel->goSearchCalendarToServerAndCreateList();
    Frames(2);
    EXPECT_TRUE(server.Forms(kSearch).empty());
}

// --- The bell and the notifications.

struct BellCase {
    const char* body;
    const char* badge;  // the badge's picture afterwards; empty: as it was
};

class BellCounts : public GroupSearch, public ::testing::WithParamInterface<BellCase> {};

TEST_P(BellCounts, ShowTheCountOnTheBadge) {
    // The stored time must be sent without its line break, as the form check below shows.
    testing::PutFile(data / "group/TimeStampNotificationCount.txt", "1800000000\n");
    Image* badge = panel->ui.BellUpdateImage;
    // Kept for the cases without a badge, where the picture must stay as it was and only the alpha
    // is 0.
    const auto before = badge->sprite;
    server.Answer(kCount, GetParam().body);
    sync->CountNotification();
    SettleRequests();
    ASSERT_EQ(server.Forms(kCount).size(), 1u);
    EXPECT_EQ(server.Forms(kCount)[0], (std::vector<std::pair<std::string, std::string>>{
                                           {"TimeStampNotificationCountLastTime", "1800000000"}, {"ARGrupeID", "27"}}));
    if (*GetParam().badge) {
        EXPECT_EQ(badge->sprite, sprites.Get(GetParam().badge));
        EXPECT_FLOAT_EQ(badge->color.a, 1);
    } else {
        EXPECT_EQ(badge->sprite, before);
        EXPECT_FLOAT_EQ(badge->color.a, 0);
    }
}

// White space around the number is accepted, so " 9\n" shows 9. From 10 on one shared picture
// serves. A word, an empty body or a number of 20 digits, too large for 64 bits, leaves the badge
// hidden.
INSTANTIATE_TEST_SUITE_P(Cases, BellCounts,
                         ::testing::Values(BellCase{"0", ""}, BellCase{"1", "BellBadge1"}, BellCase{" 9\n", "BellBadge9"},
                                           BellCase{"10", "BellBadge10Plus"}, BellCase{"12", "BellBadge10Plus"},
                                           BellCase{"250", "BellBadge10Plus"}, BellCase{"-3", "BellBadge10Plus"},
                                           BellCase{"zwölf", ""}, BellCase{"", ""}, BellCase{"99999999999999999999", ""}));

TEST_F(GroupSearch, AFailedCountShowsTheOfflinePanelAndKeepsTheCount) {
    // A value other than 0, so that a count kept after the failure can be told from one that was
    // reset.
    sync->intCountNotification = 4;
    server.Answer(kCount, "", 503);
    sync->CountNotification();
    SettleRequests();
    EXPECT_EQ(sync->intCountNotification, 4);
    EXPECT_TRUE(sync->NoInternetPanel->activeSelf());
}

TEST_F(GroupSearch, OpeningTheNotificationsResetsTheCountAndListsTheNews) {
    sync->strTimeStampFirstTimeInstall = "1700000000";
    // Seven news are shown on the bell first, so the hidden badge and the count of 0 further down
    // must come from opening the panel.
    sync->intCountNotification = 7;
    panel->HandleBellImages();
    server.Answer(kSearch, Hits(2));
    // The search panel is open beforehand, because opening the notifications has to close it and
    // set its tab back to inactive.
    panel->OpenSearchPanel();
    // Taken in whole seconds before the panel opens, so the stamp written on opening can be equal
    // or later but not earlier.
    const auto before = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    panel->OpenNotificationPanel();
    SettleRequests();

    EXPECT_FALSE(panel->ui.SearchPanel->activeSelf());
    EXPECT_EQ(panel->ui.SearchText->fontStyle, FontStyle::Normal);
    EXPECT_EQ(panel->ui.SearchImg->sprite, sprites.Get("SearchInactive"));
    EXPECT_TRUE(panel->ui.NewsNotificationPanel->activeSelf());
    EXPECT_EQ(panel->ui.NewsNotificationText->fontStyle, FontStyle::Bold);
    EXPECT_FLOAT_EQ(panel->ui.BellUpdateImage->color.a, 0);
    EXPECT_EQ(panel->ui.Multiapp_NavigationbarImage_NeuDeActiv->sprite, sprites.Get("BellActive"));
    EXPECT_EQ(sync->intCountNotification, 0);
    const long long stamp = std::stoll(testing::FileBytes(data / "group/TimeStampNotificationCount.txt"));
    EXPECT_GE(stamp, before);
    EXPECT_EQ(server.Forms(kSearch).back(), (std::vector<std::pair<std::string, std::string>>{
                                                {"ARGrupeID", "27"},
                                                {"goVelmorARKeyFlagSearch", "Notification"},
                                                {"goSearchDateFirstTimeNotification", "1700000000"}}));
    EXPECT_EQ(List(0)->ChildCount(), 2);

    // The next count is counted from the moment of opening.
    server.Answer(kCount, "0");
    sync->CountNotification();
    SettleRequests();
    ASSERT_FALSE(server.Forms(kCount).empty());
    // Field 0 of the count form is the last time. It must equal the stamp read from the file,
    // which links opening the panel to the next count.
    EXPECT_EQ(server.Forms(kCount).back()[0].second, std::to_string(stamp));

    // A second tap closes the panel and empties its list.
    panel->OpenNotificationPanel();
    EXPECT_FALSE(panel->ui.NewsNotificationPanel->activeSelf());
    EXPECT_EQ(List(0)->ChildCount(), 0);
    EXPECT_EQ(panel->ui.Multiapp_NavigationbarImage_NeuDeActiv->sprite, sprites.Get("BellInactive"));
}

TEST_F(GroupSearch, TheSearchTabTwiceClosesThePanel) {
    // Set beforehand to show that opening the search panel clears it.
    panel->TestTermineTemp = true;
    panel->OpenSearchPanel();
    EXPECT_TRUE(panel->ui.SearchPanel->activeSelf());
    EXPECT_FALSE(panel->TestTermineTemp);
    EXPECT_EQ(panel->ui.SearchImg->sprite, sprites.Get("SearchActive"));
    // The same call now closes the panel. The list's own flag must follow, since SearchText relies
    // on it to decide whether to open.
    panel->OpenSearchPanel();
    EXPECT_FALSE(panel->ui.SearchPanel->activeSelf());
    EXPECT_FALSE(panel->ResultLists[1].OpenPanelFLag);
}

} // namespace
} // namespace zeko
