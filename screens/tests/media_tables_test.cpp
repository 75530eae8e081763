// The media tables and the target index against a plain scan per target: for every row, the whole
// content table is scanned and the feature folders are listed with std::filesystem, as the tables
// are described. Small rooms are built on one thread, large ones on several; a rebuild over the
// tables of another room must leave nothing of them behind.
#include <algorithm>
#include <filesystem>
#include <map>
#include <random>

#include "common/address.h"
#include "common/confined_path.h"
#include "screens/tests/screen_test.h"

namespace zeko::screentest {
namespace {

namespace fs = std::filesystem;

// A loader as the tables compare: its address, or "(none)".
using AddressPair = std::array<std::string, 2>;

// A missing loader becomes a text, so null entries compare and print like the others.
std::string Address(const ImageLoaderPtr& loader) { return loader ? loader->address() : "(none)"; }
std::vector<AddressPair> Addresses(const std::vector<LoaderPair>& pairs) {
    std::vector<AddressPair> addresses;
    for (const LoaderPair& p : pairs) addresses.push_back({Address(p[0]), Address(p[1])});
    return addresses;
}

// What the modal's tables should hold, in comparable form. The media members have one entry per
// target row, in table order. The two indexes and the errors follow the content records instead,
// so their lengths differ from the number of targets.
struct ExpectedTables {
    std::vector<std::string> previewImage, previewText, audioImage, audioSum, picturesSum;
    std::vector<std::vector<StringPair>> audio, videoText, videoTitle;
    std::vector<std::vector<StringTriple>> video;
    std::vector<std::vector<AddressPair>> videoThumbs, gallery;
    std::vector<StringPair> targetIndex, demoIndex;
    std::vector<std::string> errors;
};

// The regular files of a folder (links followed), sorted byte-wise.
std::vector<std::string> Listing(const std::string& folder) {
    std::vector<std::string> names;
    // With the error code a missing folder gives an empty listing instead of an exception; several
    // of the generated targets have no folders.
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        if (fs::is_regular_file(entry.path(), error)) names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order, while the first picture and the last description are
    // picked by position.
    std::sort(names.begin(), names.end());
    return names;
}

// The comparison is case-sensitive, so "upper.JPG" is no ".jpg". A name that is nothing but the
// suffix does match. The sorted order of the input is kept.
std::vector<std::string> WithSuffix(const std::vector<std::string>& names, const std::string& suffix) {
    std::vector<std::string> matching;
    for (const std::string& name : names)
        if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) matching.push_back(name);
    return matching;
}

// Works out the expected tables slowly and plainly, one target row at a time. The features are
// taken in the order preview, audio, video, pictures, and the video kinds one after another; this
// order also fixes the order of the expected errors.
ExpectedTables ScanPerTarget(const StringTable& targets, const StringTable& content, const std::string& root, const std::string& server) {
    ExpectedTables x;
    const std::size_t n = targets.size();
    x.previewImage.assign(n, "(none)");
    x.audioImage.assign(n, "(none)");
    x.previewText.resize(n);
    x.audioSum.resize(n);
    x.picturesSum.resize(n);
    x.audio.resize(n);
    x.videoText.resize(n);
    x.videoTitle.resize(n);
    x.video.resize(n);
    x.videoThumbs.resize(n);
    x.gallery.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const StringRow& row = targets[i];
        const std::string id = row[0];
        const std::string folder = root + "targets/" + id + "/";
        // A feature counts as on just for the exact text "1"; a row too short to have the column
        // counts as off.
        const auto on = [&](std::size_t column) { return row.size() > column && row[column] == "1"; };
        std::map<std::string, std::vector<StringRow>> byKind;
        // The records keep their table order within a kind, also when those of other targets stand
        // between them. Two rows with the same id find the same records.
        for (const StringRow& r : content)
            if (r[0] == id) byKind[r[6]].push_back(r);
        const auto records = [&](const std::string& kind) { return byKind[kind]; };
        // Besides answering, this appends an error for a refused name. Where it stands in a
        // condition therefore matters: a test placed before it with && keeps the error from being
        // expected.
        const auto confined = [&](const StringRow& r) {
            auto checked = CheckRelativePath(r[2]);
            if (!checked) x.errors.push_back("content record of " + id + ": " + checked.error());
            return bool(checked);
        };
        const auto onServer = [&](const std::string& sub, const std::string& file) {
            return AddressInFolder(server, "targets/" + id + "/" + sub + "/" + file);
        };
        // The alphabetically first picture wins if the upload flag is set, so "a.jpg" comes before
        // "b.jpg". Without the flag or without a picture the target's own list picture is used.
        const auto picture = [&](bool uploaded, const std::string& sub) {
            const std::vector<std::string> jpgs = WithSuffix(Listing(folder + sub), ".jpg");
            if (uploaded && !jpgs.empty()) return "file://" + folder + sub + "/" + jpgs.front();
            return "file://" + root + "targets/" + id + ".jpg";
        };

        if (on(4)) {
            x.previewImage[i] = picture(on(6), "PreviewImage");
            const std::vector<std::string> dats = WithSuffix(Listing(folder + "PreviewImage"), ".dat");
            // For descriptions the last name wins: of "m.dat" and "z.dat" it is "z.dat".
            if (!dats.empty()) x.previewText[i] = folder + "PreviewImage/" + dats.back();
        }
        if (on(3)) {
            x.audioImage[i] = picture(on(7), "audio");
            x.audioSum[i] = folder + "audio/AudioSumDescription.dat";
            for (const StringRow& r : records("AUDIO")) {
                StringPair entry{};
                // The name is checked before the storage is looked at, so a refused name is an
                // error for any storage value. The entry is still added, empty, to keep positions
                // in step with the records.
                if (confined(r)) {
                    if (r[4] == "0") entry = {folder + "audio/" + r[2], "0"};
                    else if (r[4] == "2") entry = {onServer("audio", r[2]), folder + "audio/" + r[2]};
                }
                x.audio[i].push_back(entry);
            }
        }
        if (on(2)) {
            const std::vector<StringRow> videos = records("VIDEO");
            for (const StringRow& r : videos) {
                // "30" in column 9 takes precedence; otherwise column 8 is the mode.
                const std::string mode = r[9] == "30" ? "30" : r[8];
                StringTriple entry{};
                // Storage "1" takes the address from column 5. The file name plays no part, so it
                // is not checked and cannot cause an error.
                if (r[4] == "1") entry = {r[5], "1", mode};
                else if ((r[4] == "0" || r[4] == "2") && confined(r))
                    entry = {r[4] == "0" ? folder + "video/" + r[2] : onServer("video", r[2]), r[4], mode};
                x.video[i].push_back(entry);
            }
            const std::size_t count = videos.size();
            // Sized by the videos, not the pictures: a video without a picture keeps "(none)", and
            // surplus pictures are dropped.
            x.videoThumbs[i].assign(count, {"(none)", "(none)"});
            const std::vector<StringRow> pictures = records("VIDEOPICTURE");
            // The bound is tested before the name, so a surplus picture with a refused name adds
            // no error.
            for (std::size_t k = 0; k < pictures.size() && k < count; ++k)
                if (confined(pictures[k])) x.videoThumbs[i][k] = {"file://" + folder + "video/" + pictures[k][2], "0"};
            // Texts and titles share one rule. Texts come first, which also puts their errors
            // first.
            for (auto [kind, into] : {std::pair{"VIDEOTEXT", &x.videoText[i]}, std::pair{"VIDEOTITLE", &x.videoTitle[i]}}) {
                into->assign(count, StringPair{});
                const std::vector<StringRow> texts = records(kind);
                for (std::size_t k = 0; k < texts.size() && k < count; ++k) {
                    // Unlike the pictures below, the name is checked before the storage, so a
                    // refused name with storage "3" still adds an error. The slot stays empty, and
                    // the next text goes to the next video.
                    if (!confined(texts[k])) continue;
                    if (texts[k][4] == "0" || texts[k][4] == "2") (*into)[k] = {folder + "video/" + texts[k][2], "0"};
                    else if (texts[k][4] == "1") (*into)[k] = {folder + "video/" + texts[k][2], "1"};
                }
            }
        }
        if (on(5)) {
            x.picturesSum[i] = folder + "pictures/PicturesSumDescription.dat";
            for (const StringRow& r : records("PICTURE")) {
                AddressPair entry{"(none)", "(none)"};
                // Here the storage comes first: records with "1" or "3" get a "(none)" entry and
                // never reach the name check.
                if ((r[4] == "0" || r[4] == "2") && confined(r)) {
                    const std::string local = "file://" + folder + "pictures/" + r[2];
                    entry = r[4] == "0" ? AddressPair{local, "0"} : AddressPair{onServer("pictures", r[2]), local};
                }
                x.gallery[i].push_back(entry);
            }
        }
    }
    // Built from the content alone, so a record of a target missing from the target table is
    // listed too.
    for (const StringRow& r : content)
        if (r[6] == "TARGET") x.targetIndex.push_back({r[0], r[7]});
    for (const StringRow& r : content)
        if (r[6] == "TARGET" && r[4] == "1") x.demoIndex.push_back({r[0], r[7]});
    // Demo entries are a subset of the index, so this can only lengthen the list. It ends in empty
    // pairs: 5 targets with 2 demos give 2 entries and 3 empty ones.
    x.demoIndex.resize(x.targetIndex.size());
    return x;
}

