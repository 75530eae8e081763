#pragma once
// Runs a GStreamer encoding pipeline fed from memory: raw samples or frames in, a file out.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/result.h"

typedef struct _GstElement GstElement;

namespace zeko::demo {

struct EncodeJob {
    std::string pipeline;  // gst-launch description with an appsrc named "src" and a filesink named "sink"
    std::string caps;      // caps of the raw data pushed into "src"
    uint64_t frameDuration; // nanoseconds per pushed buffer
    // Returns the next buffer's bytes, or false when the stream ends.
    std::function<bool(std::vector<uint8_t>& bytes)> next;
    // Called with the pipeline before it starts, to set tags or properties.
    std::function<void(GstElement* pipeline)> prepare;
};

// Starts GStreamer once; an error names what is missing.
Result<void> InitGstreamer();
Result<void> Encode(const EncodeJob& job, const std::filesystem::path& output);

} // namespace zeko::demo
