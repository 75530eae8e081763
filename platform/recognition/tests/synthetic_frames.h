#pragma once
// Camera frames made from marker pictures, as a hand-held camera would see them: the marker
// warped into a cluttered picture (perspective, a third of its size, turned), then blurred, with
// sensor noise, or partly covered by a hand. Seeded, so every run makes the same frames.
#include <string>
#include <vector>

#include <opencv2/core.hpp>

namespace zeko::recognition::test {

struct SyntheticFrame {
    cv::Mat grey;         // 640 x 480
    std::string markerId; // empty: no marker in the frame
    std::string how;      // what was done to it, for failure messages
};

struct NamedPicture {
    std::string id;
    cv::Mat grey;
};

// `count` frames, frame i showing markers[i % markers.size()] over backgrounds[i % backgrounds.size()],
// going through the kinds of distortion in turn.
std::vector<SyntheticFrame> FramesWithMarkers(const std::vector<NamedPicture>& markers, const std::vector<cv::Mat>& backgrounds,
                                              int count, unsigned seed);
// `count` frames of the backgrounds alone, moved, blurred and noisy like the others.
std::vector<SyntheticFrame> FramesWithoutMarkers(const std::vector<cv::Mat>& backgrounds, int count, unsigned seed);

// The demo room's marker pictures (targets/<id>.jpg) in grey, read through the app's codec.
std::vector<NamedPicture> DemoMarkers();
// Cluttered pictures of rooms without a marker, 800 x 600.
std::vector<cv::Mat> ClutterBackgrounds(int count, unsigned seed);
std::string DemoTargetsFolder();

} // namespace zeko::recognition::test
