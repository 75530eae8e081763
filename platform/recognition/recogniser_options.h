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
    int frameFeatures = 1500;
    int minMarkerFeatures = 60;    // a marker with fewer is left out: it would not scan reliably
    float ratio = 0.85f;           // nearest / second-nearest descriptor distance
    int candidates = 3;            // markers checked geometrically per frame, by votes
    int minVotes = 8;
    double ransacPixels = 5.0;     // in frame pixels, after scaling
    int minInliers = 10;           // enough with the picture comparison below to guard against chance fits
    double minLikeness = 0.3;      // correlation of the frame, warped back, with the marker
    double likenessMargin = 0.04;  // the best marker must be this much more alike than the runner-up
    int thumbWidth = 160;          // the marker pictures kept for that comparison
    int frameFastThreshold = 10;   // lower than the markers': camera frames are softer
    int threads = 2;               // learning markers, and OpenCV's own loops
};

} // namespace zeko::recognition
