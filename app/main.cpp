#include <malloc.h>

#include "app/app_runner.h"

int main(int argc, char** argv) {
    // Each thread that allocates (picture decoders, rasterisers, the recogniser, curl) otherwise
    // gets an arena of its own, which keeps what it freed; two hold the idle app 13 MB smaller.
    mallopt(M_ARENA_MAX, 2);
    return zeko::app::RunApp(argc, argv);
}