struct Room {
    StringTable targets, content;
};

// A room of `count` targets with every feature combination, ids and file names that need
// encoding, refused file names, records of unknown targets and kinds, records out of target
// order, and feature folders holding pictures, descriptions, files of other kinds, a folder
// named like a picture and links.
Room MakeRoom(int count, unsigned seed, const std::string& root) {
    // The seed makes the draws repeatable. Each draw depends on the number of draws before it, so
    // adding one changes the rest of the room.
    std::mt19937 random(seed);
    const char* kinds[] = {"AUDIO", "VIDEO", "VIDEOPICTURE", "VIDEOTEXT", "VIDEOTITLE", "PICTURE", "TARGET", "ROUTE", "CATEGORY"};
    const char* storages[] = {"0", "1", "2", "3"};
    // Each tenth id holds a space and a percent sign, such as "T 3%" and "T 13%", to exercise the
    // encoding of addresses.
    const auto id = [](int t) { return t % 10 == 3 ? "T " + std::to_string(t) + "%" : "T" + std::to_string(t); };
    Room room;
    for (int t = 0; t < count; ++t) {
        std::string flags = "1";
        // Six drawn flags follow the fixed first one, each off about one time in four.
        for (int c = 0; c < 6; ++c) flags += random() % 4 == 0 ? '0' : '1';
        room.targets.push_back(TargetRow(id(t), flags));
        const std::string folder = root + "targets/" + id(t) + "/";
        // The folder layout depends on the number alone, so rooms with different seeds have the
        // same layout for a target of the same number.
        switch (t % 8) {
            case 0: break;  // no folders at all
            case 1: testing::PutFile(folder + "PreviewImage/only.jpg", "1 1"); break;
            case 2:
                for (const char* name : {"b.jpg", "a.jpg", "z.dat", "m.dat", "c.png"}) testing::PutFile(folder + "PreviewImage/" + name, "1 1");
                testing::PutFile(folder + "audio/cover.jpg", "1 1");
                break;
            case 3:
                // The upper-case ending is the sole picture here, so the list picture must be used
                // even with the upload flag on.
                testing::PutFile(folder + "PreviewImage/upper.JPG", "1 1");
                testing::PutFile(folder + "PreviewImage/notes.dat", "text");
                break;
            case 4:
                // The folder sorts before the real picture, so code that takes it for a file would
                // choose it.
                fs::create_directories(folder + "PreviewImage/0-folder.jpg");
                testing::PutFile(folder + "PreviewImage/1-file.jpg", "1 1");
                // The one name ending in ".jpg" is a folder, so the audio picture falls back to
                // the list picture.
                fs::create_directories(folder + "audio/a.jpg");
                break;
            case 5:
                testing::PutFile(folder + "audio/z.jpg", "1 1");
                fs::create_directories(folder + "PreviewImage");
                // A link to a regular file counts as a picture. The dangling one on the next line
                // sorts first and has to be passed over.
                fs::create_symlink(folder + "audio/z.jpg", folder + "PreviewImage/linked.jpg");
                fs::create_symlink(folder + "audio/missing.jpg", folder + "PreviewImage/0-dangling.jpg");
                break;
            case 6: testing::PutFile(folder + "audio/.jpg", "1 1"); break;
            default: fs::create_directories(folder + "audio"); break;
        }
    }
    room.targets.push_back(TargetRow(id(1), "1111111"));  // a second row with the same id shares its records
    for (int k = 0; k < count * 10; ++k) {
        // Mostly a target's records together, as the server sends them; some out of order or of
        // targets the table does not have.
        const int t = k % 7 == 0 ? int(random() % (count + 2)) : k / 10;
        // The first matching test wins: k = 0 fits each of them and gets "../f.x", 89 gets the
        // empty name, 13 the name with special characters, and 1 gives "f1.x".
        const std::string file = k % 97 == 0 ? "../f.x" : k % 89 == 0 ? "" : k % 13 == 0 ? "name with space?#.x" : "f" + std::to_string(k) + ".x";
        StringRow r = MediaRecord(id(t), kinds[random() % 9], file, storages[random() % 4], "https://x/" + std::to_string(k),
                                  std::to_string(random() % 3), random() % 2 ? "30" : "");
        // In TARGET records column 4 is the demo mark read by the index, so the storage drawn
        // before is replaced by 0 or 1.
        r[4] = r[6] == "TARGET" ? (random() % 2 ? "1" : "0") : r[4];
        r[7] = "Titel " + std::to_string(k);
        room.content.push_back(r);
    }
    return room;
}

