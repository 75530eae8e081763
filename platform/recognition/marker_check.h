#pragma once
// For editors: how well a room's marker pictures will scan. Each marker is scored by how many
// features it has and how much of the picture they cover; each pair of markers by how many
// features of one match the other in a consistent perspective (two markers that match well are
// told apart only by what differs between them, and open nothing when that part is hidden).
#include <string>
#include <vector>

#include "platform/recognition/marker_index.h"

namespace zeko::recognition {

struct MarkerScore {
    std::string id;
    int features = 0;
    double spread = 0;  // share of the picture's 4 x 4 cells that hold features
};

struct AlikeMarkers {
    std::string first, second;
    int matches = 0;
};

struct MarkerCheck {
    std::vector<MarkerScore> scores;
    std::vector<AlikeMarkers> alike;
    std::vector<std::string> warnings;  // one line each, naming the marker and what to do
};

struct MarkerCheckLimits {
    int fewFeatures = 200;
    double narrowSpread = 0.3;
    int alikeMatches = 25;
    double alikeLikeness = 0.6;
};

MarkerCheck CheckMarkers(const std::vector<MarkerFile>& files, ImageCodec& codec, const RecogniserOptions& options = {},
                         const MarkerCheckLimits& limits = {});

} // namespace zeko::recognition
