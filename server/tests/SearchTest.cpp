// Search by text and date, notifications and the notification count.
#include "TestSupport.h"

namespace zeko::server::test {

namespace {

using Fields = std::vector<std::string>;

} // namespace


// A search answer has two parts split by "|||", with the hits in the first. A hit has thirteen
// columns, the twelfth naming its kind and the last the publishing date. The queries differ in
// case and in outer spaces but must give the same row.
TEST_F(Server, TextSearchFindsTargetsCaseInsensitivelyWithTheSearchColumns) {
    WriteStandardContent();
    Start();
    for (const std::string query : {"helm", "RÖMISCHER", "  Helm  "}) {
        const HttpReply reply =
            Control("vantoARMultiRoomsSearch01", {{"ARGrupeID", "26"}, {"goVelmorARKeyFlagSearch", "SearchText"}, {"goSearchText", query}});
        ASSERT_EQ(reply.status, 200);
        const auto parts = SplitParts(reply.body, "|||");
        ASSERT_EQ(parts.size(), 2u) << query;
        EXPECT_EQ(Records(parts[0]), (std::vector<Fields>{{"T1", "T1", "Römischer Helm", "Stadtmuseum", "RoomFiles/122/thumbs/T1.jpg", "122",
                                                           "376", "", "", "", "", "Search_Target", "2024-03-07 14:05:00"}}))
            << query;
    }
}

TEST_F(Server, TextSearchGivesEachKindOfHit) {
    WriteStandardContent();
    Start();
    // Takes the hits alone, from the part before "|||".
    const auto search = [&](const std::string& group, const std::string& text) {
        return Records(SplitParts(
            Control("vantoARMultiRoomsSearch01", {{"ARGrupeID", group}, {"goVelmorARKeyFlagSearch", "SearchText"}, {"goSearchText", text}}).body,
            "|||")[0]);
    };
    // Reduces a row to kind, first column and title, so that one string shows what was hit and
    // where.
    const auto kinds = [](const std::vector<Fields>& rows) {
        Fields out;
        for (const auto& row : rows) out.push_back(row[11] + ":" + row[0] + ":" + row[2]);
        return out;
    };
    // The word stands in a text of T2 and not in its title, so the kind is Search_Text while the
    // title shown is still the target's.
    EXPECT_EQ(kinds(search("26", "köln")), (Fields{"Search_Text:T2:Mosaik"}));
    EXPECT_EQ(kinds(search("26", "audioführung")), (Fields{"Search_Audio:T1:Audioführung"}));
    EXPECT_EQ(kinds(search("26", "katalog")), (Fields{"Search_PDF:T2:Katalog"}));
    // The words come from the text of the route, "Der große Rundgang", but the hit shows its
    // title. Routes and categories belong to no target, so the first column is empty.
    EXPECT_EQ(kinds(search("26", "große rundgang")), (Fields{"Search_Route_in_Room::Rundgang"}));
    EXPECT_EQ(kinds(search("26", "antike")), (Fields{"Search_Category_in_Room::Antike"}));
    EXPECT_EQ(kinds(search("27", "teich")), (Fields{"Search_Ort:T6:Der Park"}));
    EXPECT_EQ(kinds(search("27", "schatz")), (Fields{"Search_Room:Gold und Silber:", "Search_Target:T5:Goldener Schatz"}));
    EXPECT_EQ(search("26", "rundgang")[0][4], "RoomFiles/122/route/r1.jpg");
    EXPECT_EQ(search("27", "schatzkammer")[0], (Fields{"Gold und Silber", "200", "", "Schatzkammer", "Rooms/200.jpg", "200", "400", "", "", "",
                                                       "", "Search_Room", "2024-05-01 09:00:00"}));
    EXPECT_TRUE(search("26", "schatz").empty()) << "search stays within the group";
    EXPECT_TRUE(search("26", "").empty());
    // The query is taken as plain text, so quotes and SQL words in it change nothing.
    EXPECT_TRUE(search("26", "' OR 1=1 --").empty());
    // A percent sign is no wildcard here; as one it would match the whole group.
    EXPECT_TRUE(search("26", "%").empty());
}

// In group 27 room 200 was published on 1 May 2024, T5 in the same room on 2 May, and T6 in room
// 201 in June.
TEST_F(Server, DateSearchFindsWhatWasPublishedWithinTheDays) {
    WriteStandardContent();
    Start();
    const auto search = [&](const std::string& from, const std::string& to) {
        return Control("vantoARMultiRoomsSearch01",
                       {{"ARGrupeID", "27"}, {"goVelmorARKeyFlagSearch", "SearchDate"}, {"goSearchDateFrom", from}, {"goSearchDateTo", to}});
    };
    const auto ids = [](const HttpReply& reply) {
        Fields out;
        // Column 5 is the room id, which both a room hit and a target hit fill in.
        for (const auto& row : Records(SplitParts(reply.body, "|||")[0])) out.push_back(row[11] + ":" + row[5]);
        return out;
    };
    // The end day counts in full: T5 came out during 2 May and is found with that day as the end.
    EXPECT_EQ(ids(search("01.05.2024", "02.05.2024")), (Fields{"Search_Room:200", "Search_Target:200"}));
    // Without an end the search covers that one day and doesn't run on, or T6 from June would
    // appear too.
    EXPECT_EQ(ids(search("2.5.2024", "")), (Fields{"Search_Target:200"})) << "a start day alone";
    EXPECT_EQ(ids(search("01.01.2024", "31.12.2024")), (Fields{"Search_Room:200", "Search_Target:200", "Search_Target:201"}));
    EXPECT_EQ(ids(search("03.05.2024", "09.06.2024")), Fields{});
    // No dates at all is an empty result, a bare separator, while a date that can't be read is an
    // error.
    EXPECT_EQ(search("", "").body, "|||");
    EXPECT_EQ(search("gestern", "").status, 400);
}

TEST_F(Server, NotificationsListWhatWasPublishedSinceTheFirstInstallNewestFirst) {
    WriteStandardContent();
    // Moved past the last publishing date before the start, since notifications leave out what
    // lies in the future.
    m_now = Utc("2024-07-01 00:00");
    Start();
    const auto notifications = [&](const std::string& since) {
        Fields out;
        const HttpReply reply = Control("vantoARMultiRoomsSearch01", {{"ARGrupeID", "27"}, {"goVelmorARKeyFlagSearch", "Notification"},
                                                                      {"goSearchDateFirstTimeNotification", since}});
        EXPECT_EQ(reply.status, 200);
        for (const auto& row : Records(SplitParts(reply.body, "|||")[0])) out.push_back(row[11] + ":" + row[0]);
        return out;
    };
    // Room 200 was published the day before the since value and is left out. The newer target T6
    // comes before T5.
    EXPECT_EQ(notifications(std::to_string(Utc("2024-05-02 00:00"))), (Fields{"Search_Target:T6", "Search_Target:T5"}));
    // An empty since value sets no lower limit.
    EXPECT_EQ(notifications(""), (Fields{"Search_Target:T6", "Search_Target:T5", "Search_Room:Gold und Silber"}));
    // Going back to 1 June puts T6 in the future, with the same content and no rescan.
    m_now = Utc("2024-06-01 00:00");
    EXPECT_EQ(notifications(""), (Fields{"Search_Target:T5", "Search_Room:Gold und Silber"})) << "nothing from the future";
}

// The count follows the same two limits as the notification list, from the since value up to
// m_now.
TEST_F(Server, NotificationCountCountsWhatWasPublishedSinceTheLastLook) {
    WriteStandardContent();
    m_now = Utc("2024-07-01 00:00");
    Start();
    const auto count = [&](std::int64_t since) {
        return Control("vantoARCountNotification", {{"TimeStampNotificationCountLastTime", std::to_string(since)}, {"ARGrupeID", "27"}}).body;
    };
    EXPECT_EQ(count(Utc("2024-05-02 00:00")), "2");
    // T5 was published at just this time, so it must still count, together with T6.
    EXPECT_EQ(count(Utc("2024-05-02 10:00")), "2") << "at or after";
    EXPECT_EQ(count(Utc("2024-06-30 00:00")), "0");
    // From 0 on, the room and both targets count, which makes three.
    EXPECT_EQ(count(0), "3");
    m_now = Utc("2024-06-01 00:00");
    EXPECT_EQ(count(Utc("2024-05-02 00:00")), "1");
    // A stamp that is no number is refused and not read as 0, which would have counted the three.
    EXPECT_EQ(Control("vantoARCountNotification", {{"TimeStampNotificationCountLastTime", "x"}, {"ARGrupeID", "27"}}).status, 400);
}

} // namespace zeko::server::test
