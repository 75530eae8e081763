#pragma once
// Draws a laid-out text into pictures, a band of lines at a time, so that a long text is never
// one huge picture and only the bands on screen need drawing.
#include <vector>

#include "engine/math.h"
#include "platform/sdl/sdl_handles.h"
#include "platform/text/text_layout.h"

namespace zeko::platform {

enum class LineAlign { Left, Center, Right };

struct TextBand {
    int firstLine = 0, endLine = 0;  // lines [firstLine, endLine)
    int top = 0, height = 0;         // pixels from the text's top
};

// Consecutive lines grouped into bands of at most maxHeight pixels (a taller line gets a band of
// its own). An empty layout has no bands.
std::vector<TextBand> SplitIntoBands(const TextLayout& layout, int maxHeight);

// An ARGB8888 picture of layout.width × band.height (at least 1 × 1) with straight alpha; each
// line sits at its alignment within the widest line. Segments without a colour of their own take
// `color` (its alpha is left to the caller, so fades need no new picture).
SurfacePtr RasteriseText(const TextLayout& layout, const TextBand& band, Color color, LineAlign align);

} // namespace zeko::platform
