// Entering the rooms of the demo's group 27 from the group screen and coming back, on the whole
// app against the reference server on loopback.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/tests/group_app.h"
#include "common/string_table.h"
#include "common/tests/temp_folder.h"
#include "engine/element.h"
#include "engine/log.h"
#include "engine/ui_controls.h"
#include "engine/ui_misc.h"
#include "multiroom/panel_multi_app.h"
#include "multiroom/room_rows.h"
#include "multiroom/search_answer.h"
#include "screens/modal_window.h"
#include "sync/prepare_target_features.h"

namespace zeko::app {
namespace {

// The group screen as a visitor left it: the strip's buttons and the room cards (the very
// elements, so that a rebuild shows), the selected category and the scroll places.
struct GroupScreenState {
    std::vector<const Element*> buttons, cards;
    std::vector<std::string> titles;
    std::string selected;
    Vec2 content, strip;
    bool operator==(const GroupScreenState&) const = default;
};

class RoomEntry : public ::testing::Test {
protected:
    void SetUp() override {
        SetConsoleLog(false);
        m_sink = AddLogSink([this](LogLevel, std::string_view line) { m_lines.emplace_back(line); });
        auto started = GroupApp::Start({ZEKO_TEST_DEMO_CONTENT_DIR, m_folder.path()});
        ASSERT_TRUE(started.ok()) << started.error();
        m_app = std::move(*started);
    }
    void TearDown() override {
        m_app.reset();
        RemoveLogSink(m_sink);
        SetConsoleLog(true);
    }

    PanelMultiApp& panel() { return m_app->panel(); }
    ModalWindow& modal() { return m_app->modal(); }
    PrepareTargetFeatures& sync() { return m_app->sync(); }

    std::vector<RoomCategoryButton*> Buttons() {
        std::vector<RoomCategoryButton*> out;
        for (int i = 0; i < panel().CategoryContentMultiApp->ChildCount(); ++i)
            out.push_back(panel().CategoryContentMultiApp->GetChild(i)->GetComponent<RoomCategoryButton>());
        return out;
    }
    std::vector<RoomThumbnailButton*> Cards() {
        std::vector<RoomThumbnailButton*> out;
        for (int i = 0; i < panel().CategoriesPanelMultiApp->ChildCount(); ++i)
            out.push_back(panel().CategoriesPanelMultiApp->GetChild(i)->GetComponent<RoomThumbnailButton>());
        return out;
    }
    RoomThumbnailButton* Card(const std::string& title) {
        for (RoomThumbnailButton* card : Cards())
            if (card && card->RoomThumbnailTitle->text == title) return card;
        return nullptr;
    }
    GroupScreenState State() {
        GroupScreenState s;
        for (auto* b : Buttons()) {
            s.buttons.push_back(&b->element());
            if (b->RoomCategoryText->fontSize == 62) s.selected = b->CategoryRoomsID;
        }
        for (auto* c : Cards()) {
            s.cards.push_back(&c->element());
            s.titles.push_back(c->RoomThumbnailTitle->text);
        }
        s.content = panel().ContentMultiApp->rt.anchoredPosition;
        s.strip = panel().CategoryContentMultiApp->rt.anchoredPosition;
        return s;
    }
    bool Drawn(std::string_view name) { return m_app->scene().Find(name)->GetComponent<Canvas>()->enabled; }
    bool Shown(std::string_view name) { return m_app->scene().Find(name)->activeInHierarchy(); }
    int Lines(const std::string& part) const {
        return int(std::count_if(m_lines.begin(), m_lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; }));
    }
    std::string Store(const std::string& room) const {
        return m_folder.path() + "/data/zekoContent/zeko-demo.invalid/480_" + room + "/";
    }
    // Enters through the card's button, as a tap does, and waits for the room's home screen.
    void EnterByCard(const std::string& title) {
        RoomThumbnailButton* card = Card(title);
        ASSERT_TRUE(card) << title;
        card->RoomThumbnailBttn->onClick.Invoke();
        ASSERT_TRUE(m_app->RunUntil([&] { return m_app->RoomReady(); })) << title;
    }

