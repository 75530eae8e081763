/*
 * Turns marker pictures into features and gathers them into an index that looks up a frame's
 * descriptors across all its markers at once. BuildMarkerIndex takes unchanged markers over from a
 * previous index, learns the rest on several threads, then adds them in file order and trains the
 * matcher once. A marker's position in the index is also the image number in the matcher's
 * results, so both lists must keep the same order.
 */
#include "platform/recognition/marker_index.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <thread>

#include <opencv2/flann.hpp>
#include <opencv2/imgproc.hpp>

#include "platform/recognition/marker_picture.h"

namespace zeko::recognition {

// Replaces whatever the two outputs held; on return row i of descriptors belongs to keypoint i.
// fastThreshold matters to ORB alone.
void DetectFeatures(const cv::Mat& grey, const RecogniserOptions& options, int count, int fastThreshold,
                    std::vector<cv::KeyPoint>& keypoints, cv::Mat& descriptors) {
    keypoints.clear();
    descriptors.release();
    if (options.features == FeatureKind::Orb) {
        cv::Ptr<cv::ORB> orb = cv::ORB::create(count, 1.2f, 8, 31, 0, 2, cv::ORB::HARRIS_SCORE, 31, fastThreshold);
        orb->detectAndCompute(grey, cv::noArray(), keypoints, descriptors);
        return;
    }
    cv::Ptr<cv::AKAZE> akaze = cv::AKAZE::create(cv::AKAZE::DESCRIPTOR_MLDB, 0, 3, 0.0008f);
    akaze->detect(grey, keypoints);
    // Trimmed between detecting and computing, so descriptors are made only for the strongest
    // keypoints.
    cv::KeyPointsFilter::retainBest(keypoints, count);
    akaze->compute(grey, keypoints, descriptors);
}

Result<std::shared_ptr<const MarkerFeatures>> LearnMarker(const MarkerFile& file, ImageCodec& codec,
                                                          const RecogniserOptions& options) {
    auto marker = std::make_shared<MarkerFeatures>();
    marker->id = file.id;
    marker->path = file.path;
    // Size and time are taken before the picture is read: if the file changes in between, the
    // stored stamp is the old one and the next build learns it again.
    std::error_code ec;
    marker->fileBytes = std::filesystem::file_size(file.path, ec);
    if (!ec) marker->modified = std::filesystem::last_write_time(file.path, ec);
    auto grey = ReadMarkerPicture(file.path, codec, options.markerLongSide);
    if (!grey) return Error{grey.error()};
    marker->width = grey->cols;
    marker->height = grey->rows;
    DetectFeatures(*grey, options, options.markerFeatures, 12, marker->keypoints, marker->descriptors);
    // The thumbnail keeps the picture's proportions (640 x 480 at a thumbWidth of 64 gives 64 x
    // 48); a very wide strip still gets one row.
    cv::resize(*grey, marker->thumb, cv::Size(options.thumbWidth, std::max(1, grey->rows * options.thumbWidth / grey->cols)), 0, 0,
               cv::INTER_AREA);
    if (int(marker->keypoints.size()) < options.minMarkerFeatures)
        return Error{"too few features (" + std::to_string(marker->keypoints.size()) + ", at least " +
                     std::to_string(options.minMarkerFeatures) + ")"};
    // Same order as the descriptor rows, so a match's descriptor index also picks its point.
    for (const cv::KeyPoint& k : marker->keypoints) marker->points.push_back(k.pt);
    return std::shared_ptr<const MarkerFeatures>(std::move(marker));
}

// The hashing can miss neighbours, so an entry may hold fewer than two matches and callers must
// check its size. An index without markers has no matcher and gives an empty list.
void MarkerIndex::NearestTwo(const cv::Mat& descriptors, std::vector<std::vector<cv::DMatch>>& matches) const {
    matches.clear();
    if (!m_matcher || descriptors.empty()) return;
    m_matcher->knnMatch(descriptors, matches, 2);
}

// Add every marker, then call Finish once: the matcher knows only the descriptors present at that
// point.
struct MarkerIndexBuild {
    static void Add(MarkerIndex& index, std::shared_ptr<const MarkerFeatures> marker) { index.m_markers.push_back(std::move(marker)); }
    static void Finish(MarkerIndex& index) {
        if (index.m_markers.empty()) return;
        // Locality-sensitive hashing suits binary descriptors. Few tables with long keys keep the
        // buckets small even when many markers share plain shapes. OpenCV keeps a bitset of 2^bits
        // per table whatever the markers, so the key grows with the descriptors to keep the buckets
        // as full as measured in bench/recognition over 200 markers (~100,000 descriptors): 3 tables
        // of 27 bits (16 MiB each), probing neighbouring buckets once, 25 ms a frame, where 4 of 28
        // bits took 23 ms but 128 MiB and 4 of 24 bits 44 ms. The demo's 24 markers need 24 bits.
        std::size_t descriptors = 0;
        for (const auto& m : index.m_markers) descriptors += std::size_t(m->descriptors.rows);
        // 100,000 descriptors give log2 16.6, rounded to 17, plus 10 = 27 bits; 12,000 give 14 +
        // 10 = 24. The inner max keeps log2 away from zero.
        const int keyBits = std::clamp(int(std::lround(std::log2(double(std::max<std::size_t>(descriptors, 1))))) + 10, 16, 27);
        index.m_matcher = cv::makePtr<cv::FlannBasedMatcher>(cv::makePtr<cv::flann::LshIndexParams>(3, keyBits, 1),
                                                             cv::makePtr<cv::flann::SearchParams>(64));
        std::vector<cv::Mat> all;
        for (const auto& m : index.m_markers) all.push_back(m->descriptors);
        index.m_matcher->add(all);
        index.m_matcher->train();
    }
};

std::shared_ptr<MarkerIndex> BuildMarkerIndex(const std::vector<MarkerFile>& files, const MarkerIndex* previous,
                                              ImageCodec& codec, const RecogniserOptions& options, IndexReport* report,
                                              const std::function<bool()>& cancelled) {
    std::map<std::string, std::shared_ptr<const MarkerFeatures>> known;
    if (previous)
        for (const auto& m : previous->markers()) known[m->path] = m;

    std::vector<std::shared_ptr<const MarkerFeatures>> learned(files.size());
    std::vector<std::string> problems(files.size());
    std::vector<std::size_t> toLearn;
    int reused = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        auto it = known.find(files[i].path);
        std::error_code ec;
        const auto bytes = std::filesystem::file_size(files[i].path, ec);
        const auto modified = ec ? std::filesystem::file_time_type{} : std::filesystem::last_write_time(files[i].path, ec);
        // The options are not compared, so previous has to come from a build with the same ones.
        if (!ec && it != known.end() && it->second->id == files[i].id && it->second->fileBytes == bytes &&
            it->second->modified == modified) {
            learned[i] = it->second;
            ++reused;
        } else {
            toLearn.push_back(i);
        }
    }

