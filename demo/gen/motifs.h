#pragma once
// Drawn subjects for the exhibition's pictures: paintings, objects, places and posters.
#include <cstdint>
#include <string>
#include <vector>

#include "canvas.h"
#include "engine/result.h"
#include "text.h"

namespace zeko::demo {

struct PictureRecipe {
    std::string motif;
    uint32_t seed = 1;
    std::string caption;    // title band at the bottom, empty for none
    std::string subcaption; // second line of the band
    bool frame = false;     // show the subject as a framed painting on a gallery wall
    uint32_t accent = 0;    // main colour of the subject as 0xRRGGBB, 0 for its own
};

const std::vector<std::string>& MotifNames();

// An amphora turned by angle (radians) about its upright axis, on a dark ground: the frames of a 3D film.
void PaintTurningVessel(Canvas& canvas, float angle, uint32_t seed);

// Paints the whole canvas; an unknown motif is an error naming the known ones.
Result<void> PaintMotif(Canvas& canvas, Fonts& fonts, const PictureRecipe& recipe);

} // namespace zeko::demo
