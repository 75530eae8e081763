// Learning a room's markers: pictures that cannot serve are left out with the reason, and a second
// build reads only the files that changed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/images/sdl_image_codec.h"
#include "platform/recognition/marker_index.h"
#include "platform/recognition/marker_picture.h"
#include "platform/recognition/tests/synthetic_frames.h"

namespace zeko::recognition::test {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder of its own, so pictures can be damaged or replaced there without
// touching the demo's files. A codec and default options come with it.
class MarkerIndexTest : public ::testing::Test {
protected:
    MarkerIndexTest() : m_dir(fs::temp_directory_path() / ("zeko-markers-" + std::to_string(::getpid()) + "-" +
                                                           ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        // Clears what an earlier run with the same process id and test name may have left behind.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    // Runs even when an ASSERT has ended the test early, so the folder goes in that case too.
    ~MarkerIndexTest() override { fs::remove_all(m_dir); }

    std::string Demo(const std::string& id) const { return DemoTargetsFolder() + "/" + id + ".jpg"; }
    std::string Put(const std::string& name, const std::string& bytes) const {
        const std::string path = (m_dir / name).string();
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before a test reads it.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::string CopyOf(const std::string& id) const {
        const std::string path = (m_dir / (id + ".jpg")).string();
        fs::copy_file(Demo(id), path, fs::copy_options::overwrite_existing);
        return path;
    }
    static std::string Bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        // istreambuf_iterator hands over raw bytes; istream_iterator would skip those that look
        // like white space.
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path m_dir;
    platform::SdlImageCodec m_codec;
    RecogniserOptions m_options;
};

TEST_F(MarkerIndexTest, PicturesThatCannotServeAreLeftOutWithTheReason) {
    const std::string jpeg = Bytes(Demo("SM05"));
    auto flat = Texture::Create(640, 480);
    flat->rgba.assign(640 * 480 * 4, 128);
    auto png = m_codec.EncodePng(*flat);
    ASSERT_TRUE(png);
    // A PNG header claiming 100000 x 100000 pixels: refused before anything is decoded.
    std::string huge = "\x89PNG\r\n\x1a\n" + std::string("\0\0\0\x0dIHDR\0\x01\x86\xa0\0\x01\x86\xa0\x08\x06\0\0\0", 21);
    // TRUNCATED may fail at its header or in the decoder; ReadMarkerPicture starts both errors
    // with "corrupt". HUGE is well under the PNG reader's own bound and is refused by the 8192
    // limit on a side.
    struct Case {
        const char* id;
        std::string path;
        const char* reason;
    } cases[] = {
        {"MISSING", (m_dir / "missing.jpg").string(), "missing"},
        {"GARBAGE", Put("garbage.jpg", "this is not a picture"), "corrupt"},
        {"TRUNCATED", Put("truncated.jpg", jpeg.substr(0, 200)), "corrupt"},
        {"HUGE", Put("huge.jpg", huge), "too large"},
        {"FLAT", Put("flat.jpg", std::string(png->begin(), png->end())), "too few features"},
    };
    // One good marker goes in with the bad ones, to show that they do not spoil the build.
    std::vector<MarkerFile> files = {{"SM05", Demo("SM05")}};
    for (const Case& c : cases) files.push_back({c.id, c.path});
    IndexReport report;
    auto index = BuildMarkerIndex(files, nullptr, m_codec, m_options, &report);
    ASSERT_EQ(index->markers().size(), 1u);
    EXPECT_EQ(index->markers()[0]->id, "SM05");
    ASSERT_EQ(report.leftOut.size(), std::size(cases));
    // Line i must speak of case i, so the report has to keep the order of `files` although
    // learning runs on several threads.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_NE(report.leftOut[i].find(std::string("marker ") + cases[i].id + " "), std::string::npos) << report.leftOut[i];
        EXPECT_NE(report.leftOut[i].find(cases[i].reason), std::string::npos) << report.leftOut[i];
    }
}

// The first build has no previous index and reads all three files; the second is given the first
// and should read only two of its three.
TEST_F(MarkerIndexTest, ARebuildReadsOnlyTheMarkersWhoseFilesChanged) {
    std::vector<MarkerFile> files = {{"SM02", CopyOf("SM02")}, {"SM03", CopyOf("SM03")}, {"SM05", CopyOf("SM05")}};
    IndexReport first;
    auto index = BuildMarkerIndex(files, nullptr, m_codec, m_options, &first);
    EXPECT_EQ(first.learned, 3);
    EXPECT_EQ(first.reused, 0);

    // SM03's file is replaced by another picture (a new upload); SM05 goes; P01 comes.
    fs::copy_file(Demo("SM12"), files[1].path, fs::copy_options::overwrite_existing);
    // Reuse is decided by size and change time. Moving the time on by five seconds makes the stamp
    // differ even where the file system keeps coarse times.
    fs::last_write_time(files[1].path, fs::last_write_time(files[1].path) + std::chrono::seconds(5));
    files.pop_back();
    files.push_back({"P01", CopyOf("P01")});
    IndexReport second;
    auto rebuilt = BuildMarkerIndex(files, index.get(), m_codec, m_options, &second);
    // Read: SM03, whose file changed, and P01, which is new. Reused: SM02.
    EXPECT_EQ(second.learned, 2);
    EXPECT_EQ(second.reused, 1);
    ASSERT_EQ(rebuilt->markers().size(), 3u);
    // Compares pointers, not contents: the two indexes share one MarkerFeatures object.
    EXPECT_EQ(rebuilt->markers()[0], index->markers()[0]);  // the same features, not read again
    EXPECT_NE(rebuilt->markers()[1], index->markers()[1]);
    EXPECT_EQ(rebuilt->markers()[2]->id, "P01");
}

TEST(MarkerPicture, SizeComesFromTheHeader) {
    // The E0 segment at offset 2 has length 4, so the walk goes on at 8. There C0 is a frame
    // header: 0x01E0 is the height, 480, and 0x0280 the width, 640.
    auto size = ReadPictureSize({0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0x00, 0x00, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0x01, 0xE0, 0x02, 0x80});
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 640);
    EXPECT_EQ(size->height, 480);
    EXPECT_FALSE(ReadPictureSize({0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x04}));  // scan data before any frame header
    EXPECT_FALSE(ReadPictureSize({'G', 'I', 'F', '8'}));
}

} // namespace
} // namespace zeko::recognition::test
