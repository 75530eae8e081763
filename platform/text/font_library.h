#pragma once
// Fonts by family name and style, found through fontconfig and opened with SDL_ttf.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

#include <SDL_ttf.h>

struct _FcConfig;

namespace zeko::platform {

// Used when a family is not installed; it covers German completely.
inline constexpr const char* kFallbackFontFamily = "DejaVu Sans";

class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The font of `family` at `pixelSize` pixels per em. A family that is not installed falls back
    // to kFallbackFontFamily, logged once per family; a style the family lacks is synthesised.
    // Null only when no font at all can be opened. The library owns the font.
    TTF_Font* Get(const std::string& family, bool bold, bool italic, int pixelSize);

    // The file a family and style resolve to ("" when none), for tests and diagnostics.
    std::string FileFor(const std::string& family, bool bold, bool italic);

    // The characters of `utf8` (white space aside) that the family's font draws as its
    // missing-glyph box, each once; all of them when the family cannot be opened.
    std::u32string MissingGlyphs(const std::string& family, bool bold, bool italic, std::string_view utf8);

private:
    struct Face {
        std::string file;
        int index = 0;
        int syntheticStyle = TTF_STYLE_NORMAL;  // bold or italic the face itself lacks
    };
    struct FontCloser {
        void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
    };
    using FaceKey = std::tuple<std::string, bool, bool>;
    using FontKey = std::tuple<std::string, int, int, int>;  // file, index, synthetic style, size

    const Face& Resolve(const std::string& family, bool bold, bool italic);
    // Asks fontconfig; an empty file when the best match is some other family.
    Face Match(const std::string& family, bool bold, bool italic, bool acceptOtherFamily);

    _FcConfig* m_config = nullptr;
    bool m_ttfReady = false;
    std::map<FaceKey, Face> m_faces;
    std::map<FontKey, std::unique_ptr<TTF_Font, FontCloser>> m_fonts;
    std::set<std::string> m_reportedFamilies;
};

} // namespace zeko::platform