// Compares row by row under a trace with the row number, then the indexes and the complete error
// list including its order.
void ExpectTablesOf(const ModalWindow& modal, const ExpectedTables& x, const std::vector<std::string>& errors) {
    const std::size_t n = x.previewImage.size();
    // Must stop on a mismatch, because the loop indexes the modal's tables up to n.
    ASSERT_EQ(modal.WWWPreviewImage.size(), n);
    for (std::size_t i = 0; i < n; ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        EXPECT_EQ(Address(modal.WWWPreviewImage[i]), x.previewImage[i]);
        EXPECT_EQ(modal.WWWPreviewText[i], x.previewText[i]);
        EXPECT_EQ(Address(modal.WWWAudioImage[i]), x.audioImage[i]);
        EXPECT_EQ(modal.WWWAudioSumDescriptionText[i], x.audioSum[i]);
        EXPECT_EQ(modal.WWWAudio[i], x.audio[i]);
        EXPECT_EQ(modal.WWWVideo[i], x.video[i]);
        EXPECT_EQ(Addresses(modal.WWWVideoThumbs[i]), x.videoThumbs[i]);
        EXPECT_EQ(modal.WWWVideoText[i], x.videoText[i]);
        EXPECT_EQ(modal.WWWVideoTextTITLE[i], x.videoTitle[i]);
        EXPECT_EQ(modal.WWWPicturesSumDescription[i], x.picturesSum[i]);
        EXPECT_EQ(Addresses(modal.WWWGaleryImage[i]), x.gallery[i]);
        // Looks at the whole test, so a failure from before this function also ends the loop after
        // its first row.
        if (::testing::Test::HasFailure()) return;  // one row's report is enough
    }
    // The loop compares entries up to n and would not notice surplus ones at the end of these
    // tables.
    for (auto* table : {&modal.WWWPreviewText, &modal.WWWAudioSumDescriptionText, &modal.WWWPicturesSumDescription})
        EXPECT_EQ(table->size(), n);
    EXPECT_EQ(modal.TargetsListTargetsModal, x.targetIndex);
    EXPECT_EQ(modal.TargetsListTargetsDemo, x.demoIndex);
    EXPECT_EQ(errors, x.errors);
}

