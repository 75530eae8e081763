#pragma once
// The painters behind PaintMotif; each fills the whole canvas.
#include "motifs.h"
#include "noise.h"

namespace zeko::demo {

struct Paint {
    Canvas& canvas;
    Fonts& fonts;
    Rng& rng;
    const PictureRecipe& recipe;
    float w() const { return static_cast<float>(canvas.Width()); }
    float h() const { return static_cast<float>(canvas.Height()); }
    Color Accent(uint32_t fallback) const { return Rgb(recipe.accent ? recipe.accent : fallback); }
};

void PaintLandscape(Paint& p);
void PaintCastle(Paint& p);
void PaintTown(Paint& p);
void PaintFactory(Paint& p);
void PaintVase(Paint& p);
void PaintCoin(Paint& p);
void PaintStillLife(Paint& p);
void PaintDocument(Paint& p);
void PaintMap(Paint& p);
void PaintPortrait(Paint& p);
void PaintHall(Paint& p);
void PaintAbstract(Paint& p);
void PaintPoster(Paint& p);
void PaintGarden(Paint& p);
// Paints the caption itself as the name beside an emblem, on a transparent ground.
void PaintLogo(Paint& p);

// Shared touches.
void VerticalGradient(Canvas& canvas, Color top, Color bottom);
void CanvasGrain(Canvas& canvas, uint32_t seed, float strength);
void Vignette(Canvas& canvas, float strength);
// Small framed pictures hung on the wall between top and bottom, outside the band from avoidLeft to
// avoidRight, each of its own shapes and colours: they tell apart pictures of one kind (portraits,
// still lifes) that a camera would otherwise take for each other.
void WallHangings(Canvas& canvas, uint32_t seed, float top, float bottom, float avoidLeft, float avoidRight);
// A ridge line across the width: y = base + amplitude * (noise - 0.5).
std::vector<Point> Ridge(float width, float height, float base, float amplitude, float frequency, uint32_t seed);

} // namespace zeko::demo
