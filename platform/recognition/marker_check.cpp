/*
 * Learns marker pictures with the same LearnMarker the index uses, scores them and compares the
 * usable ones in pairs, turning poor results into warnings. A marker with too few features still
 * gets its score, but has to reach the options' minimum to enter the pair comparison. That
 * comparison treats one marker's thumbnail as a camera frame showing the other, so it can use the
 * recogniser's Likeness as it is.
 */
#include "platform/recognition/marker_check.h"

#include <cmath>

#include <opencv2/calib3d.hpp>

#include "platform/recognition/frame_recogniser.h"

namespace zeko::recognition {
namespace {

// Share of a 4 x 4 grid whose cells hold at least three features, so a stray point or two does not
// count as cover. Five such cells give 5/16 = 0.31, just above the default narrowSpread of 0.3;
// four give 0.25 and a warning.
double Spread(const MarkerFeatures& m) {
    constexpr int kCells = 4;
    int count[kCells][kCells] = {};
    for (const cv::Point2f& p : m.points) {
        // At width 400, x = 250 gives 2.5 and so column 2; the clamp keeps a point on the far edge
        // in column 3.
        const int x = std::clamp(int(p.x * kCells / std::max(1, m.width)), 0, kCells - 1);
        const int y = std::clamp(int(p.y * kCells / std::max(1, m.height)), 0, kCells - 1);
        ++count[y][x];
    }
    int covered = 0;
    for (auto& row : count)
        for (int c : row) covered += c >= 3;
    return double(covered) / (kCells * kCells);
}

struct Match {
    int features = 0;
    double likeness = 0;
};

// Features of `a` whose nearest feature in `b` is clearly nearer than the second-nearest and that
// agree on one perspective; and how alike the two pictures look when `b` is laid onto `a` in that
// perspective, as the recogniser compares a frame with a marker.
Match MatchingFeatures(const MarkerFeatures& a, const MarkerFeatures& b, const RecogniserOptions& options) {
    cv::BFMatcher matcher(cv::NORM_HAMMING);
    std::vector<std::vector<cv::DMatch>> pairs;
    matcher.knnMatch(a.descriptors, b.descriptors, pairs, 2);
    std::vector<cv::Point2f> from, to;
    for (const auto& p : pairs)
        if (p.size() == 2 && p[0].distance < options.ratio * p[1].distance) {
            from.push_back(a.points[p[0].queryIdx]);
            to.push_back(b.points[p[0].trainIdx]);
        }
    // Too few pairs to fit a perspective to; the zeros returned fall below the default alike
    // limits.
    if (from.size() < 8) return {};
    cv::Mat inliers;
    const cv::Mat h = cv::findHomography(from, to, cv::RANSAC, options.ransacPixels, inliers);
    if (h.empty()) return {};
    // h leads from a's pixels to b's, but the picture sampled is b's thumbnail, so its scale is
    // applied after h. With b 640 wide and a thumbnail of 64, s is 0.1 and b's point (300, 200)
    // becomes (30, 20).
    const double s = double(b.thumb.cols) / std::max(1, b.width);
    const cv::Mat toThumb = (cv::Mat_<double>(3, 3) << s, 0, 0, 0, s, 0, 0, 0, 1);
    return {cv::countNonZero(inliers), Likeness(b.thumb, toThumb * h, a)};
}

std::string Percent(double share) { return std::to_string(int(std::lround(share * 100))) + " %"; }

} // namespace

MarkerCheck CheckMarkers(const std::vector<MarkerFile>& files, ImageCodec& codec, const RecogniserOptions& options,
                         const MarkerCheckLimits& limits) {
    MarkerCheck check;
    RecogniserOptions learning = options;
    learning.minMarkerFeatures = 1;  // scored here rather than left out
    std::vector<std::shared_ptr<const MarkerFeatures>> learned;
    for (const MarkerFile& file : files) {
        // With the minimum at 1, this still fails for a picture that cannot be read or has no
        // features at all; such a marker gets a warning but no score.
        auto marker = LearnMarker(file, codec, learning);
        if (!marker) {
            check.warnings.push_back(file.id + ": cannot be used (" + marker.error() + "); the app leaves it out");
            continue;
        }
        const MarkerFeatures& m = **marker;
        MarkerScore score{m.id, int(m.keypoints.size()), Spread(m)};
        check.scores.push_back(score);
        if (score.features < options.minMarkerFeatures)
            check.warnings.push_back(m.id + ": only " + std::to_string(score.features) + " features; the app leaves it out (it needs " +
                                     std::to_string(options.minMarkerFeatures) + "); use a picture with more detail and contrast");
        else if (score.features < limits.fewFeatures)
            check.warnings.push_back(m.id + ": only " + std::to_string(score.features) +
                                     " features; it will scan badly from afar or in dim light; use a picture with more detail and contrast");
        if (score.features >= options.minMarkerFeatures && score.spread < limits.narrowSpread)
            check.warnings.push_back(m.id + ": its features cover only " + Percent(score.spread) +
                                     " of the picture; it will scan badly when that part is covered, in shadow or reflecting");
        if (score.features >= options.minMarkerFeatures) learned.push_back(*marker);
    }
    for (std::size_t i = 0; i < learned.size(); ++i)
        for (std::size_t j = i + 1; j < learned.size(); ++j) {
            const Match m = MatchingFeatures(*learned[i], *learned[j], options);
            const int matches = m.features;
            // Both limits must be reached: 40 matching features with a likeness of 0.5 are not
            // reported under the defaults.
            if (matches < limits.alikeMatches || m.likeness < limits.alikeLikeness) continue;
            check.alike.push_back({learned[i]->id, learned[j]->id, matches});
            check.warnings.push_back(learned[i]->id + " and " + learned[j]->id + " look alike (" + std::to_string(matches) +
                                     " matching features, " + Percent(m.likeness) + " alike laid on each other); when the part that tells them apart is hidden the app opens neither; "
                                     "make them differ more");
        }
    return check;
}

} // namespace zeko::recognition
