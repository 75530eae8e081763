// Compares two pictures pixel by pixel: prints how many pixels differ and by how much at most.
// Usage: zeko-png-diff A.png B.png   (exit 0 when equal, 1 when they differ, 2 when unreadable)
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <SDL.h>
#include <SDL_image.h>

namespace {

// Both pictures are converted to the same four-byte RGBA layout, whatever format their files use,
// so main can compare byte by byte. Returns null when either decoding or conversion fails;
// otherwise the caller owns the surface.
SDL_Surface* Load(const char* path) {
    SDL_Surface* loaded = IMG_Load(path);
    if (!loaded) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    return rgba;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zeko-png-diff A.png B.png\n");
        return 2;
    }
    SDL_Surface* a = Load(argv[1]);
    SDL_Surface* b = Load(argv[2]);
    if (!a || !b) {
        std::fprintf(stderr, "zeko-png-diff: cannot read %s\n", !a ? argv[1] : argv[2]);
        return 2;
    }
    if (a->w != b->w || a->h != b->h) {
        std::printf("sizes differ: %dx%d against %dx%d\n", a->w, a->h, b->w, b->h);
        return 1;
    }
    long differing = 0;
    int largest = 0;
    for (int y = 0; y < a->h; ++y) {
        // Rows are stepped by each surface's own pitch, in bytes, because a row may be padded
        // beyond its w * 4 bytes of pixels.
        const auto* pa = static_cast<const Uint8*>(a->pixels) + y * a->pitch;
        const auto* pb = static_cast<const Uint8*>(b->pixels) + y * b->pitch;
        for (int x = 0; x < a->w; ++x) {
            int most = 0;
            // A pixel's difference is its largest channel difference, alpha included: 10,20,30,255
            // against 12,20,25,255 gives 5. It adds one to the count however many channels differ.
            for (int c = 0; c < 4; ++c) most = std::max(most, std::abs(int(pa[x * 4 + c]) - int(pb[x * 4 + c])));
            differing += most > 0;
            largest = std::max(largest, most);
        }
    }
    std::printf("%ld of %d pixels differ, by at most %d\n", differing, a->w * a->h, largest);
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
    return differing == 0 ? 0 : 1;
}
