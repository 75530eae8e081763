#pragma once
// Draws a laid-out text into one picture.
#include "engine/math.h"
#include "platform/sdl/sdl_handles.h"
#include "platform/text/text_layout.h"

namespace zeko::platform {

enum class LineAlign { Left, Center, Right };

// An ARGB8888 picture of layout.width × layout.height (at least 1 × 1) with straight alpha; each
// line sits at its alignment within the widest line. Segments without a colour of their own take
// `color` (its alpha is left to the caller, so fades need no new picture).
SurfacePtr RasteriseText(const TextLayout& layout, Color color, LineAlign align);

} // namespace zeko::platform
