#pragma once
// How the GStreamer media service plays: where the sound goes and how it reaches servers.
#include <chrono>
#include <string>
#include <vector>

namespace zeko::platform {

enum class AudioOutput {
    Device,  // the system's default output
    Silent,  // a sink that keeps time but plays nothing (tests, headless runs)
};

struct GstMediaSettings {
    AudioOutput audio = AudioOutput::Device;
    // Extra CA certificates for https sources, as the HTTP client's setting; the system's are
    // used without it. Certificates are always checked.
    std::string caFile;
    // "HOST:PORT:CONNECT-HOST:CONNECT-PORT" entries, as curl's CONNECT_TO: an http address of
    // HOST:PORT is fetched from CONNECT-HOST:CONNECT-PORT (the demo's fixed host name).
    std::vector<std::string> connectTo;
    // A source not prepared after this much real time fails: some broken files stall GStreamer's
    // preparation without an error. The same bound as a connection that never comes.
    std::chrono::milliseconds prepareTimeout{15000};
};

// The address GStreamer opens for a location: local paths (plain or "file://", taken raw)
// become file URIs, http(s) addresses go through the connect-to mappings. Empty for an empty
// location.
std::string MediaUri(const std::string& location, const GstMediaSettings& settings);

} // namespace zeko::platform
