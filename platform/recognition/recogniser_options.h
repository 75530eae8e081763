#pragma once
// The recogniser's settings. The defaults are the ones measured in bench/recognition and checked
// by the synthetic frames of the recognition tests.
namespace zeko::recognition {

enum class FeatureKind { Orb, Akaze };

struct RecogniserOptions {
    FeatureKind features = FeatureKind::Orb;
    int markerLongSide = 640;      // marker pictures are scaled down to this before learning
    int frameLongSide = 640;       // camera frames likewise
    int markerFeatures = 600;
    int frameFeatures = 1200;
    int minMarkerFeatures = 60;    // a marker with fewer is left out: it would not scan reliably
    float ratio = 0.85f;           // nearest / second-nearest descriptor distance
    int candidates = 3;            // markers checked geometrically per frame, by votes
    int minVotes = 8;
    double ransacPixels = 5.0;     // in frame pixels, after scaling
    int minInliers = 15;
    float ambiguity = 2.0f;        // the best marker needs this many times the runner-up's inliers
    int threads = 2;               // learning markers, and OpenCV's own loops
};

} // namespace zeko::recognition
