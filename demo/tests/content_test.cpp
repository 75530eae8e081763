// The generated demo content, served by the reference server and read back over the protocol the
// app uses: the counts the demo promises, and every file and picture that a record names.
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "zeko/server/ContentServer.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Keeps empty parts, so n separators give n + 1 parts: "a}b}" split at "}" becomes "a", "b" and
// "". Even an empty text gives one empty part, so element 0 of the result can be read without a
// check.
std::vector<std::string> Split(const std::string& text, const std::string& separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + separator.size())
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}

// Rows end with "}" and fields are divided by "{": "a{b}c{}" becomes the rows (a, b) and (c, "").
// Empty rows are dropped, but empty fields stay, so column numbers do not shift.
Rows Records(const std::string& list)
{
    Rows rows;
    for (const std::string& piece : Split(list, "}"))
        if (!piece.empty())
            rows.push_back(Split(piece, "{"));
    return rows;
}

// Rows too short to have the column are passed over. Column 6 holds the record's kind; the tests
// also use this to count flags by looking for "1" in another column.
int CountKind(const Rows& rows, const std::string& kind, int column = 6)
{
    int n = 0;
    for (const auto& row : rows)
        n += static_cast<int>(row.size()) > column && row[column] == kind;
    return n;
}

// All tests of the suite share one server and one client, started once, and they only read from
// them. The helpers are static so that they work on this shared state.
class Demo : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        zeko::server::ServerOptions options;
        options.indexPath = ":memory:";
        options.logRequests = false;
        auto server = zeko::server::StartOnLoopback(ZEKO_DEMO_CONTENT_DIR, options);
        if (!server) {
            // Kept so that SetUp can give the reason in each test's failure.
            s_refusal = server.error();
            return;
        }
        s_server = std::move(server.value());
        s_client = std::make_unique<httplib::Client>("127.0.0.1", s_server->Port());
    }
    // A refused folder fails every test (a failure in SetUpTestSuite would only skip them).
    void SetUp() override
    {
        if (!s_server)
            FAIL() << "the demo content folder is refused: " << s_refusal;
    }
    static void TearDownTestSuite()
    {
        // The client goes first, while the server it is connected to still exists.
        s_client.reset();
        s_server.reset();
    }

    // Uses EXPECT because the ASSERT macros need a function that returns void. With no answer at
    // all it reports a failure and returns an empty text, which Records turns into no rows.
    static std::string Post(const std::string& cls, const httplib::Params& form)
    {
        auto res = s_client->Post("/?module=users&class=" + cls, form);
        EXPECT_TRUE(res) << cls;
        if (!res)
            return {};
        EXPECT_EQ(res->status, 200) << cls << ": " << res->body;
        return res->body;
    }
    static int Get(const std::string& path)
    {
        // A missing answer becomes status 0, so that a comparison with 200 fails instead of
        // reading a result that is not there.
        auto res = s_client->Get(path);
        return res ? res->status : 0;
    }
    // The result ends with a slash, so relative paths from the records can be appended directly.
    static std::string RoomFolder(const std::string& account, const std::string& room)
    {
        return "/" + zeko::server::DefaultPathToken() + "/" + account + "/" + room + "/";
    }
    // In these rows column 0 is the target, route or category that the record belongs to and
    // column 6 the kind. The meaning of the columns between them depends on the kind.
    static Rows ContentControl(const std::string& room)
    {
        return Records(Post("vantoARgoVelmorContentControlAllStreaming20Route", {{"goVelmorARKey02", room}}));
    }
    // Every file of the full list and every design picture can be fetched.
    static void ExpectRoomFilesServed(const std::string& account, const std::string& room)
    {
        const std::string folder = RoomFolder(account, room);
        auto files = Split(Post("vantoARgoVelmorALLFilesStreaming20NoTEXT", {{"goVelmorARKey02", room}}), "}");
        // Without this count an empty list would pass, since the loop would have nothing to check.
        int served = 0;
        for (const std::string& file : files) {
            if (file.empty())
                continue;
            EXPECT_EQ(Get(folder + file), 200) << room << ": " << file;
            ++served;
        }
        EXPECT_GT(served, 0) << room;
        auto design = Split(Post("vantoARgoVelmorALLFilesStreaming20NoTEXTDesignApp", {{"goVelmorARKey02", room}}), "|||");
        // A failed ASSERT leaves only this helper, not the test that called it. The first part of
        // the answer lists the pictures and the second is the design record as JSON.
        ASSERT_GE(design.size(), 4u);
        for (const std::string& picture : Split(design[0], "}"))
            if (!picture.empty()) {
                EXPECT_EQ(Get(folder + "/DeviceImages/" + picture), 200) << room << ": design picture " << picture;
            }
    }

    // Every file that a record or a control value names, as the app's viewer will look for it.
    static void ExpectRecordFilesServed(const std::string& account, const std::string& room)
    {
        const std::string folder = RoomFolder(account, room);
        // Descriptions come as records of the text answer, with the path in the second field. They
        // are therefore looked up in this set, while pictures and media are fetched one by one.
        std::set<std::string> texts;
        for (const auto& t : Records(Post("vantoARgoVelmorALLFilesStreaming20OnlyTEXT", {{"goVelmorARKey02", room}})))
            if (t.size() > 1)
                texts.insert(t[1]);
        // For texts whose exact file name is not known here: one path with the right start and
        // ending is enough.
        auto hasText = [&](const std::string& prefix, const std::string& suffix) {
            for (const std::string& path : texts)
                if (path.starts_with(prefix) && path.ends_with(suffix))
                    return true;
            return false;
        };
        // The four video kinds share one folder. A kind that is not listed here names no media
        // file and is passed over below.
        const std::map<std::string, std::string> mediaFolder = {{"AUDIO", "audio"}, {"VIDEO", "video"}, {"VIDEOPICTURE", "video"},
                                                                {"VIDEOTEXT", "video"}, {"VIDEOTITLE", "video"}, {"PICTURE", "pictures"}};
        std::vector<std::string> named;
        for (const auto& r : ContentControl(room)) {
            const std::string& kind = r[6];
            if (kind == "TARGET") {
                // A target's picture and thumbnail are found by its id alone; column 2 may name
                // one more picture.
                named.push_back("targets/" + r[0] + ".jpg");
                named.push_back("thumbs/" + r[0] + ".jpg");
                if (!r[2].empty())
                    named.push_back("targets/" + r[2]);
            } else if (kind == "ROUTE" || kind == "CATEGORY") {
                // The picture is named by column 2, but the description by the id in column 0.
                const std::string dir = kind == "ROUTE" ? "route/" : "category/";
                named.push_back(dir + r[2]);
                EXPECT_TRUE(texts.count(dir + r[0] + ".dat")) << room << ": description of " << r[0];
            } else if (kind == "PDF") {
                // PDF records hold the whole path below the room folder, so no folder is put in
                // front.
                named.push_back(r[3]);
            } else if (mediaFolder.count(kind) && r[4] != "1") {
                // Records with "1" in column 4 do not get here: their video is at an outside
                // address and has no file in the room folder.
                const std::string path = "targets/" + r[0] + "/" + mediaFolder.at(kind) + "/" + r[2];
                named.push_back(path);
                if (kind == "AUDIO" || kind == "PICTURE") {
                    // Texts are named after the media file without its ending: for a.mp3 they are
                    // a.txt and TITLEa.txt in the same folder.
                    const std::string stem = r[2].substr(0, r[2].rfind('.'));
                    const std::string dir = "targets/" + r[0] + "/" + mediaFolder.at(kind) + "/";
                    EXPECT_TRUE(texts.count(dir + stem + ".txt")) << room << ": description of " << path;
                    EXPECT_TRUE(texts.count(dir + "TITLE" + stem + ".txt")) << room << ": title of " << path;
                }
            }
        }
        for (const std::string& path : named)
            EXPECT_EQ(Get(folder + path), 200) << room << ": " << path;
        // Each feature that a control line switches on finds its texts.
        for (const auto& line : Records(Post("vantoARgoVelmorControl", {{"goVelmorARKey01", account}, {"goVelmorARKey02", room}}))) {
            // Column 0 is the target, and columns 3, 4 and 5 switch on audio, preview text and
            // gallery. A feature that is off is not checked, so its texts may be missing.
            const std::string dir = "targets/" + line[0] + "/";
            if (line[4] == "1") {
                EXPECT_TRUE(hasText(dir + "PreviewImage/", ".dat")) << room << ": text of " << line[0];
            }
            if (line[3] == "1") {
                EXPECT_TRUE(texts.count(dir + "audio/AudioSumDescription.dat")) << room << ": audio summary of " << line[0];
            }
            if (line[5] == "1") {
                EXPECT_TRUE(texts.count(dir + "pictures/PicturesSumDescription.dat")) << room << ": gallery summary of " << line[0];
            }
        }
    }

    static std::unique_ptr<zeko::server::ContentServer> s_server;
    static std::unique_ptr<httplib::Client> s_client;
    static std::string s_refusal;
};

