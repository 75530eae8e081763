#pragma once
// Where one HTTP/1.1 request ends in the bytes a connection has received so far. The server reads
// whole requests before a worker thread takes them, so a slow or hostile client holds buffered bytes
// and never a thread; this decides when a request is complete and which heads are refused.
#include <cstddef>
#include <string>
#include <string_view>

namespace zeko::server {

struct FrameLimits {
    size_t maxHead = 64 * 1024;  // request line and header lines, with the blank line
    size_t maxHeaderLines = 100;
    size_t maxBody = 64 * 1024;  // a longer body is left to the HTTP layer to refuse (413)
};

struct Frame {
    enum class State { NeedMore, Complete, Refused };
    State state = State::NeedMore;
    int refuseStatus = 0;       // Refused: 400 or 431 (the connection then closes)
    size_t headLength = 0;      // known once the head is complete
    size_t length = 0;          // Complete: the request's bytes (the head alone when bodyTooLarge)
    bool bodyTooLarge = false;  // the connection closes after the answer
    bool expectContinue = false;
    bool bodyComplete = false;
    // NeedMore with a complete head and a Content-Length: the bytes the whole request takes, so
    // that a receiver need not frame the request again until that many have arrived.
    size_t needed = 0;
    // The Range header's value and its whole line within the head ([rangeBegin, rangeEnd)),
    // so that the server can take it away from the HTTP layer and answer ranges itself.
    bool hasRange = false;
    std::string range;
    size_t rangeBegin = 0;
    size_t rangeEnd = 0;
};

Frame FrameRequest(std::string_view bytes, const FrameLimits& limits = {});

// The method and target of a request line, for logging a refused request ("-" when unknown).
std::string_view RequestLineMethod(std::string_view bytes);
std::string_view RequestLineTarget(std::string_view bytes);

} // namespace zeko::server
