#pragma once
// Short films and sounds made on the spot with GStreamer's test sources, for the media tests and
// benchmarks (each takes well under a second).
#include <string>

#include "engine/result.h"

namespace zeko::platform::test {

struct FilmSpec {
    double seconds = 1;
    int width = 64;
    int height = 48;
    int fps = 30;
    // videotestsrc's pattern: "smpte", "ball", "solid-color" (with `colour`, 0xAARRGGBB) …
    std::string pattern = "smpte";
    unsigned colour = 0xFF00FF00;
};

// A VP8 film in WebM.
Result<void> MakeFilm(const std::string& path, const FilmSpec& spec = {});
// A sine tone as MP3 with a Xing header (so its length is known before it plays) and ID3 tags.
Result<void> MakeMp3(const std::string& path, double seconds = 1);
// Runs a gst-launch description to its end (bounded wait); for media of other shapes.
Result<void> RunPipeline(const std::string& description);

} // namespace zeko::platform::test