std::unique_ptr<zeko::server::ContentServer> Demo::s_server;
std::unique_ptr<httplib::Client> Demo::s_client;
std::string Demo::s_refusal;

// The three numbers are top news, room categories and rooms, so this group has one room and
// neither of the others. For this request goVelmorARKey02 carries the group number; in the room
// requests it carries the room number.
TEST_F(Demo, Group26StartsInSingleRoomOperation)
{
    EXPECT_EQ(Post("vantoARgoVelmorFirstInitMultiRoomsCOUNT", {{"goVelmorARKey02", "26"}}), "0{0{1");
}

TEST_F(Demo, DefaultRoomHoldsEveryKindOfRecordItPromises)
{
    const Rows rows = ContentControl("122");
    // Only target rows long enough for column 12 are collected, which the PDF list flag below
    // needs. A target row that is too short also makes the comparison with the control lines fail.
    Rows targets;
    for (const auto& row : rows)
        if (row.size() > 12 && row[6] == "TARGET")
            targets.push_back(row);
    // Most numbers are lower bounds, so content can be added without touching the test. The
    // about-this-app target must be there exactly once.
    EXPECT_GE(targets.size(), 12u);
    EXPECT_GE(CountKind(rows, "CATEGORY"), 5);
    EXPECT_GE(CountKind(rows, "ROUTE"), 3);
    EXPECT_GE(CountKind(targets, "1", 9), 11) << "persons";
    EXPECT_GE(CountKind(targets, "1", 3), 3) << "home pager pages";
    EXPECT_EQ(CountKind(targets, "1", 4), 1) << "exactly one about-this-app target";
    EXPECT_GE(CountKind(targets, "1", 12), 1) << "a PDF list";
    for (const char* kind : {"TARGETSECRETWORD", "TARGETLINK", "TARGETSHOP", "PDF", "TARGETSROUTELIST", "TARGETSCATEGORYLIST",
                             "AUDIO", "VIDEO", "VIDEOPICTURE", "VIDEOTEXT", "VIDEOTITLE", "PICTURE"})
        EXPECT_GE(CountKind(rows, kind), 1) << kind;

    // Videos in every display mode and every storage: plain, green screen, 3D; local, outside address, server.
    std::set<std::string> modes, storages;
    for (const auto& row : rows)
        if (row[6] == "VIDEO") {
            modes.insert(row[8]);
            storages.insert(row[4]);
        }
    EXPECT_TRUE(modes.count("0") && modes.count("30") && modes.count("1")) << "display modes 0, 30 and 3D";
    // An exact comparison, so a storage value other than these three fails. The display modes
    // above may include further values.
    EXPECT_EQ(storages, (std::set<std::string>{"0", "1", "2"}));

    // Every target has its control line with seven values and the content stamp.
    Rows control = Records(Post("vantoARgoVelmorControl", {{"goVelmorARKey01", "376"}, {"goVelmorARKey02", "122"}}));
    EXPECT_EQ(control.size(), targets.size());
    // Nine fields: the target's id, the seven values and the stamp.
    for (const auto& line : control)
        EXPECT_EQ(line.size(), 9u) << line[0];
}

