#include "platform/recognition/frame_recogniser.h"

#include <algorithm>
#include <cmath>

#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>

namespace zeko::recognition {
namespace {

float Cross(cv::Point2f a, cv::Point2f b, cv::Point2f c) { return (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x); }

float Length(cv::Point2f a, cv::Point2f b) { return std::hypot(a.x - b.x, a.y - b.y); }

} // namespace

double Likeness(const cv::Mat& frame, const cv::Mat& homography, const MarkerFeatures& marker) {
    if (marker.thumb.empty()) return 1;
    // From thumbnail pixels to marker pixels to frame pixels.
    const double s = double(marker.width) / marker.thumb.cols;
    const cv::Mat toMarker = (cv::Mat_<double>(3, 3) << s, 0, 0, 0, s, 0, 0, 0, 1);
    const cv::Mat toFrame = homography * toMarker;
    cv::Mat seen, inside;
    cv::warpPerspective(frame, seen, toFrame, marker.thumb.size(), cv::INTER_AREA | cv::WARP_INVERSE_MAP);
    cv::warpPerspective(cv::Mat(frame.size(), CV_8UC1, cv::Scalar(255)), inside, toFrame, marker.thumb.size(),
                        cv::INTER_NEAREST | cv::WARP_INVERSE_MAP);
    // Correlation over the part of the marker inside the frame.
    cv::Scalar meanSeen, sdSeen, meanMarker, sdMarker;
    cv::meanStdDev(seen, meanSeen, sdSeen, inside);
    cv::meanStdDev(marker.thumb, meanMarker, sdMarker, inside);
    if (sdSeen[0] < 1 || sdMarker[0] < 1) return 0;
    cv::Mat a, b;
    seen.convertTo(a, CV_32F, 1, -meanSeen[0]);
    marker.thumb.convertTo(b, CV_32F, 1, -meanMarker[0]);
    const double n = cv::countNonZero(inside);
    if (n < 1) return 0;
    cv::Mat product = a.mul(b);
    return cv::sum(product.setTo(0, inside == 0))[0] / (n * sdSeen[0] * sdMarker[0]);
}

bool PlausibleOutline(const std::array<cv::Point2f, 4>& c, cv::Size frame) {
    // In image coordinates (y down) the corners run clockwise, so every turn has the same, positive sign.
    for (int i = 0; i < 4; ++i)
        if (Cross(c[i], c[(i + 1) % 4], c[(i + 2) % 4]) <= 0) return false;
    float shortest = 1e9f, longest = 0;
    for (int i = 0; i < 4; ++i) {
        const float side = Length(c[i], c[(i + 1) % 4]);
        shortest = std::min(shortest, side);
        longest = std::max(longest, side);
    }
    const double area = std::abs(cv::contourArea(std::vector<cv::Point2f>(c.begin(), c.end())));
    const double frameArea = double(frame.width) * frame.height;
    return shortest >= 20 && longest <= 8 * shortest && area >= 0.01 * frameArea && area <= 6 * frameArea;
}

std::optional<Detection> RecogniseFrame(const MarkerIndex& index, const cv::Mat& grey, const RecogniserOptions& options) {
    if (index.empty() || grey.empty()) return std::nullopt;
    cv::Mat frame = grey;
    float scale = 1;
    if (std::max(grey.cols, grey.rows) > options.frameLongSide) {
        scale = float(options.frameLongSide) / float(std::max(grey.cols, grey.rows));
        cv::resize(grey, frame, cv::Size(int(grey.cols * scale + 0.5f), int(grey.rows * scale + 0.5f)), 0, 0, cv::INTER_AREA);
    }
    std::vector<cv::KeyPoint> keypoints;
    cv::Mat descriptors;
    DetectFeatures(frame, options, options.frameFeatures, options.frameFastThreshold, keypoints, descriptors);
    if (keypoints.size() < std::size_t(options.minInliers)) return std::nullopt;

    // Votes: a frame feature whose nearest descriptor in the whole index is clearly nearer than the
    // second-nearest votes for that descriptor's marker.
    std::vector<std::vector<cv::DMatch>> nearest;
    index.NearestTwo(descriptors, nearest);
    const auto& markers = index.markers();
    std::vector<std::vector<cv::DMatch>> votes(markers.size());
    for (const auto& pair : nearest) {
        if (pair.empty()) continue;
        const cv::DMatch& best = pair[0];
        if (best.imgIdx < 0 || best.imgIdx >= int(markers.size())) continue;
        if (pair.size() >= 2 && best.distance >= options.ratio * pair[1].distance) continue;
        votes[best.imgIdx].push_back(best);
    }
    std::vector<int> order(markers.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = int(i);
    std::sort(order.begin(), order.end(), [&](int a, int b) { return votes[a].size() > votes[b].size(); });

    // Each marker that fits geometrically is then compared with the frame picture by picture: the
    // frame is warped back onto the marker and their correlation taken. Two prints of one painting
    // that differ only in a caption fit equally well in geometry; the pixels tell them apart when
    // the caption is in view, and when it is not, nothing is opened rather than the wrong exhibit.
    std::optional<Detection> found;
    double bestLikeness = -1, runnerUp = -1;
    for (int n = 0; n < options.candidates && n < int(order.size()); ++n) {
        const int m = order[n];
        if (int(votes[m].size()) < options.minVotes) break;
        const MarkerFeatures& marker = *markers[m];
        std::vector<cv::Point2f> from, to;
        for (const cv::DMatch& v : votes[m]) {
            from.push_back(marker.points[v.trainIdx]);
            to.push_back(keypoints[v.queryIdx].pt);
        }
        cv::Mat inlierMask;
        cv::Mat h = cv::findHomography(from, to, cv::RANSAC, options.ransacPixels, inlierMask, 2000, 0.995);
        if (h.empty()) continue;
        const int inliers = cv::countNonZero(inlierMask);
        if (inliers < options.minInliers) continue;
        std::vector<cv::Point2f> box = {{0, 0}, {float(marker.width), 0}, {float(marker.width), float(marker.height)},
                                        {0, float(marker.height)}};
        std::vector<cv::Point2f> projected;
        cv::perspectiveTransform(box, projected, h);
        Detection d;
        d.id = marker.id;
        d.inliers = inliers;
        for (int i = 0; i < 4; ++i) d.corners[i] = projected[i];
        if (!PlausibleOutline(d.corners, frame.size())) continue;
        const double likeness = Likeness(frame, h, marker);
        if (likeness < options.minLikeness) continue;
        for (auto& c : d.corners) c /= scale;
        if (likeness > bestLikeness) {
            runnerUp = bestLikeness;
            bestLikeness = likeness;
            found = d;
        } else {
            runnerUp = std::max(runnerUp, likeness);
        }
    }
    if (found && runnerUp > bestLikeness - options.likenessMargin) return std::nullopt;
    return found;
}

} // namespace zeko::recognition
