#pragma once
// The geometry of drawing a picture into a rectangle, as pure functions. Screen pixels with the
// origin at the top left and y down, as the draw list gives them.
#include <vector>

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

} // namespace zeko::platform