TEST_F(Demo, DefaultRoomFilesAndDesignPicturesAreServed)
{
    ExpectRoomFilesServed("376", "122");
    ExpectRecordFilesServed("376", "122");
}

TEST_F(Demo, DefaultRoomDesignSetsEveryFieldTheAppReads)
{
    auto design = Split(Post("vantoARgoVelmorALLFilesStreaming20NoTEXTDesignApp", {{"goVelmorARKey02", "122"}}), "|||");
    ASSERT_GE(design.size(), 2u);
    // With exceptions switched off, broken JSON gives a discarded value that is not an object, so
    // the next line fails and prints the text.
    auto record = nlohmann::json::parse(design[1], nullptr, false);
    ASSERT_TRUE(record.is_object()) << design[1];
    std::set<std::string> pictures;
    for (const std::string& p : Split(design[0], "}"))
        pictures.insert(p);
    // The record's text fields stay empty: the app reads the imprint and data protection from their .dat files.
    const std::set<std::string> mayBeEmpty = {"ImpressumTextarea", "DatenschutzTextarea", "timestampNewUpdateRoom"};
    for (const auto& [field, value] : record.items()) {
        // Throws if a field is not a string, which also fails the test.
        std::string text = value.get<std::string>();
        if (!mayBeEmpty.count(field)) {
            EXPECT_FALSE(text.empty()) << field;
        }
        if (text.ends_with(".png") || text.ends_with(".jpg")) {
            // The answer's first part has to list each picture that the record names.
            EXPECT_TRUE(pictures.count(text)) << field << " names " << text << ", which the design answer does not list";
        }
    }
    auto texts = Records(Post("vantoARgoVelmorALLFilesStreaming20OnlyTEXT", {{"goVelmorARKey02", "122"}}));
    std::set<std::string> paths;
    for (const auto& t : texts)
        paths.insert(t.size() > 1 ? t[1] : "");
    EXPECT_TRUE(paths.count("DesignApp/ImpressumTextarea.dat"));
    EXPECT_TRUE(paths.count("DesignApp/DatenschutzTextarea.dat"));
}

