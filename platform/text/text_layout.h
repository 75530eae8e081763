#pragma once
// Line breaking and placement of a styled text in pixels. Measuring and drawing both use this one
// function, so a measured text and the drawn text always agree.
#include <optional>
#include <string>
#include <vector>

#include <SDL_ttf.h>

#include "engine/math.h"
#include "platform/text/rich_text.h"

namespace zeko::platform {

struct LaidOutSegment {
    std::string text;             // one style, no line break
    TTF_Font* font = nullptr;
    std::optional<Color> color;   // unset: the text's colour
    int x = 0;                    // from the line's left edge
    int y = 0;                    // top of the font's box, from the text's top; baselines line up
    int width = 0;
};

struct LaidOutLine {
    std::vector<LaidOutSegment> segments;
    int top = 0;
    int height = 0;               // the tallest font's line skip
    int width = 0;                // without trailing spaces
};

struct TextLayout {
    std::vector<LaidOutLine> lines;
    int width = 0;                // the widest line
    int height = 0;               // first line's top to the last line's bottom
};

// Chooses the font for a run; may return null, which lays the run out with no size.
class RunFonts {
public:
    virtual ~RunFonts() = default;
    virtual TTF_Font* FontFor(const TextRun& run) = 0;
};

// Breaks at spaces, at '\n' and, for a word wider than the line, between characters.
// wrapWidth <= 0: no wrapping. Each line after the first starts lineSpacing × its height lower.
TextLayout LayOutText(const std::vector<TextRun>& runs, RunFonts& fonts, int wrapWidth, float lineSpacing);

} // namespace zeko::platform
