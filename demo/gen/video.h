#pragma once
// Short exhibition films drawn frame by frame and encoded as VP8 in WebM.
#include <filesystem>
#include <string>

#include "engine/result.h"
#include "motifs.h"
#include "text.h"

namespace zeko::demo {

struct FilmRecipe {
    // "pan": a slow camera move over a picture; "greenscreen": a guide figure before chroma green,
    // for display over the camera picture; "turntable": an amphora turning on a dark ground, for the 3D view.
    std::string scene = "pan";
    PictureRecipe picture; // the subject of "pan"; its seed also varies the others
    std::string title; // faded in over the first seconds ("pan" only)
    float seconds = 5;
    int width = 640;
    int height = 360;
};

// Draws the frames on up to `threads` threads; the file does not depend on their number.
Result<void> WriteWebm(const FilmRecipe& recipe, Fonts& fonts, const std::filesystem::path& path, int threads = 1);

} // namespace zeko::demo