// The parameter is the number of targets in the room.
class MediaTables : public ScreenTest, public ::testing::WithParamInterface<int> {};

TEST_P(MediaTables, MatchAScanPerTarget) {
    // The files are written below the same root that both the rebuild and the scan read, so the
    // two see the same folders.
    const Room room = MakeRoom(GetParam(), 7, RoomRoot());
    Rebuild(room.targets, room.content);
    ExpectTablesOf(*modal, ScanPerTarget(room.targets, room.content, RoomRoot(), sync->urlGetfromServerFTP), errors);
}

// Small rooms stay on one thread, the large one spreads over several.
INSTANTIATE_TEST_SUITE_P(RoomSizes, MediaTables, ::testing::Values(12, 1500),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "Targets"; });

using MediaTablesAfterAnotherRoom = ScreenTest;

// The second room has 700 rows after 1500, so rows left over would show in the sizes, and leftover
// records or pictures in the entries.
TEST_F(MediaTablesAfterAnotherRoom, HoldNothingOfIt) {
    const Room first = MakeRoom(1500, 11, RoomRoot());
    Rebuild(first.targets, first.content);
    // Fewer targets, other features and records over the same folders.
    const Room second = MakeRoom(700, 12, RoomRoot() + "unused/");
    modal->ReadyFilesModalWindows = false;
    // The first room has refused names as well, and its errors would otherwise stand before those
    // of the second.
    errors.clear();
    Rebuild(second.targets, second.content);
    ExpectTablesOf(*modal, ScanPerTarget(second.targets, second.content, RoomRoot(), sync->urlGetfromServerFTP), errors);
}

} // namespace
} // namespace zeko::screentest
