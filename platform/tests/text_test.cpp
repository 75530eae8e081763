/*
 * Checks text from measuring to pixels: the sizes TextEngine reports, the lines and bands of a
 * layout, the files a font name leads to, and the ink a Renderer leaves on a canvas. The drawing
 * tests share a fixture that owns the engine, the sprites and the latest canvas; Draw replaces
 * that canvas, and the test then reads its pixels or ink bounds. Measure works in layout units
 * while layouts and canvases are in pixels, so expectations multiply by kScale when they cross
 * over. Results depend on the installed fonts: DejaVu Sans, DejaVu Serif and Noto Sans must be
 * there.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "platform/images/svg_sprite_library.h"
#include "platform/sdl/offscreen_canvas.h"
#include "platform/sdl/renderer.h"
#include "platform/text/text_engine.h"
#include "platform/text/text_rasteriser.h"
#include "test_support.h"

namespace zeko::platform {
namespace {

using test::InkBounds;

constexpr std::uint32_t kWhite = 0xFFFFFFFF;
// At this scale a 40-unit font comes out at 40 * 0.75 = 30 pixels.
constexpr float kScale = 0.75f;  // the 1080-pixel screen

TextStyle Style(float size = 40, const char* font = "DejaVu Sans") {
    TextStyle s;
    s.font = font;
    s.fontSize = size;
    return s;
}

class TextDrawing : public ::testing::Test {
protected:
    TextDrawing() : m_text(kScale), m_sprites(test::SpritesDir()) {}

    // Draws one text command on a fresh white canvas and returns the ink's bounds.
    SDL_Rect Draw(const DrawCommand& command, int width = 800, int height = 800) {
        auto canvas = OffscreenCanvas::Create(width, height);
        EXPECT_TRUE(canvas);
        // The canvas moves into the fixture before the renderer is built on it, so it outlives
        // this call and a test can still sample pixels. The next Draw replaces it, so samples have
        // to be taken in between.
        m_canvas = std::move(canvas.value());
        Renderer renderer(m_canvas->renderer(), m_text, &m_sprites);
        renderer.Render({command}, Color::White());
        return InkBounds(*m_canvas, kWhite);
    }

    TextEngine m_text;
    SvgSpriteLibrary m_sprites;
    std::unique_ptr<OffscreenCanvas> m_canvas;
};

// A case's name stands for it in test names: the texts hold umlauts and line breaks.
struct NamedText {
    // gtest takes only letters, digits and underscores here, and no two cases of the suite may
    // share a name.
    const char* name;
    const char* text;
};

class MeasuredBox : public TextDrawing, public ::testing::WithParamInterface<NamedText> {};

TEST_P(MeasuredBox, HoldsTheDrawnInk) {
    const char* text = GetParam().text;
    const float wrap = 600;  // layout units
    Vec2 size = m_text.Measure(text, Style(), wrap);
    ASSERT_GT(size.x, 0);
    ASSERT_GT(size.y, 0);
    // The rectangle is in pixels, so the 600-unit wrap becomes 450; the font size stays in layout
    // units, as in Style().
    DrawCommand c = test::TextCommand(text, {20, 20, wrap * kScale, 700}, 40);
    SDL_Rect ink = Draw(c);
    // Measured units go back to pixels from the corner at 20: a width of 200 units would end at 20
    // + 200 * 0.75 = 170.
    float boxRight = 20 + size.x * kScale, boxBottom = 20 + size.y * kScale;
    EXPECT_GE(ink.x, 20 - 1);
    EXPECT_GE(ink.y, 20 - 1);
    EXPECT_LE(ink.x + ink.w, boxRight + 1);
    EXPECT_LE(ink.y + ink.h, boxBottom + 1);
    // The box is not much bigger than the ink either: a glyph's side bearing, a descender gap.
    float fontPixels = 40 * kScale;
    // With 30-pixel type the ink may stop at most 9 pixels short of the right edge and 15 short of
    // the bottom, so a box that is far too large fails as well.
    EXPECT_GE(ink.x + ink.w, boxRight - 0.3f * fontPixels);
    EXPECT_GE(ink.y + ink.h, boxBottom - 0.5f * fontPixels);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, MeasuredBox,
    ::testing::Values(NamedText{"Word", "Hallo"}, NamedText{"Umlauts", "Grüße aus Köln, Äpfel und Öl, Übermaß"},
                      NamedText{"Wrapped", "Eine lange Beschreibung des Ausstellungsstücks, die mehrere Zeilen füllt und an "
                                           "Leerzeichen umbricht."},
                      NamedText{"RichText", "<b>Fett</b> und <i>kursiv</i> gemischt, danach wieder normal"},
                      NamedText{"LineBreaks", "Erste Zeile\nZweite Zeile\n\nVierte"}),
    [](const ::testing::TestParamInfo<NamedText>& info) { return std::string(info.param.name); });

// Splits at runs of white space, line breaks included, so a blank kept or dropped at a line's end
// makes no difference to the comparison.
std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

std::string LineText(const LaidOutLine& line) {
    std::string s;
    for (const auto& seg : line.segments) s += seg.text;
    return s;
}

class WrapWidth : public TextDrawing, public ::testing::WithParamInterface<int> {};

TEST_P(WrapWidth, LinesFitAndNoLineCouldTakeTheNextWord) {
    const std::string text = "Das Museum zeigt Gemälde, Skulpturen und Fotografien aus fünf Jahrhunderten; "
                             "die Führung dauert ungefähr neunzig Minuten.";
    int wrap = GetParam();
    const TextLayout& layout = m_text.LayOut(text, Style(), float(wrap));
    ASSERT_GT(layout.lines.size(), 1u);
    // The font at the pixel size the layout uses, so widths measured directly with SDL_ttf can be
    // compared with the same pixel wrap.
    TTF_Font* font = m_text.fonts().Get("DejaVu Sans", false, false, m_text.PixelSize(40));
    ASSERT_NE(font, nullptr);

    std::vector<std::string> all = Words(text), seen;
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        const LaidOutLine& line = layout.lines[i];
        EXPECT_LE(line.width, wrap) << LineText(line);
        auto words = Words(LineText(line));
        seen.insert(seen.end(), words.begin(), words.end());
        if (i + 1 < layout.lines.size()) {
            // Adds the first word of the next line after one blank. If the result still fitted
            // into the wrap width, the line was broken too early.
            std::string longer = LineText(line) + " " + Words(LineText(layout.lines[i + 1])).front();
            int w = 0;
            TTF_SizeUTF8(font, longer.c_str(), &w, nullptr);
            EXPECT_GT(w, wrap) << "line " << i << " could have taken the next word: " << longer;
        }
    }
    // Equal lists mean that no word was lost, repeated or reordered; a word split over two lines
    // would show up as two entries.
    EXPECT_EQ(seen, all);
    // The layout ends exactly at the bottom edge of its last line, with nothing added below.
    EXPECT_EQ(layout.height, layout.lines.back().top + layout.lines.back().height);
}

// The narrowest still holds the longest word, which gets a test of its own below.
INSTANTIATE_TEST_SUITE_P(Pixels, WrapWidth, ::testing::Values(260, 300, 450, 700));

TEST_F(TextDrawing, WordWiderThanTheLineBreaksBetweenWholeCharacters) {
    const std::string word = "Donaudampfschifffahrtsgesellschaftskapitänsmützenträgerüberstraße";
    const TextLayout& layout = m_text.LayOut(word, Style(), 120);
    ASSERT_GT(layout.lines.size(), 3u);
    std::string joined;
    for (const auto& line : layout.lines) {
        EXPECT_LE(line.width, 120);
        std::string s = LineText(line);
        // This has to stop the test, because front() on an empty string is undefined. The mask
        // below picks out continuation bytes: ä is C3 A4, and A4 & C0 is 80, so a line beginning
        // with A4 fails.
        ASSERT_FALSE(s.empty());
        // A line never starts inside a UTF-8 sequence.
        EXPECT_NE(static_cast<unsigned char>(s.front()) & 0xC0, 0x80) << s;
        joined += s;
    }
    // Joining without a separator must give the word back, so a hyphen or blank inserted at a
    // break fails here.
    EXPECT_EQ(joined, word);
}

TEST_F(TextDrawing, UmlautsAndSharpSHaveGlyphsAndDrawTheirDots) {
    TTF_Font* font = m_text.fonts().Get("DejaVu Sans", false, false, 30);
    ASSERT_NE(font, nullptr);
    // The code points of Ä, Ö, Ü, ä, ö, ü, ß and the capital ẞ, in that order.
    for (Uint32 cp : {0xC4u, 0xD6u, 0xDCu, 0xE4u, 0xF6u, 0xFCu, 0xDFu, 0x1E9Eu})
        EXPECT_TRUE(TTF_GlyphIsProvided32(font, cp)) << std::hex << cp;

    // Both texts use the same rectangle and size, so their bounds can differ only through the
    // dots: the top moves up, while the bottom has to stay where it was.
    SDL_Rect plain = Draw(test::TextCommand("AOU", {100, 100, 600, 300}, 80));
    SDL_Rect umlauts = Draw(test::TextCommand("ÄÖÜ", {100, 100, 600, 300}, 80));
    EXPECT_LT(umlauts.y, plain.y) << "the diaereses reach above the capitals";
    EXPECT_EQ(umlauts.y + umlauts.h, plain.y + plain.h);
}

TEST_F(TextDrawing, NewlinesStartLinesAndLineSpacingSpreadsThem) {
    TextStyle style = Style();
    // The wrap width 0 stands for no wrapping, so only line breaks in the text start new lines.
    float one = m_text.Measure("Zeile", style, 0).y;
    // One pixel is 1 / 0.75, about 1.33 layout units, which is the tolerance for rounding.
    EXPECT_NEAR(m_text.Measure("Zeile\nZeile", style, 0).y, 2 * one, 1 / kScale);
    // A trailing newline opens an empty last line, and that line counts towards the height.
    EXPECT_NEAR(m_text.Measure("Zeile\n", style, 0).y, 2 * one, 1 / kScale);
    // The pair \r\n is one break; counted separately it would give three lines.
    EXPECT_NEAR(m_text.Measure("a\r\nb", style, 0).y, 2 * one, 1 / kScale);
    style.lineSpacing = 1.5f;
    // Spacing stretches the advance from line to line but not the last line: 1.5 + 1.5 + 1 = 4
    // line heights.
    EXPECT_NEAR(m_text.Measure("Zeile\nZeile\nZeile", style, 0).y, 4 * one, 2 / kScale);
    EXPECT_EQ(m_text.LayOut("a\n\nb", Style(), 0).lines.size(), 3u);
}

TEST_F(TextDrawing, EmptyTextHasNoSize) {
    EXPECT_EQ(m_text.Measure("", Style(), 500), Vec2(0, 0));
    // The matched pair is cut out and leaves no run behind, so a text of tags alone has to measure
    // like an empty one.
    EXPECT_EQ(m_text.Measure("<b></b>", Style(), 500), Vec2(0, 0));
}

TEST_F(TextDrawing, TagsChangeTheMeasureOnlyInRichText) {
    TextStyle rich = Style(), plain = Style();
    plain.richText = false;
    float normal = m_text.Measure("Ausstellung", rich, 0).x;
    float bold = m_text.Measure("<b>Ausstellung</b>", rich, 0).x;
    // With rich text off the seven characters of the two tags are measured as text, which makes
    // this wider than the bold word alone.
    float tagsAsText = m_text.Measure("<b>Ausstellung</b>", plain, 0).x;
    EXPECT_GT(bold, normal);
    EXPECT_GT(tagsAsText, bold);
    // Size 80 is twice the style's 40; the factor is 1.8 and not 2 to leave room for rounding to
    // whole pixels.
    EXPECT_GT(m_text.Measure("<size=80>Groß</size>", rich, 0).y, 1.8f * m_text.Measure("Groß", rich, 0).y);
}

TEST_F(TextDrawing, MeasureIsInLayoutUnitsAtAnyScale) {
    Vec2 small = m_text.Measure("Besucherinformation", Style(), 0);
    // Takes the 40-unit font from 30 to 60 pixels. Glyph sizes do not grow exactly in step with
    // the pixel size, hence the tolerances of 6 and 8 percent. gtest builds a new fixture for each
    // test, so the scale need not be put back.
    m_text.SetScale(1.5f);
    Vec2 large = m_text.Measure("Besucherinformation", Style(), 0);
    EXPECT_NEAR(large.x, small.x, 0.06f * small.x);
    EXPECT_NEAR(large.y, small.y, 0.08f * small.y);
}

struct AnchorCase {
    TextAnchor anchor;
    int column;  // 0 left, 1 centre, 2 right
    int row;     // 0 top, 1 middle, 2 bottom
};
// gtest finds this by argument-dependent lookup, so it must stay in the namespace of AnchorCase;
// without it, messages show the raw bytes of the struct.
void PrintTo(const AnchorCase& c, std::ostream* os) { *os << "anchor " << int(c.anchor); }

class Alignment : public TextDrawing, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(Alignment, PlacesTheTextInItsRectangle) {
    const SDL_Rect box{100, 100, 600, 600};
    SDL_Rect ink = Draw(test::TextCommand("Mitte", {100, 100, 600, 600}, 60, Color::Black(), GetParam().anchor));
    ASSERT_GT(ink.w, 0);
    const int slack = 12;  // side bearings and the space above capitals
    float inkCentreX = ink.x + ink.w / 2.0f, inkCentreY = ink.y + ink.h / 2.0f;
    // One edge or the centre is checked for each axis: in the box from 100 to 700, left ink begins
    // near 100, centred ink has its middle near 400 and right ink ends near 700.
    switch (GetParam().column) {
    case 0: EXPECT_NEAR(ink.x, box.x, slack); break;
    case 1: EXPECT_NEAR(inkCentreX, box.x + box.w / 2.0f, slack); break;
    default: EXPECT_NEAR(ink.x + ink.w, box.x + box.w, slack); break;
    }
    // "Mitte" has no descenders, so in the bottom row its ink stops at the baseline and the slack
    // also has to cover the gap below it.
    switch (GetParam().row) {
    case 0: EXPECT_NEAR(ink.y, box.y, slack); break;
    case 1: EXPECT_NEAR(inkCentreY, box.y + box.h / 2.0f, slack); break;
    default: EXPECT_NEAR(ink.y + ink.h, box.y + box.h, slack); break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    NineAnchors, Alignment,
    ::testing::Values(AnchorCase{TextAnchor::UpperLeft, 0, 0}, AnchorCase{TextAnchor::UpperCenter, 1, 0},
                      AnchorCase{TextAnchor::UpperRight, 2, 0}, AnchorCase{TextAnchor::MiddleLeft, 0, 1},
                      AnchorCase{TextAnchor::MiddleCenter, 1, 1}, AnchorCase{TextAnchor::MiddleRight, 2, 1},
                      AnchorCase{TextAnchor::LowerLeft, 0, 2}, AnchorCase{TextAnchor::LowerCenter, 1, 2},
                      AnchorCase{TextAnchor::LowerRight, 2, 2}));

TEST_F(TextDrawing, TextColourAndFadeAreApplied) {
    DrawCommand c = test::TextCommand("█████", {10, 10, 600, 200}, 80, Color{1, 0, 0, 1});
    Draw(c);
    // The glyph is a full block in 60-pixel type starting at (10, 10), so this point lies in solid
    // ink and not on a blended edge.
    auto solid = test::Channels(m_canvas->PixelAt(40, 50));
    EXPECT_EQ(solid.r, 255);
    EXPECT_LT(solid.g, 5);
    c.color.a = 0.5f;
    Draw(c);
    auto faded = test::Channels(m_canvas->PixelAt(40, 50));
    // Half-transparent red over white leaves green at 0 * 0.5 + 255 * 0.5, about 127.
    EXPECT_NEAR(faded.g, 127, 3);
}

TEST(FontLibrary, MissingFamilyFallsBackToDejaVuAndIsLoggedOnce) {
    test::LogCapture log;
    TextEngine text(kScale);
    Vec2 fallback = text.Measure("Hallo Welt", Style(40, "Zeko Missing Family"), 0);
    text.Measure("Noch einmal", Style(40, "Zeko Missing Family"), 0);
    // Bold is a separate face lookup, so the family misses a second time; the report must still
    // come once per family, not once per style.
    text.Measure("Fett", []{ auto s = Style(40, "Zeko Missing Family"); s.fontStyle = FontStyle::Bold; return s; }(), 0);
    EXPECT_EQ(log.ErrorsContaining("Zeko Missing Family"), 1);
    EXPECT_EQ(log.ErrorsContaining("DejaVu Sans"), 1);
    EXPECT_EQ(fallback, text.Measure("Hallo Welt", Style(), 0));
}

struct FaceCase {
    const char* family;
    FontStyle style;
    const char* file;
};
void PrintTo(const FaceCase& c, std::ostream* os) { *os << c.family << " / " << int(c.style); }

class FontFiles : public ::testing::TestWithParam<FaceCase> {};

TEST_P(FontFiles, FamilyAndStyleFindTheirFile) {
    FontLibrary fonts;
    const FaceCase& c = GetParam();
    bool bold = c.style == FontStyle::Bold || c.style == FontStyle::BoldAndItalic;
    bool italic = c.style == FontStyle::Italic || c.style == FontStyle::BoldAndItalic;
    // Only the file name is compared, since the font directory differs between systems.
    EXPECT_EQ(std::filesystem::path(fonts.FileFor(c.family, bold, italic)).filename(), c.file);
}

// The lower-case name checks that case is ignored, and the last entry has to end at the fallback
// family. The italic DejaVu Sans faces are called Oblique in their file names.
INSTANTIATE_TEST_SUITE_P(
    Installed, FontFiles,
    ::testing::Values(FaceCase{"DejaVu Sans", FontStyle::Normal, "DejaVuSans.ttf"},
                      FaceCase{"dejavu sans", FontStyle::Normal, "DejaVuSans.ttf"},
                      FaceCase{"DejaVu Sans", FontStyle::Bold, "DejaVuSans-Bold.ttf"},
                      FaceCase{"DejaVu Sans", FontStyle::BoldAndItalic, "DejaVuSans-BoldOblique.ttf"},
                      FaceCase{"DejaVu Serif", FontStyle::Italic, "DejaVuSerif-Italic.ttf"},
                      FaceCase{"Noto Sans", FontStyle::Bold, "NotoSans-Bold.ttf"},
                      FaceCase{"No Such Family At All", FontStyle::Normal, "DejaVuSans.ttf"}));

// The newline goes before each block except the first, so Blocks(n) has exactly n lines; a
// trailing newline would add an empty one.
std::string Blocks(int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i) text += i ? "\n█" : "█";
    return text;
}

TEST(TextBands, CoverEveryLineOnceWithinTheHeight) {
    TextEngine text(kScale);
    const TextLayout& layout = text.LayOut(Blocks(200), Style(), 0);
    auto bands = SplitIntoBands(layout, 1024);
    ASSERT_GT(bands.size(), 4u);
    // A band covers the lines from firstLine up to but not including endLine. Each must begin
    // where the one before ended, so a gap or an overlap fails at once.
    int next = 0;
    for (const TextBand& band : bands) {
        EXPECT_EQ(band.firstLine, next);
        EXPECT_GT(band.endLine, band.firstLine);
        EXPECT_LE(band.height, 1024);
        EXPECT_EQ(band.top, layout.lines[size_t(band.firstLine)].top);
        next = band.endLine;
    }
    EXPECT_EQ(next, 200);
    EXPECT_TRUE(SplitIntoBands(text.LayOut("", Style(), 0), 1024).empty());
}

TEST_F(TextDrawing, LongTextsShowEveryLineAcrossBandSeams) {
    const TextLayout& layout = m_text.LayOut(Blocks(150), Style(), 0);
    ASSERT_GT(layout.height, 4000);
    // The canvas is as tall as the whole layout, so every line can be sampled at the y position
    // the layout gives it.
    Draw(test::TextCommand(Blocks(150), {0, 0, 100, float(layout.height)}, 40), 100, layout.height);
    // Each line is a single block of the same width, so the middle of the first one serves for
    // them all.
    int x = layout.lines[0].segments[0].width / 2;
    for (const LaidOutLine& line : layout.lines)
        EXPECT_NE(m_canvas->PixelAt(x, line.top + line.height / 2), kWhite) << "line at " << line.top;
}

TEST_F(TextDrawing, OnlyTheClippedPartOfALongTextShows) {
    const TextLayout& layout = m_text.LayOut(Blocks(150), Style(), 0);
    // The text scrolled up by 3000 pixels under a 200-pixel viewport.
    auto canvas = OffscreenCanvas::Create(100, 400);
    m_canvas = std::move(canvas.value());
    Renderer renderer(m_canvas->renderer(), m_text, &m_sprites);
    // Layout rows 3100 to 3300 fall into the clip from y = 100 to 300. The canvas is 400 high, so
    // ink spilling over either edge would show in the bounds.
    renderer.Render({test::Clip({0, 100, 100, 200}), test::TextCommand(Blocks(150), {0, -3000, 100, float(layout.height)}, 40),
                     test::Unclip()},
                    Color::White());
    SDL_Rect ink = InkBounds(*m_canvas, kWhite);
    EXPECT_EQ(ink.y, 100);
    EXPECT_EQ(ink.y + ink.h, 300);
}

} // namespace
} // namespace zeko::platform