    zeko::testing::TempFolder m_folder;
    std::unique_ptr<GroupApp> m_app;
    std::vector<std::string> m_lines;
    int m_sink = 0;
};

// The room's targets as the main screen was built on them: from its target table, which must
// agree with its content records (a rebuild on a half-synchronised store mixes two rooms).
std::set<std::string> TargetIds(const ModalWindow& modal) {
    std::set<std::string> ids, records;
    for (const StringRow& row : *modal.TargetsList) ids.insert(Field(row, 0));
    for (const StringRow& row : *modal.ContentControlsModal)
        if (Field(row, 6) == "TARGET") records.insert(Field(row, 0));
    EXPECT_EQ(records, ids) << "content records of another room";
    return ids;
}

// Two rooms one after the other, the second at a target as a top-news card asks; each time back
// on the group screen as it was left.
TEST_F(RoomEntry, TwoRoomsOneAfterTheOtherAndBackToTheUnchangedGroupScreen) {
    // The visitor picks the second category first, so that "unchanged" is not the first layout.
    Buttons()[1]->RoomCategoryBttn->onClick.Invoke();
    m_app->Frame();
    const GroupScreenState before = State();
    EXPECT_EQ(before.selected, "orte");
    ASSERT_EQ(before.titles, (std::vector<std::string>{"Burg Hohenfels", "Kornhaus am Markt"}));

    EnterByCard("Burg Hohenfels");
    EXPECT_EQ(sync().ARroomID, "273");
    EXPECT_EQ(sync().goVelmorARKeyroomIDPublic, "273");
    EXPECT_EQ(sync().urlsaveAndroid, "/zekoContent/zeko-demo.invalid/480_273/");
    EXPECT_FALSE(sync().boolFlagUPDATE);
    EXPECT_TRUE(TargetIds(modal()).count("BH03"));
    EXPECT_FALSE(TargetIds(modal()).count("KH01"));
    EXPECT_EQ(zeko::testing::FileBytes(Store("273") + "AppVersion.txt"), sync().strAppVersion);
    EXPECT_TRUE(Drawn("MainCanvasHUD"));
    EXPECT_FALSE(Drawn("CanvasMultiApp"));
    EXPECT_FALSE(Shown("WaitCanvas"));
    EXPECT_FALSE(Shown("DownloadPanelMultiApp"));
    EXPECT_TRUE(Shown("HomePanel"));

    modal().OpenStartPanel();
    m_app->Frame();
    EXPECT_TRUE(panel().MultiAppScreenShown());
    EXPECT_FALSE(Drawn("MainCanvasHUD"));
    EXPECT_EQ(State(), before);

    // A top-news card, a search hit and a notification all enter this way.
    panel().PMAcallOnTargetFound("TF01", "480", "272");
    // The viewer covers the home panel, so its pager is not built: the rebuild is what counts.
    ASSERT_TRUE(m_app->RunUntil([&] { return sync().ReadyTargets && modal().ReadyFilesModalWindows; }));
    m_app->Frame();
    EXPECT_EQ(sync().ARroomID, "272");
    EXPECT_TRUE(TargetIds(modal()).count("TF01"));
    EXPECT_FALSE(TargetIds(modal()).count("BH03"));
    EXPECT_EQ(modal().TargetNameFound, "TF01");
    EXPECT_TRUE(Shown("ContentButtonsPanel"));
    EXPECT_EQ(modal().strFlagBackButton, "MultiApp");
    EXPECT_TRUE(modal().TopNewsTargetId.empty());
    // Each room in a folder of its own; the first stays as it was stored.
    EXPECT_TRUE(std::filesystem::exists(Store("272") + "targets/TF01.jpg"));
    EXPECT_TRUE(std::filesystem::exists(Store("273") + "targets/BH03.jpg"));

    // The viewer's back button leads back to the group screen.
    modal().ReturnToPreviousList(modal().strFlagBackButton);
    m_app->Frame();
    EXPECT_TRUE(panel().MultiAppScreenShown());
    EXPECT_EQ(State(), before);
    EXPECT_EQ(Lines("first init:"), 1);

    // A hit whose room id would lead out of the store enters nothing and leaves no target behind.
    panel().PMAcallOnTargetFound("KH01", "480", "../271");
    m_app->Frame();
    EXPECT_TRUE(panel().MultiAppScreenShown());
    EXPECT_TRUE(modal().TopNewsTargetId.empty());
    EXPECT_EQ(sync().ARroomID, "272");
}

// A room already in the store is an update run: nothing is fetched again, and its own targets
// and records come back, not those of the room entered last. An update run after another one
// counts its own requests, not those of the run before.
TEST_F(RoomEntry, ARoomAlreadyStoredIsAnUpdateRun) {
    const std::set<std::string> kunsthalle{"KH01", "KH02", "KH03"}, tuchfabrik{"TF01", "TF02", "TF03"};
    EnterByCard("Kunsthalle Wendelstadt");
    EXPECT_EQ(TargetIds(modal()), kunsthalle);
    const std::string jpg = zeko::testing::FileBytes(Store("271") + "targets/KH01.jpg");
    modal().OpenStartPanel();
    EnterByCard("Industriemuseum Tuchfabrik");
    EXPECT_EQ(TargetIds(modal()), tuchfabrik);
    const int fullRuns = Lines("full run of");
    for (const auto& [title, targets] : {std::pair{"Kunsthalle Wendelstadt", kunsthalle}, std::pair{"Industriemuseum Tuchfabrik", tuchfabrik}}) {
        modal().OpenStartPanel();
        EnterByCard(title);
        EXPECT_TRUE(sync().boolFlagUPDATE) << title;
        EXPECT_EQ(TargetIds(modal()), targets) << title;
        EXPECT_FALSE(Shown("WaitCanvas"));
    }
    EXPECT_EQ(Lines("full run of"), fullRuns);
    EXPECT_EQ(Lines("update run of"), 2);
    EXPECT_EQ(zeko::testing::FileBytes(Store("271") + "targets/KH01.jpg"), jpg);
}

// The connection lost on the way into a room: the offline panel, and its retry enters that room
// (the group screen behind stays as it was, no new first init).
TEST_F(RoomEntry, LosingTheNetworkWhileEnteringShowsTheOfflinePanelAndTheRetryEntersTheRoom) {
    const GroupScreenState before = State();
    ASSERT_TRUE(m_app->server().Faults().SetCut("target-control"));
    Card("Kunsthalle Wendelstadt")->RoomThumbnailBttn->onClick.Invoke();
    ASSERT_TRUE(m_app->RunUntil([&] { return Shown("NoInternetPanel"); }));
    EXPECT_FALSE(sync().ReadyTargets);
    EXPECT_EQ(m_app->scene().Find("RetryInternetButtonText")->GetComponent<Text>()->text, "Wiederholen");

    m_app->server().Faults().Clear();
    m_app->scene().Find("RetryInternetButton")->GetComponent<Button>()->onClick.Invoke();
    ASSERT_TRUE(m_app->RunUntil([&] { return m_app->RoomReady(); }));
    EXPECT_FALSE(Shown("NoInternetPanel"));
    EXPECT_EQ(sync().ARroomID, "271");
    EXPECT_EQ(TargetIds(modal()), (std::set<std::string>{"KH01", "KH02", "KH03"}));
    EXPECT_FALSE(sync().enteringRoom());
    EXPECT_EQ(Lines("first init:"), 1);
    modal().OpenStartPanel();
    m_app->Frame();
    EXPECT_TRUE(panel().MultiAppScreenShown());
    EXPECT_EQ(State(), before);
}

// Every room of the group can be reached: the categorised ones from the strip, the solo ones
// (which the strip does not list while categories exist) through the notifications; each enters.
TEST_F(RoomEntry, EveryRoomOfTheDemoGroupIsReachedAndEntered) {
    std::set<std::string> listed;
    for (std::size_t b = 0; b < Buttons().size(); ++b) {
        Buttons()[b]->RoomCategoryBttn->onClick.Invoke();
        m_app->Frame();
        for (auto* card : Cards()) listed.insert(card->ARroomID);
    }
    EXPECT_EQ(listed, (std::set<std::string>{"271", "272", "273", "274"}));

    panel().OpenNotificationPanel();
    ASSERT_TRUE(m_app->RunUntil([&] { return !panel().ArrContentList[PanelMultiApp::intNotificationList].empty(); }));
    std::set<std::string> noticed;
    for (const StringRow& hit : panel().ArrContentList[PanelMultiApp::intNotificationList]) noticed.insert(Field(hit, hit::kRoomId));
    EXPECT_TRUE(noticed.count("275"));
    EXPECT_TRUE(noticed.count("276"));
    panel().CloseNotificationPanel();

    for (const char* room : {"271", "272", "273", "274", "275", "276"}) {
        panel().OpenRoom("480", room);
        ASSERT_TRUE(m_app->RunUntil([&] { return m_app->RoomReady(); })) << room;
        EXPECT_FALSE(modal().TargetsList->empty()) << room;
        modal().OpenStartPanel();
        m_app->Frame();
    }
}

// The download panel stays up until the room entered is built, also when the room entered just
// before closes its own panel a little later (an update run closes it two seconds after its last
// answer).
TEST_F(RoomEntry, TheDownloadPanelStaysUpUntilTheEnteredRoomIsBuilt) {
    EnterByCard("Kunsthalle Wendelstadt");
    modal().OpenStartPanel();
    EnterByCard("Kunsthalle Wendelstadt");
    ASSERT_TRUE(sync().boolFlagUPDATE);
    modal().OpenStartPanel();
    ASSERT_TRUE(m_app->server().Faults().SetDelay("design", std::chrono::milliseconds(1500)));
    Card("Industriemuseum Tuchfabrik")->RoomThumbnailBttn->onClick.Invoke();
    bool uncovered = false;
    ASSERT_TRUE(m_app->RunUntil([&] {
        uncovered = uncovered || (!sync().ReadyTargets && !Shown("DownloadPanelMultiApp"));
        return m_app->RoomReady();
    }));
    EXPECT_FALSE(uncovered) << "the download panel closed before the room was built";
}

} // namespace
} // namespace zeko::app