    std::atomic<std::size_t> next{0};
    auto work = [&] {
        // Each worker claims the next number, so every slot of learned and problems has at most
        // one writer and needs no lock. codec and cancelled can be called from several threads at
        // once and must allow that.
        for (std::size_t k; (k = next.fetch_add(1)) < toLearn.size() && !(cancelled && cancelled());) {
            const std::size_t i = toLearn[k];
            auto marker = LearnMarker(files[i], codec, options);
            if (marker) learned[i] = *marker;
            else problems[i] = "marker " + files[i].id + " (" + files[i].path + ") left out: " + marker.error();
        }
    };
    std::vector<std::thread> helpers;
    // The calling thread works too: with options.threads at 4 and two files to learn, one helper
    // is started.
    const int threads = std::max(1, std::min<int>(options.threads, int(toLearn.size())));
    for (int t = 1; t < threads; ++t) helpers.emplace_back(work);
    work();
    for (auto& h : helpers) h.join();

    auto index = std::make_shared<MarkerIndex>();
    IndexReport r;
    r.reused = reused;
    // Going by file rather than by order of finishing keeps the markers' order independent of
    // thread timing; empty slots are skipped.
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (learned[i]) MarkerIndexBuild::Add(*index, learned[i]);
        if (!problems[i].empty()) r.leftOut.push_back(problems[i]);
    }
    r.learned = int(toLearn.size()) - int(r.leftOut.size());
    MarkerIndexBuild::Finish(*index);
    if (report) *report = std::move(r);
    return index;
}

} // namespace zeko::recognition
