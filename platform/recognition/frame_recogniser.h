#pragma once
// Finds which marker of an index a camera frame shows: the frame's features are matched against
// the whole index (ratio test), the markers with the most votes are checked one by one with a
// RANSAC homography, and the one with the most inliers is taken if it passes the thresholds and
// its outline is a plausible view of a flat picture.
#include <array>
#include <optional>
#include <string>

#include <opencv2/core.hpp>

#include "platform/recognition/marker_index.h"
#include "platform/recognition/recogniser_options.h"

namespace zeko::recognition {

struct Detection {
    std::string id;
    // The marker's corners in the frame (top left, top right, bottom right, bottom left), in the
    // frame's pixels, origin top left.
    std::array<cv::Point2f, 4> corners;
    int inliers = 0;
};

// `grey` is the whole camera frame in grey at any size; it is scaled to the options' frame size.
std::optional<Detection> RecogniseFrame(const MarkerIndex& index, const cv::Mat& grey, const RecogniserOptions& options);

// How alike the frame, warped back onto the marker by `homography` (marker to frame pixels), is to
// the marker's thumbnail: their correlation over the part of the marker in view, -1 to 1.
double Likeness(const cv::Mat& frame, const cv::Mat& homography, const MarkerFeatures& marker);

// Whether four corners (in order) make a convex, unmirrored, not too thin quadrilateral of a
// sensible size in a frame of `frame` pixels.
bool PlausibleOutline(const std::array<cv::Point2f, 4>& corners, cv::Size frame);

} // namespace zeko::recognition
