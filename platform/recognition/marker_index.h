#pragma once
// The markers of one room, learned: each marker picture's features and descriptors, and one
// approximate-nearest-neighbour index over all descriptors, so that a camera frame is matched
// against every marker of the room at once.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/features2d.hpp>

#include "engine/services.h"
#include "platform/recognition/recogniser_options.h"

namespace zeko::recognition {

struct MarkerFile {
    std::string id;    // the target's id
    std::string path;  // its marker picture
};

// What one marker picture taught: the picture's size (after scaling), its feature points and
// their descriptors, and the stamp of the file they came from.
struct MarkerFeatures {
    std::string id;
    std::string path;
    std::uintmax_t fileBytes = 0;
    std::filesystem::file_time_type modified{};
    int width = 0;
    int height = 0;
    std::vector<cv::Point2f> points;
    std::vector<cv::KeyPoint> keypoints;
    cv::Mat descriptors;
    cv::Mat thumb;  // the picture in grey, thumbWidth wide, for comparing pixels
};

// Features of one picture by the options' method; at most `count` of the strongest.
void DetectFeatures(const cv::Mat& grey, const RecogniserOptions& options, int count, int fastThreshold,
                    std::vector<cv::KeyPoint>& keypoints, cv::Mat& descriptors);

// Learns one marker; an error says why it is left out (missing, corrupt, too large, too few features).
Result<std::shared_ptr<const MarkerFeatures>> LearnMarker(const MarkerFile& file, ImageCodec& codec,
                                                          const RecogniserOptions& options);

class MarkerIndex {
public:
    const std::vector<std::shared_ptr<const MarkerFeatures>>& markers() const { return m_markers; }
    bool empty() const { return m_markers.empty(); }
    // Nearest two markers' descriptors for each row of `descriptors`; DMatch::imgIdx is the marker.
    void NearestTwo(const cv::Mat& descriptors, std::vector<std::vector<cv::DMatch>>& matches) const;

private:
    friend struct MarkerIndexBuild;
    std::vector<std::shared_ptr<const MarkerFeatures>> m_markers;
    // knnMatch is not const in OpenCV's interface; the index is searched from one thread at a time.
    mutable cv::Ptr<cv::DescriptorMatcher> m_matcher;
};

struct IndexReport {
    int learned = 0;                  // markers whose pictures were (re)read
    int reused = 0;                   // unchanged since the previous index
    std::vector<std::string> leftOut; // one log line per marker left out
};

// The index for `files`. A marker whose file has the same size and change time as in `previous`
// keeps the features learned then; the others are read again. Markers that cannot be learned are
// left out and listed in the report. Learning runs on `threads` threads and stops early (with the
// markers learned so far) once `cancelled` says so.
std::shared_ptr<MarkerIndex> BuildMarkerIndex(const std::vector<MarkerFile>& files, const MarkerIndex* previous,
                                              ImageCodec& codec, const RecogniserOptions& options, IndexReport* report = nullptr,
                                              const std::function<bool()>& cancelled = {});

} // namespace zeko::recognition