// Checks the group from the outside in: its counts, its design and files, then each room that its
// records name, and last the top news that lead into those rooms.
TEST_F(Demo, Group27IsAMultiRoomInstallationWithNewsAndCategories)
{
    auto counts = Split(Post("vantoARgoVelmorFirstInitMultiRoomsCOUNT", {{"goVelmorARKey02", "27"}}), "{");
    ASSERT_EQ(counts.size(), 3u);
    EXPECT_GE(std::stoi(counts[0]), 3) << "top news";
    EXPECT_GE(std::stoi(counts[1]), 2) << "room categories";
    EXPECT_GE(std::stoi(counts[2]), 4) << "rooms";

    // The parts used here are the group's files (0), its design record (1) and its records (3).
    auto answer = Split(Post("vantoARMultiRoomsDesignAppForDownloadFiles", {{"goVelmorARKey02", "27"}}), "|||");
    ASSERT_GE(answer.size(), 4u);
    auto design = nlohmann::json::parse(answer[1], nullptr, false);
    ASSERT_TRUE(design.is_object());
    for (const auto& [field, value] : design.items())
        if (field != "GDImpressumTextarea" && field != "GDDatenschutzTextarea" && field != "GDtimestampNewUpdateRoom") {
            EXPECT_FALSE(value.get<std::string>().empty()) << field;
        }
    const Rows group = Records(answer[3]);
    EXPECT_GE(CountKind(group, "CATEGORYGRUPE"), 2);
    EXPECT_GE(CountKind(group, "ROOMCATEGORY"), 4);
    EXPECT_GE(CountKind(group, "SOLOROOMS"), 1);
    EXPECT_GE(CountKind(group, "TOPNEWS"), 3);
    // The group's own files lie under its number, not under an account and a room.
    const std::string groupFolder = "/" + zeko::server::DefaultPathToken() + "/Grupe/27/";
    for (const std::string& file : Split(answer[0], "}"))
        if (!file.empty()) {
            EXPECT_EQ(Get(groupFolder + file), 200) << file;
        }

    // Every room can be entered: it has dated targets of 2026 and all its files are served; top news open real targets.
    std::map<std::string, std::set<std::string>> roomTargets;
    for (const auto& row : group) {
        if (row[6] != "ROOMCATEGORY" && row[6] != "SOLOROOMS")
            continue;
        // A room record carries the room in column 1 and the account in column 9; both are needed
        // for the folder of its files.
        const std::string room = row[1], account = row[9];
        for (const auto& record : ContentControl(room))
            if (record[6] == "TARGET") {
                // Collected for the top news check below, so this loop has to finish first.
                roomTargets[room].insert(record[0]);
                EXPECT_TRUE(record[10].starts_with("2026-")) << room << "/" << record[0] << " published " << record[10];
            }
        // The set counts a repeated id once. A room without targets gets an empty set here and
        // fails.
        EXPECT_GE(roomTargets[room].size(), 2u) << room;
        ExpectRoomFilesServed(account, room);
        ExpectRecordFilesServed(account, room);
    }
    for (const auto& row : group)
        if (row[6] == "TOPNEWS") {
            // Column 1 is the room and column 0 the target. News that point to a room the group
            // does not list find an empty set and fail.
            EXPECT_TRUE(roomTargets[row[1]].count(row[0])) << "top news opens " << row[0] << " in room " << row[1];
        }
}

TEST_F(Demo, Group27AnswersSearchesAndNotifications)
{
    struct Case {
        httplib::Params form;
        int atLeast;
    } cases[] = {
        {{{"ARGrupeID", "27"}, {"goVelmorARKeyFlagSearch", "SearchText"}, {"goSearchText", "Riedel"}}, 2},
        {{{"ARGrupeID", "27"}, {"goVelmorARKeyFlagSearch", "SearchDate"}, {"goSearchDateFrom", "01.01.2026"}, {"goSearchDateTo", "31.12.2026"}}, 12},
        {{{"ARGrupeID", "27"}, {"goVelmorARKeyFlagSearch", "Notification"}, {"goSearchDateFirstTimeNotification", ""}}, 12},
    };
    for (const Case& c : cases) {
        // The records found are the first part of the answer. Split returns at least one part, so
        // reading element 0 is valid even for an empty body.
        auto rows = Records(Split(Post("vantoARMultiRoomsSearch01", c.form), "|||")[0]);
        // The form is sorted by key, so the message shows the group number and then the search
        // text or start date, not the flag.
        EXPECT_GE(static_cast<int>(rows.size()), c.atLeast) << c.form.begin()->second << " " << std::next(c.form.begin())->second;
    }
}

} // namespace
