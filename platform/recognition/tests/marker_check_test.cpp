// The editors' marker check on the demo's pictures and on pictures made to scan badly.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/images/sdl_image_codec.h"
#include "platform/recognition/marker_check.h"
#include "platform/recognition/tests/synthetic_frames.h"

namespace zeko::recognition::test {
namespace {

namespace fs = std::filesystem;

// True if one and the same warning begins with `start` and contains `part`. Giving rfind position
// 0 lets it match at the beginning only, so an id mentioned later in another marker's warning does
// not count.
bool Warned(const MarkerCheck& check, const std::string& start, const std::string& part) {
    for (const auto& w : check.warnings)
        if (w.rfind(start, 0) == 0 && w.find(part) != std::string::npos) return true;
    return false;
}

TEST(MarkerCheck, WarnsAboutAlikeBareFeaturelessAndBunchedMarkers) {
    platform::SdlImageCodec codec;
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("zeko-marker-check-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // Writes PNG data whatever the name's ending, so the painted pixels are stored without loss.
    // The stream is a temporary and closes at the end of its statement, before the path is handed
    // back.
    auto write = [&](const std::string& name, const Texture& t) {
        auto png = codec.EncodePng(t);
        std::ofstream((dir / name).string(), std::ios::binary).write(reinterpret_cast<const char*>(png->data()), std::streamsize(png->size()));
        return (dir / name).string();
    };
    auto flat = Texture::Create(640, 480);
    // One even grey has no corners or edges for a feature detector to find.
    flat->rgba.assign(640 * 480 * 4, 128);
    // The map SM11 with all but a strip at its left edge painted over.
    auto corner = *codec.DecodeFile(DemoTargetsFolder() + "/SM11.jpg");
    // At a width of 640, columns 0 to 128 keep the map and the rest turn grey.
    for (int y = 0; y < corner->height; ++y)
        for (int x = 0; x < corner->width; ++x)
            if (x > corner->width / 5)
                for (int c = 0; c < 3; ++c) corner->rgba[(std::size_t(y) * corner->width + x) * 4 + c] = 90;

    // A second print of the still life SM12 with another caption: its lowest fifth painted over.
    auto print = *codec.DecodeFile(DemoTargetsFolder() + "/SM12.jpg");
    // At a height of 480, rows 384 to 479 are painted over.
    for (int y = print->height * 4 / 5; y < print->height; ++y)
        for (int x = 0; x < print->width; ++x)
            for (int c = 0; c < 3; ++c) print->rgba[(std::size_t(y) * print->width + x) * 4 + c] = 40;

    // SM12 stands before PRINT, the order in which the pair is expected below. GONE is never
    // written.
    const std::vector<MarkerFile> files = {{"SM02", DemoTargetsFolder() + "/SM02.jpg"},  {"SM05", DemoTargetsFolder() + "/SM05.jpg"},
                                           {"SM10", DemoTargetsFolder() + "/SM10.jpg"},  {"SM12", DemoTargetsFolder() + "/SM12.jpg"},
                                           {"PRINT", write("PRINT.jpg", *print)},        {"FLAT", write("FLAT.jpg", *flat)},
                                           {"CORNER", write("CORNER.jpg", *corner)},     {"GONE", (dir / "GONE.jpg").string()}};
    const MarkerCheck check = CheckMarkers(files, codec);
    // Removed before the assertions, since a failing ASSERT leaves the test at once.
    fs::remove_all(dir);

    // Must be an ASSERT: the next lines read element 0.
    ASSERT_EQ(check.alike.size(), 1u);  // two prints of one still life; the others differ
    EXPECT_EQ(check.alike[0].first, "SM12");
    EXPECT_EQ(check.alike[0].second, "PRINT");
    EXPECT_TRUE(Warned(check, "SM12 and PRINT", "look alike"));
    EXPECT_TRUE(Warned(check, "FLAT:", "the app leaves it out"));
    EXPECT_TRUE(Warned(check, "GONE:", "cannot be used (missing)"));
    EXPECT_TRUE(Warned(check, "CORNER:", "cover only")) << ::testing::PrintToString(check.warnings);
    for (const char* good : {"SM02:", "SM05:", "SM10:"}) EXPECT_FALSE(Warned(check, good, "")) << good;
}

} // namespace
} // namespace zeko::recognition::test
