// Every control request and every file folder over real HTTP on loopback.
#include <nlohmann/json.hpp>

#include "DesignFields.h"
#include "TestSupport.h"

namespace zeko::server::test {

namespace {

using Fields = std::vector<std::string>;
// The same second as the clock has in these tests, as text. They leave m_now alone, so it is the
// stamp of the whole standard content.
constexpr const char* kStamp = "1700000000";


} // namespace

// The answer is three counts split by '{': top news, categories and rooms. It has no '}' at the
// end, unlike the record lists, so a reader can't treat it as one of them.
TEST_F(Server, FirstInitAnswersTopNewsCategoriesAndRoomsWithoutClosingBrace) {
    WriteStandardContent();
    Start();
    EXPECT_EQ(Control("vantoARgoVelmorFirstInitMultiRoomsCOUNT", {{"goVelmorARKey02", "26"}}).body, "0{0{1");
    // Group 27 has one top news entry, two categories and two rooms, the same five that its group
    // records list further below.
    EXPECT_EQ(Control("vantoARgoVelmorFirstInitMultiRoomsCOUNT", {{"goVelmorARKey02", "27"}}).body, "1{2{2");
    EXPECT_EQ(Control("vantoARgoVelmorFirstInitMultiRoomsCOUNT", {{"goVelmorARKey02", "99"}}).status, 404);
}

TEST_F(Server, FullDesignAnswerHoldsPicturesRecordStampAndRoutes) {
    WriteStandardContent();
    Start();
    const HttpReply reply = Control("vantoARgoVelmorALLFilesStreaming20NoTEXTDesignApp", {{"goVelmorARKey02", "122"}});
    ASSERT_EQ(reply.status, 200);
    const auto parts = SplitParts(reply.body, "|||");
    // Asserted before the parts are read, since an answer with fewer separators would make the
    // indexes below run past the end.
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_EQ(parts[0], "home.png}");
    EXPECT_EQ(parts[2], kStamp);
    EXPECT_EQ(parts[3], "{\"pins\":[]}");
    // An ordered_json keeps the names in the order they were sent, while a plain json object would
    // sort them. The loop below compares that order.
    const auto json = nlohmann::ordered_json::parse(parts[1]);
    // Equal sizes keep i within DesignAppFields() while the loop counts up through the received
    // names.
    ASSERT_EQ(json.size(), DesignAppFields().size());
    size_t i = 0;
    for (const auto& [name, value] : json.items()) {
        EXPECT_EQ(name, DesignAppFields()[i++]);
        EXPECT_TRUE(value.is_string());
    }
    EXPECT_EQ(json["HomeFormaColor"], "164C73");
    EXPECT_EQ(json["NavigationHomeIconActiv"], "home.png");
    // A field that design.yaml does not set is still sent, as an empty string.
    EXPECT_EQ(json["Title"], "");
    EXPECT_EQ(reply.body.find(' '), std::string::npos) << "no white space in the design answer";
}

TEST_F(Server, DesignUpdateAnswerHasSixPartsAndOnlyChangedPictures) {
    WriteStandardContent();
    Start();
    HttpReply reply = Control("vantoARgoVelmorFilesUPDATEStreaming20DesignApp", {{"TimeStampNEWUPDATE", "0"}, {"roomID", "122"}});
    auto parts = SplitParts(reply.body, "|||");
    ASSERT_EQ(parts.size(), 6u);
    EXPECT_EQ(parts[0], "home.png}");
    EXPECT_EQ(parts[2], kStamp);
    EXPECT_EQ(parts[5], "{\"pins\":[]}");
    // This is one second past the stamp of the content, so home.png is no longer a change. The
    // record is sent all the same, as the check on part 1 shows.
    reply = Control("vantoARgoVelmorFilesUPDATEStreaming20DesignApp", {{"TimeStampNEWUPDATE", "1700000001"}, {"roomID", "122"}});
    parts = SplitParts(reply.body, "|||");
    ASSERT_EQ(parts.size(), 6u);
    EXPECT_EQ(parts[0], "");
    EXPECT_TRUE(nlohmann::json::parse(parts[1]).is_object());
}

// The answer joins the file list, the design record, the stamp and the group records. The records
// are ordered by kind: categories, then rooms, then top news.
TEST_F(Server, GroupDesignListsGroupFilesSearchPicturesRecordStampAndGroupRecords) {
    WriteStandardContent();
    Start();
    const HttpReply reply = Control("vantoARMultiRoomsDesignAppForDownloadFiles", {{"goVelmorARKey02", "27"}});
    ASSERT_EQ(reply.status, 200);
    const auto parts = SplitParts(reply.body, "|||");
    ASSERT_EQ(parts.size(), 4u);
    // Paths under RoomFiles/ are pictures of the rooms, offered under the group with the room id
    // in front. T6 in room 201 is given by its thumbnail, T5 in room 200 by its target picture.
    EXPECT_EQ(parts[0], "DeviceImages/logo.png}News/t5.jpg}Rooms/200.jpg}RoomFiles/200/targets/T5.jpg}RoomFiles/201/thumbs/T6.jpg}");
    const auto json = nlohmann::json::parse(parts[1]);
    EXPECT_EQ(json.size(), DesignMultiAppFields().size());
    EXPECT_EQ(json["GDFormaColor"], "336699");
    EXPECT_EQ(parts[2], kStamp);
    const auto records = Records(parts[3]);
    ASSERT_EQ(records.size(), 5u);
    // A group record has eleven columns. The seventh names the kind, and columns that a kind
    // doesn't use stay empty, so positions are the same for all three kinds. The last one holds
    // the category id that the rooms refer to.
    EXPECT_EQ(records[0], (Fields{"", "", "", "", "", "", "CATEGORYGRUPE", "Museen", "", "", "museen"}));
    EXPECT_EQ(records[1], (Fields{"", "", "", "", "", "", "CATEGORYGRUPE", "Parks", "", "", "parks"}));
    EXPECT_EQ(records[2], (Fields{"Gold und Silber", "200", "", "Rooms/200.jpg", "", "", "ROOMCATEGORY", "Schatzkammer", "", "400", "museen"}));
    EXPECT_EQ(records[3], (Fields{"Grün", "201", "", "", "", "", "ROOMCATEGORY", "Stadtpark", "", "400", "parks"}));
    EXPECT_EQ(records[4], (Fields{"T5", "200", "", "News/t5.jpg", "", "", "TOPNEWS", "Neu im Museum", "", "400", ""}));
    EXPECT_EQ(parts[3].back(), '}');
}

TEST_F(Server, SingleRoomGroupHasOneSoloRoomAndNoCategoriesOrNews) {
    WriteStandardContent();
    Start();
    const auto parts = SplitParts(Control("vantoARMultiRoomsDesignAppForDownloadFiles", {{"goVelmorARKey02", "26"}}).body, "|||");
    ASSERT_EQ(parts.size(), 4u);
    // T1 has a thumbnail and is listed with it. T2 has none in thumbs/, so its target picture
    // takes the place, and the route gives its own picture.
    EXPECT_EQ(parts[0], "RoomFiles/122/thumbs/T1.jpg}RoomFiles/122/targets/T2.jpg}RoomFiles/122/route/r1.jpg}");
    // The room of this group is marked SOLOROOMS where the rooms of group 27 have ROOMCATEGORY,
    // and its category column is empty.
    EXPECT_EQ(Records(parts[3]), (std::vector<Fields>{{"Geschichte der Stadt", "122", "", "", "", "", "SOLOROOMS", "Stadtmuseum", "", "376", ""}}));
}

TEST_F(Server, TextAnswersEscapeAmpersandsAndNameTheirPaths) {
    WriteStandardContent();
    Start();
    EXPECT_EQ(Control("vantoARgoVelmorALLFilesStreaming20OnlyTEXTMultiApp", {{"goVelmorARKey02", "27"}}).body,
              "Impressum &amp; Datenschutz{DeviceImages/ImpressumTextarea.dat}");
    // Each record is the text, '{', the path and '}'. The paths are in byte order with capitals
    // first, so TITLEguide.txt comes before guide.txt. A plain '&' in a text is sent as &amp;.
    EXPECT_EQ(Control("vantoARgoVelmorALLFilesStreaming20OnlyTEXT", {{"goVelmorARKey02", "122"}}).body,
              "Impressum{DesignApp/ImpressumTextarea.dat}"
              "Der große Rundgang{route/R1.dat}"
              "Zusammenfassung{targets/T1/audio/AudioSumDescription.dat}"
              "Audioführung{targets/T1/audio/TITLEguide.txt}"
              "Hören &amp; Sehen{targets/T1/audio/guide.txt}"
              "Ein Mosaik aus Köln{targets/T2/PreviewImage/text.dat}");
}

TEST_F(Server, TargetControlSendsSevenControlValuesAndTheContentStamp) {
    WriteStandardContent();
    Start();
    const HttpReply reply = Control("vantoARgoVelmorControl", {{"goVelmorARKey01", "376"}, {"goVelmorARKey02", "122"}});
    // Each target gives nine fields: its id, seven values and the stamp. Both carry the same
    // stamp, because it belongs to the content and not to the single target.
    EXPECT_EQ(reply.body, std::string("T1{2{0{1{0{1{0{0{") + kStamp + "}T2{3{1{0{1{0{0{0{" + kStamp + "}");
    // Room 122 exists but belongs to account 376, so both keys have to match.
    EXPECT_EQ(Control("vantoARgoVelmorControl", {{"goVelmorARKey01", "999"}, {"goVelmorARKey02", "122"}}).status, 404);
}

// Records have thirteen columns, with the kind in the seventh. The other columns change meaning
// with the kind, which is why whole rows are compared.
TEST_F(Server, ContentControlPutsNamedFieldsIntoTheirColumns) {
    WriteStandardContent();
    Start();
    const auto records = Records(Control("vantoARgoVelmorContentControlAllStreaming20Route", {{"goVelmorARKey02", "122"}}).body);
    // A target's own row comes first and the rows of its links, audios, pictures and videos follow
    // it. A local video has its file name in the third column and 0 in the fifth; a web video has
    // 1 there and its address in the sixth. The route lists T2 before T1, so its targets keep
    // their own order and not that of the room. In those list rows the fourth column points back
    // to the route or category.
    const std::vector<Fields> expected = {
        {"T1", "", "T1.jpg", "1", "0", "", "TARGET", "Römischer Helm", "", "1", "2024-03-07 14:05:00", "Ein Helm aus dem 2. Jahrhundert", "0"},
        {"T1", "", "geheim", "", "", "", "TARGETSECRETWORD", "Geschützt", "", "", "", "", ""},
        {"T1", "", "https://example.org/helm", "", "", "", "TARGETLINK", "", "", "", "", "", ""},
        {"T1", "", "guide.mp3", "", "0", "", "AUDIO", "", "", "", "", "", ""},
        {"T1", "", "p1.jpg", "", "0", "", "PICTURE", "", "", "", "", "", ""},
        {"T1", "", "p2.jpg", "", "2", "", "PICTURE", "", "", "", "", "", ""},
        {"T2", "", "T2.jpg", "0", "0", "", "TARGET", "Mosaik", "", "0", "2024-04-01 09:30:00", "", "1"},
        {"T2", "", "", "targets/T2/PreviewImage/katalog.pdf", "", "", "PDF", "", "", "", "", "", "Katalog"},
        {"T2", "", "intro.webm", "", "0", "", "VIDEO", "", "30", "", "", "", ""},
        {"T2", "", "", "", "1", "https://example.org/v.mp4", "VIDEO", "", "0", "", "", "", ""},
        {"R1", "", "r1.jpg", "", "", "", "ROUTE", "Rundgang", "", "", "", "", ""},
        {"T2", "", "", "R1", "", "", "TARGETSROUTELIST", "", "", "", "", "", ""},
        {"T1", "", "", "R1", "", "", "TARGETSROUTELIST", "", "", "", "", "", ""},
        {"C1", "", "", "", "", "", "CATEGORY", "Antike", "", "", "", "", ""},
        {"T2", "", "", "C1", "", "", "TARGETSCATEGORYLIST", "", "", "", "", "", ""},
    };
    EXPECT_EQ(records, expected);
}

TEST_F(Server, FullFileListLeavesOutTextsAndDesignPictures) {
    WriteStandardContent();
    Start();
    // These are nine files. The .dat and .txt texts have their own request, and DesignApp pictures
    // go through the design answers.
    EXPECT_EQ(Control("vantoARgoVelmorALLFilesStreaming20NoTEXT", {{"goVelmorARKey02", "122"}}).body,
              "route/r1.jpg}targets/T1.jpg}targets/T1/audio/guide.mp3}targets/T1/pictures/p1.jpg}targets/T1/pictures/p2.jpg}"
              "targets/T2.jpg}targets/T2/PreviewImage/katalog.pdf}targets/T2/video/intro.webm}thumbs/T1.jpg}");
}

TEST_F(Server, ChangedListSinceZeroNamesEveryContentFileAndText) {
    WriteStandardContent();
    Start();
    const auto records = Records(Control("vantoARgoVelmorFilesUPDATEStreaming20", {{"TimeStampNEWUPDATE", "0"}, {"roomID", "122"}}).body);
    // The nine files of the full list and the five texts outside DesignApp make fourteen, so the
    // fifteenth record is an entry that neither of those two answers names.
    EXPECT_EQ(records.size(), 15u);
    // Nothing has been removed since the first scan, so even a since value of 0 finds no
    // deletions.
    EXPECT_EQ(Control("vantoARgoVelmorFilesDELETE", {{"TimeStampNEWUPDATE", "0"}, {"roomID", "122"}}).body, "");
}

// A request path is not a path on disk: the server maps account and room, or Grupe and group, to
// their folders. The refusals at the end show what that mapping keeps out.
TEST_F(Server, FilesAreServedFromTheRoomGroupAndDesignFolders) {
    WriteStandardContent();
    Start();
    EXPECT_EQ(File("376/122/targets/T1.jpg").body, "marker T1");
    EXPECT_EQ(File("376/122/targets/T1/audio/guide.mp3").body, std::string(100000, 'a'));
    // Design pictures are stored in DesignApp/ but asked for as DeviceImages/, and the double
    // slash in the path has to be accepted.
    EXPECT_EQ(File("376/122//DeviceImages/home.png").body, "png home");
    EXPECT_EQ(File("Grupe/27/News/t5.jpg").body, "news");
    EXPECT_EQ(File("Grupe/27/DeviceImages/logo.png").body, "logo");
    // The picture lies in room 201 and is reached through the group. RoomFiles/ does not exist as
    // a folder of the group; the loader reserves that name.
    EXPECT_EQ(File("Grupe/27/RoomFiles/201/thumbs/T6.jpg").body, "thumb T6");
    EXPECT_EQ(File("376/122/targets/T1/audio/guide.txt").body, "\xEF\xBB\xBF" "Hören & Sehen");
    EXPECT_EQ(File("376/122/targets/T2/PreviewImage/text.dat").body, "\xEF\xBB\xBF" "Ein Mosaik aus Köln");
    EXPECT_EQ(File("376/122/targets/T9.jpg").status, 404);
    // The room is right but the account is not, which must look the same as a missing file.
    EXPECT_EQ(File("999/122/targets/T1.jpg").status, 404);
    // room.yaml lies beside the files folder and not in it, so it can't be fetched.
    EXPECT_EQ(File("376/122/room.yaml").status, 404);
    EXPECT_EQ(File("Grupe/27/group.yaml").status, 404);
    EXPECT_EQ(File("376/122/DesignApp/home.png").status, 404) << "design pictures come from DeviceImages only";
    EXPECT_EQ(m_http.Get(Base() + "/other/376/122/targets/T1.jpg").status, 404);
}

TEST_F(Server, FileRangesAnswerPartialContent) {
    WriteStandardContent();
    Start();
    // Both ends of a range count, so 0-5 is six bytes: "marker" out of "marker T1".
    const HttpReply reply = m_http.Get(Base() + "/" + std::string(kToken) + "/376/122/targets/T1.jpg", false, "0-5");
    EXPECT_EQ(reply.status, 206);
    EXPECT_EQ(reply.body, "marker");
}

TEST_F(Server, PathTokenIsASetting) {
    WriteStandardContent();
    ServerOptions options = Options();
    options.pathToken = "OtherToken123";
    Start(options);
    EXPECT_EQ(m_http.Get(Base() + "/OtherToken123/376/122/targets/T1.jpg").body, "marker T1");
    // The path that works under the new token fails through File, so the setting replaces the
    // token and doesn't add a second one.
    EXPECT_EQ(File("376/122/targets/T1.jpg").status, 404);
}

} // namespace zeko::server::test
