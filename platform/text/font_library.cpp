/*
 * Turns a family name, style and pixel size into an open SDL_ttf font. Get resolves family and
 * style to a file through fontconfig, taking the fallback family when the best match bears another
 * name, and then opens that file at the size asked for. Both results stay in maps for the life of
 * the library, failures included, so repeated requests neither search nor log again. Failures show
 * as empty file names or null fonts plus a log line.
 */
#include "platform/text/font_library.h"

#include <cctype>

#include <fontconfig/fontconfig.h>

#include "engine/log.h"

namespace zeko::platform {
namespace {

// Family names compare as fontconfig compares them: without regard to case or blanks.
bool SameFamily(const char* a, const char* b) {
    auto skip = [](const char*& p) {
        while (*p == ' ') ++p;
    };
    // Blanks are skipped at the start and after each step, so "DejaVu Sans" equals "dejavusans".
    // The casts matter because tolower is undefined for negative values.
    for (skip(a), skip(b); *a && *b; ++a, ++b, skip(a), skip(b))
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
    // Equal only if both names are used up: "Noto" against "Noto Sans" leaves the end against 'S'.
    return *a == *b;
}

} // namespace

FontLibrary::FontLibrary() {
    // On failure m_config stays null; Match then returns empty faces and Get returns null.
    m_config = FcInitLoadConfigAndFonts();
    if (!m_config) LogError("Fonts: fontconfig could not load its configuration; texts cannot be drawn");
    m_ttfReady = TTF_Init() == 0;
    if (!m_ttfReady) LogError(std::string("Fonts: SDL_ttf failed to start: ") + TTF_GetError());
}

FontLibrary::~FontLibrary() {
    // Fonts must be closed before TTF_Quit, but members are destroyed only after this body, so the
    // map is emptied by hand.
    m_fonts.clear();
    if (m_ttfReady) TTF_Quit();
    if (m_config) FcConfigDestroy(m_config);
}

FontLibrary::Face FontLibrary::Match(const std::string& family, bool bold, bool italic, bool acceptOtherFamily) {
    Face face;
    if (!m_config) return face;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Fontconfig needs both substitutions before matching: the first applies the configured rules,
    // the second fills in what the pattern leaves open.
    FcConfigSubstitute(m_config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(m_config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return face;

    // FcFontMatch always answers with some font, so the family has to be checked by hand; a font
    // may list several family names.
    bool familyMatches = acceptOtherFamily;
    FcChar8* name = nullptr;
    for (int i = 0; !familyMatches && FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        familyMatches = SameFamily(reinterpret_cast<const char*>(name), family.c_str());

    FcChar8* file = nullptr;
    if (familyMatches && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        // The string belongs to the match, so it is copied before the match is destroyed below.
        face.file = reinterpret_cast<const char*>(file);
        FcPatternGetInteger(match, FC_INDEX, 0, &face.index);
        int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
        FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(match, FC_SLANT, 0, &slant);
        // Only what the face lacks is synthesised: demibold already counts as bold, and an oblique
        // face as italic.
        if (bold && weight < FC_WEIGHT_DEMIBOLD) face.syntheticStyle |= TTF_STYLE_BOLD;
        if (italic && slant == FC_SLANT_ROMAN) face.syntheticStyle |= TTF_STYLE_ITALIC;
    }
    FcPatternDestroy(match);
    return face;
}

const FontLibrary::Face& FontLibrary::Resolve(const std::string& family, bool bold, bool italic) {
    FaceKey key{family, bold, italic};
    if (auto it = m_faces.find(key); it != m_faces.end()) return it->second;

    Face face = Match(family, bold, italic, false);
    if (face.file.empty()) {
        // insert reports true only the first time, so other styles of the same missing family add
        // no log line.
        if (m_reportedFamilies.insert(family).second)
            LogError("Fonts: \"" + family + "\" is not installed; using " + kFallbackFontFamily + " instead");
        // Accepting another family here means that some font is found even where the fallback is
        // not installed.
        face = Match(kFallbackFontFamily, bold, italic, true);
    }
    // Stored under the requested name, so a missing family is searched for once per style. Map
    // entries do not move, so the returned reference outlives later insertions.
    return m_faces.emplace(key, face).first->second;
}

std::string FontLibrary::FileFor(const std::string& family, bool bold, bool italic) {
    return Resolve(family, bold, italic).file;
}

TTF_Font* FontLibrary::Get(const std::string& family, bool bold, bool italic, int pixelSize) {
    if (!m_ttfReady) return nullptr;
    const Face& face = Resolve(family, bold, italic);
    if (face.file.empty()) return nullptr;
    if (pixelSize < 1) pixelSize = 1;
    // Keyed by file and not by family, so several missing families share one open font. The
    // synthetic style is part of the key because it is set on the font object itself.
    FontKey key{face.file, face.index, face.syntheticStyle, pixelSize};
    if (auto it = m_fonts.find(key); it != m_fonts.end()) return it->second.get();

    // A file that fails to open is remembered as null, so it is reported once.
    TTF_Font* font = TTF_OpenFontIndex(face.file.c_str(), pixelSize, face.index);
    if (font) {
        TTF_SetFontStyle(font, face.syntheticStyle);
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    } else {
        LogError("Fonts: cannot open " + face.file + ": " + TTF_GetError());
    }
    m_fonts.emplace(key, std::unique_ptr<TTF_Font, FontCloser>(font));
    return font;
}

std::u32string FontLibrary::MissingGlyphs(const std::string& family, bool bold, bool italic, std::string_view utf8) {
    // Which glyphs a font has does not depend on its size, so one fixed size will do.
    TTF_Font* font = Get(family, bold, italic, 32);
    std::u32string missing;
    for (std::size_t i = 0; i < utf8.size();) {
        // Well-formed UTF-8 is assumed: the scene files and texts are validated where they are read.
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The mask keeps the payload bits of the lead byte: 1F, 0F or 07 for lengths 2, 3 and 4.
        // For ü, C3 BC, that gives 3, and the loop makes (3 << 6) | 3C = FC.
        char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (int k = 1; k < length && i + k < utf8.size(); ++k) c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += length;
        if (c == U' ' || c == U'\n' || c == U'\r' || c == U'\t') continue;
        if ((!font || !TTF_GlyphIsProvided32(font, c)) && missing.find(c) == std::u32string::npos) missing += c;
    }
    return missing;
}

} // namespace zeko::platform
