// The generator's building blocks: documents that readers accept, repeatable pictures and sounds,
// and manifests that refuse what they do not know.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "audio.h"
#include "icons.h"
#include "media_manifest.h"
#include "motifs.h"
#include "pdf.h"

namespace zeko::demo {
namespace {

// Follows the file as a reader would: from the offset at the end to the table, and from each table
// entry to its object. The page count is then compared with the page objects.
TEST(DemoMedia, PdfCrossReferenceTablePointsAtEveryObject)
{
    DocumentRecipe recipe{"Zunftordnung (Übertragung)", "Urkunde Nr. 114", {}, 0x164C73};
    for (int i = 0; i < 60; ++i) // long enough for a second page
        recipe.paragraphs.push_back("Artikel " + std::to_string(i) + ". Kein Tuch darf auf dem Markt feilgeboten werden, das nicht besehen ist.");
    const std::string pdf = BuildPdf(recipe);

    std::smatch m;
    ASSERT_TRUE(std::regex_search(pdf, m, std::regex("startxref\n(\\d+)\n%%EOF\n$")));
    size_t xref = std::stoul(m[1]);
    ASSERT_EQ(pdf.compare(xref, 5, "xref\n"), 0);
    // Entries in use end in "n". The entry for object 0 is free and ends in "f", so it does not
    // match, and the first match belongs to object 1.
    std::regex entry("(\\d{10}) 00000 n ");
    auto begin = std::sregex_iterator(pdf.begin() + static_cast<long>(xref), pdf.end(), entry);
    int object = 1;
    for (auto it = begin; it != std::sregex_iterator(); ++it, ++object) {
        size_t offset = std::stoul((*it)[1]);
        std::string head = std::to_string(object) + " 0 obj";
        EXPECT_EQ(pdf.compare(offset, head.size(), head), 0) << "object " << object;
    }
    ASSERT_TRUE(std::regex_search(pdf, m, std::regex("/Count (\\d+)")));
    int pages = std::stoi(m[1]);
    EXPECT_GT(pages, 1) << "a long document runs onto further pages";
    int pageObjects = 0;
    // The space after "/Page" keeps "/Type /Pages", the node above the pages, out of the count.
    for (size_t at = 0; (at = pdf.find("/Type /Page ", at)) != std::string::npos; ++at)
        ++pageObjects;
    EXPECT_EQ(pageObjects, pages);
}

TEST(DemoMedia, PdfWritesGermanTextInWinAnsiWithEscapedParentheses)
{
    const std::string pdf = BuildPdf({"Über (die) Zunft", "", {"Größe: 4,50 €"}, 0});
    // The literal is split because a hex escape takes in all hex digits that follow: unsplit, the
    // "be" of "ber" would become part of the number.
    EXPECT_NE(pdf.find("(\xDC" "ber \\(die\\) Zunft)"), std::string::npos);
    EXPECT_NE(pdf.find("(Gr\xF6\xDF" "e: 4,50 \x80)"), std::string::npos);
}

TEST(DemoMedia, MotifsPaintTheSamePixelsEveryTimeAndDifferBySeed)
{
    SDL_Init(0);
    Fonts fonts;
    ASSERT_TRUE(fonts.Open());
    for (const std::string& motif : MotifNames()) {
        // Two canvases with equal recipes show that painting is repeatable; the third differs only
        // in its seed.
        Canvas a(96, 72, 1), b(96, 72, 1), c(96, 72, 1);
        ASSERT_TRUE(PaintMotif(a, fonts, {motif, 3, "Titel", "Zeile", false, 0}));
        ASSERT_TRUE(PaintMotif(b, fonts, {motif, 3, "Titel", "Zeile", false, 0}));
        ASSERT_TRUE(PaintMotif(c, fonts, {motif, 4, "Titel", "Zeile", false, 0}));
        EXPECT_EQ(a.Resolve(), b.Resolve()) << motif;
        // The logo is its caption beside a fixed emblem, so only it ignores the seed.
        if (motif != "logo") {
            EXPECT_NE(a.Resolve(), c.Resolve()) << motif;
        }
    }
    Canvas canvas(8, 8, 1);
    auto unknown = PaintMotif(canvas, fonts, {"sunset", 1, "", "", false, 0});
    ASSERT_FALSE(unknown);
    // One known name stands for the whole list in the message.
    EXPECT_NE(unknown.error().find("landscape"), std::string::npos) << "the error lists the known motifs";
}

TEST(DemoMedia, PicturesAreOpaqueAndIconsHaveATransparentGround)
{
    Fonts fonts;
    ASSERT_TRUE(fonts.Open());
    Canvas picture(64, 48, 2);
    ASSERT_TRUE(PaintMotif(picture, fonts, {"hall", 1, "", "", true, 0}));
    for (uint32_t p : picture.Resolve())
        ASSERT_EQ(p >> 24, 0xFFu) << "JPEG pictures must not rely on transparency";
    for (const std::string& name : IconNames()) {
        Canvas icon(32, 32, 2);
        ASSERT_TRUE(PaintIcon(icon, name, Rgb(0x164C73)));
        auto px = icon.Resolve();
        // The first pixel is the top left corner, which the icon must leave fully transparent. The
        // next check keeps an empty icon from passing.
        EXPECT_EQ(px.front() >> 24, 0u) << name;
        EXPECT_TRUE(std::any_of(px.begin(), px.end(), [](uint32_t p) { return (p >> 24) == 0xFF; })) << name << " draws nothing";
    }
}

TEST(DemoMedia, MusicHasTheAskedLengthAndNeverClips)
{
    SoundRecipe recipe;
    recipe.seconds = 8.5f;
    for (const char* mood : {"calm", "bright", "solemn"}) {
        recipe.mood = mood;
        auto pcm = SynthesiseMusic(recipe);
        // 8.5 is exact in binary, so the expected number of samples has no rounding error.
        EXPECT_EQ(pcm.size(), static_cast<size_t>(8.5f * kSampleRate)) << mood;
        int peak = 0;
        for (int16_t s : pcm)
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 20000) << mood << " is too quiet";
        EXPECT_LT(peak, 32767) << mood << " clips";
        EXPECT_EQ(pcm, SynthesiseMusic(recipe)) << mood;
    }
}

class DemoManifest : public ::testing::Test {
protected:
    // Writes the text to a file because LoadManifest takes a path. The process id in the name
    // keeps test processes that run at the same time apart.
    Result<std::vector<MediaItem>> Load(const std::string& yaml)
    {
        std::filesystem::path path = std::filesystem::temp_directory_path() / ("zeko-demo-manifest-" + std::to_string(::getpid()) + ".yaml");
        // The unnamed stream is closed at the end of this statement, so the whole text is in the
        // file before it is loaded.
        std::ofstream(path) << yaml;
        auto items = LoadManifest(path);
        std::filesystem::remove(path);
        return items;
    }
};

TEST_F(DemoManifest, ReadsEveryKindRelativeToItsRoot)
{
    // One item of each kind, in the order in which the checks below expect them.
    auto items = Load("root: groups/26/rooms/122/files\n"
                      "pictures:\n  - { file: targets/T1.jpg, motif: vase, seed: 4, caption: Amphora, width: 320, height: 240 }\n"
                      "icons:\n  - { file: DesignApp/home.png, icon: home, color: 8C2F1E }\n"
                      "sounds:\n  - { file: targets/T1/audio/a.mp3, seconds: 4, mood: solemn, title: Station 1 }\n"
                      "videos:\n  - { file: targets/T1/video/v.webm, scene: turntable, motif: coin, seconds: 3 }\n"
                      "documents:\n  - { file: targets/T1/PreviewImage/d.pdf, title: Heft, paragraphs: [Eins, Zwei] }\n");
    ASSERT_TRUE(items) << items.error();
    ASSERT_EQ(items->size(), 5u);
    // The root is put in front of the file name given in the manifest.
    EXPECT_EQ((*items)[0].file, "groups/26/rooms/122/files/targets/T1.jpg");
    // std::get throws if the item holds another kind of job, so these lines also check the kind.
    const auto& picture = std::get<PictureJob>((*items)[0].job);
    EXPECT_EQ(picture.recipe.motif, "vase");
    EXPECT_EQ(picture.width, 320);
    // The manifest writes colours as bare hex digits, without a prefix.
    EXPECT_EQ(std::get<IconJob>((*items)[1].job).color, 0x8C2F1Eu);
    EXPECT_EQ(std::get<SoundRecipe>((*items)[2].job).mood, "solemn");
    EXPECT_EQ(std::get<FilmRecipe>((*items)[3].job).scene, "turntable");
    EXPECT_EQ(std::get<DocumentRecipe>((*items)[4].job).paragraphs.size(), 2u);
}

// Each manifest has a single mistake, and the message must name it. For a missing part that means
// the section and the entry's index counted from 0, as in sounds[0].
TEST_F(DemoManifest, RefusesUnknownKeysSectionsAndMissingParts)
{
    struct Case {
        const char* yaml;
        const char* mentions;
    } cases[] = {
        {"root: r\npictures:\n  - { file: a.jpg, motiv: vase }\n", "unknown key 'motiv'"},
        {"root: r\nfilms:\n  - { file: a.webm }\n", "unknown section 'films'"},
        {"root: r\nsounds:\n  - { seconds: 3 }\n", "sounds[0]: 'file' is missing"},
        {"pictures:\n  - { file: a.jpg }\n", "'root'"},
    };
    for (const Case& c : cases) {
        auto items = Load(c.yaml);
        ASSERT_FALSE(items) << c.yaml;
        EXPECT_NE(items.error().find(c.mentions), std::string::npos) << items.error();
    }
}

} // namespace
} // namespace zeko::demo
