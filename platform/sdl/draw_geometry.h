#pragma once
// The geometry of drawing a picture into a rectangle, and of which commands of a draw list show,
// as pure functions. Screen pixels with the origin at the top left and y down, as the draw list
// gives them.
#include <vector>

#include <SDL.h>

#include "engine/draw_list.h"
#include "engine/math.h"
#include "engine/ui_graphics.h"

namespace zeko::platform {

// The largest rectangle of the given width/height ratio inside `rect`, placed by the pivot
// ((0,0) = top left): the leftover space is split in the pivot's proportion.
Rect FitAspect(Rect rect, Vec2 pivot, float aspect);

// A horizontal fill keeps the left part, a vertical one the bottom part. `source` is the part of
// the picture that remains, as fractions of the picture, y down.
struct FillCrop {
    Rect target;
    Rect source;
};
FillCrop CropForFill(Rect rect, Image::FillMethod method, float amount);

// The radial fill as a fan: the centre first, then points on the rectangle's edge from the bottom
// centre clockwise (as seen on screen) through `amount` of a full turn, corners included.
std::vector<Vec2> RadialFillFan(Rect rect, float amount);

// `point` turned about `centre` by degrees counter-clockwise as seen on screen.
Vec2 RotateAbout(Vec2 point, Vec2 centre, float degrees);

// The whole pixels SDL's renderers copy a picture into: x, y, width and height each cut to whole
// pixels on their own (not the rounded edges), so a picture of exactly that size is not scaled.
SDL_Rect DrawnPixels(Rect rect);

// The commands whose every pixel a later opaque rectangle (a solid, a picture without one, or a
// raw texture known to be opaque, such as the camera's picture) paints over, so drawing them is
// wasted work; `clear` when one paints the whole
// width × height output, so clearing it is too. Clips count as the renderer applies them; texts
// and turned commands are never taken for hidden.
struct HiddenCommands {
    std::vector<bool> hidden;   // one per command
    bool clear = false;
};
HiddenCommands FindHiddenCommands(const std::vector<DrawCommand>& commands, int width, int height);

} // namespace zeko::platform
