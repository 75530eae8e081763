/*
 * Finds where one HTTP request ends in a buffer of received bytes, and refuses heads whose framing
 * is malformed or ambiguous. FrameRequest locates the end of the head, walks its header lines for
 * the few that matter here, then measures the body by Content-Length or by its chunks. It keeps
 * nothing between calls, so a longer buffer is examined again from its beginning. The two
 * request-line functions work separately, and pull out a method and target even from input that
 * can't be framed.
 */
#include "RequestFramer.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace zeko::server {

namespace {

// The size comparison must come first, as std::equal reads as many characters from b as a has.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// A decimal Content-Length; nothing when it is not one or does not fit.
std::optional<size_t> Decimal(std::string_view text) {
    // Eighteen digits stay below 10^18, so the sum can't overflow a 64-bit size_t. Signs and inner
    // spaces are refused as non-digits.
    if (text.empty() || text.size() > 18) return std::nullopt;
    size_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<size_t>(c - '0');
    }
    return value;
}

// Works on a copy, and whatever was already found, such as headLength, stays in the returned
// frame.
Frame Refuse(Frame frame, int status) {
    frame.state = Frame::State::Refused;
    frame.refuseStatus = status;
    return frame;
}

// The end of a chunked body that starts at begin: its length in bytes, 0 while more is needed,
// or nothing when the body is malformed. tooLarge is set when its data passes maxBody.
std::optional<size_t> ChunkedEnd(std::string_view bytes, size_t begin, size_t maxBody, bool& tooLarge) {
    constexpr size_t kMaxLine = 1024;
    constexpr size_t kNeedMore = std::string_view::npos - 1;
    constexpr size_t kMalformed = std::string_view::npos;
    size_t at = begin;
    // The next line from at (without its CRLF), or kNeedMore, or kMalformed when it is too long.
    std::string_view line;
    // On success it sets line, moves at past the CRLF and returns 0; the two nonzero results leave
    // both untouched. An unfinished line may wait for more bytes only up to kMaxLine.
    const auto nextLine = [&]() -> size_t {
        const size_t lineEnd = bytes.find("\r\n", at);
        if (lineEnd == std::string_view::npos) return bytes.size() - at > kMaxLine ? kMalformed : kNeedMore;
        if (lineEnd - at > kMaxLine) return kMalformed;
        line = bytes.substr(at, lineEnd - at);
        at = lineEnd + 2;
        return 0;
    };
    size_t data = 0;
    while (true) {
        if (const size_t r = nextLine()) return r == kNeedMore ? std::optional<size_t>(0) : std::nullopt;
        // Anything after a semicolon is a chunk extension and is ignored: "1a;x=y" gives the size
        // 26.
        const std::string_view digits = Trim(line.substr(0, line.find(';')));
        // Eight hex digits limit a chunk to 0xFFFFFFFF, which keeps the additions below from
        // wrapping with a 64-bit size_t.
        if (digits.empty() || digits.size() > 8) return std::nullopt;
        size_t size = 0;
        for (char c : digits) {
            const int digit = std::isxdigit(static_cast<unsigned char>(c)) ? (std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (std::tolower(c) - 'a' + 10)) : -1;
            if (digit < 0) return std::nullopt;
            size = size * 16 + static_cast<size_t>(digit);
        }
        if (size == 0) break;
        // The announced size is counted before its data arrives, so an oversized chunk is reported
        // without waiting for it.
        data += size;
        // Tiny chunks carry more framing than data: the bytes on the wire count too.
        if (data > maxBody || at - begin > 2 * maxBody) {
            tooLarge = true;
            return std::nullopt;
        }
        // Must precede the CRLF check, or a chunk still arriving would be taken for a malformed
        // one.
        if (bytes.size() < at + size + 2) return 0;
        if (bytes.substr(at + size, 2) != "\r\n") return std::nullopt;
        at += size + 2;
    }
    // Trailer lines, then the blank line.
    while (true) {
        if (const size_t r = nextLine()) return r == kNeedMore ? std::optional<size_t>(0) : std::nullopt;
        // For "3\r\nabc\r\n0\r\n\r\n" at moves 3, 8, 11, 13 and the result is 13. Even an empty
        // body takes 5 bytes, which leaves 0 free to mean that more is needed.
        if (line.empty()) return at - begin;
    }
}

} // namespace

Frame FrameRequest(std::string_view bytes, const FrameLimits& limits) {
    Frame frame;
    // Blank lines before a request line are allowed (a client may send CRLF after a body).
    size_t start = 0;
    while (bytes.substr(start, 2) == "\r\n") start += 2;
    const size_t headEnd = bytes.find("\r\n\r\n", start);
    if (headEnd == std::string_view::npos) {
        if (bytes.size() > limits.maxHead) return Refuse(frame, 431);
        return frame;
    }
    // Counted from the start of the buffer, so skipped blank lines are included in this and in the
    // lengths built on it.
    frame.headLength = headEnd + 4;
    if (frame.headLength > limits.maxHead) return Refuse(frame, 431);

    std::optional<size_t> contentLength;
    bool chunked = false;
    size_t lines = 0;
    size_t at = bytes.find("\r\n", start) + 2;  // after the request line
    // The bound is the offset of the closing blank line. For "GET / HTTP/1.1\r\nHost: a\r\n\r\n"
    // headLength is 27, and the loop runs from 16 to 25. Without headers it doesn't run at all.
    while (at < frame.headLength - 2) {
        const size_t lineEnd = bytes.find("\r\n", at);
        const std::string_view line = bytes.substr(at, lineEnd - at);
        const size_t lineBegin = at;
        at = lineEnd + 2;
        if (++lines > limits.maxHeaderLines) return Refuse(frame, 431);
        // Folded lines are obsolete and a way to hide a header from one parser but not another.
        if (line.empty() || line.front() == ' ' || line.front() == '\t') return Refuse(frame, 400);
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0) return Refuse(frame, 400);
        const std::string_view name = line.substr(0, colon);
        // With a space before the colon, "Content-Length :" would match none of the names below
        // and its length would go unnoticed.
        if (name.back() == ' ' || name.back() == '\t') return Refuse(frame, 400);
        const std::string_view value = Trim(line.substr(colon + 1));
        if (EqualsNoCase(name, "Content-Length")) {
            const auto length = Decimal(value);
            // A repeated length is tolerated when the numbers agree, since then the body's end
            // isn't in doubt.
            if (!length || (contentLength && *contentLength != *length)) return Refuse(frame, 400);
            contentLength = length;
        } else if (EqualsNoCase(name, "Transfer-Encoding")) {
            // Only a single, plain "chunked" is accepted; a list such as "gzip, chunked" gets a
            // 400.
            if (!EqualsNoCase(value, "chunked") || chunked) return Refuse(frame, 400);
            chunked = true;
        } else if (EqualsNoCase(name, "Expect")) {
            frame.expectContinue = EqualsNoCase(value, "100-continue");
        } else if (EqualsNoCase(name, "Range")) {
            if (frame.hasRange) return Refuse(frame, 400);
            frame.hasRange = true;
            frame.range = std::string(value);
            // The offsets cover the whole line with its CRLF, so removing that stretch leaves the
            // other header lines intact.
            frame.rangeBegin = lineBegin;
            frame.rangeEnd = at;
        }
    }
    // Both framings at once is how requests are smuggled past a proxy: refused.
    if (chunked && contentLength) return Refuse(frame, 400);

    frame.state = Frame::State::Complete;
    if (chunked) {
        bool tooLarge = false;
        const auto end = ChunkedEnd(bytes, frame.headLength, limits.maxBody, tooLarge);
        if (tooLarge) {
            frame.bodyTooLarge = true;
            frame.length = frame.headLength;
            return frame;
        }
        if (!end) return Refuse(frame, 400);
        if (*end == 0) {
            frame.state = Frame::State::NeedMore;
            return frame;
        }
        frame.bodyComplete = true;
        frame.length = frame.headLength + *end;
        return frame;
    }
    // A request with neither framing header has no body and ends with its head.
    const size_t body = contentLength.value_or(0);
    // Tested before the missing bytes, so the caller learns of an oversized body at once. The
    // frame is then Complete, but its length covers the head alone.
    if (body > limits.maxBody) {
        frame.bodyTooLarge = true;
        frame.length = frame.headLength;
        return frame;
    }
    if (bytes.size() - frame.headLength < body) {
        frame.state = Frame::State::NeedMore;
        // The total buffer size to wait for: a head of 100 bytes with a 50-byte body needs 150.
        frame.needed = frame.headLength + body;
        return frame;
    }
    frame.bodyComplete = true;
    // Bytes beyond this length belong to the next request on the connection.
    frame.length = frame.headLength + body;
    return frame;
}

std::string_view RequestLineMethod(std::string_view bytes) {
    while (bytes.substr(0, 2) == "\r\n") bytes.remove_prefix(2);
    const size_t space = bytes.find(' ');
    // A missing CRLF makes find return npos, which is never below space, so the method is found
    // even in an unfinished line.
    if (space == std::string_view::npos || space == 0 || space > 16 || bytes.find("\r\n") < space) return "-";
    return bytes.substr(0, space);
}

// Unlike the method, the target needs a finished line, because a partial one could be cut short.
// The result is a view into bytes or the literal "-", at most 512 characters long.
std::string_view RequestLineTarget(std::string_view bytes) {
    while (bytes.substr(0, 2) == "\r\n") bytes.remove_prefix(2);
    const size_t space = bytes.find(' ');
    const size_t lineEnd = bytes.find("\r\n");
    if (space == std::string_view::npos || lineEnd == std::string_view::npos || lineEnd < space) return "-";
    const std::string_view rest = bytes.substr(space + 1, lineEnd - space - 1);
    const std::string_view target = rest.substr(0, rest.find(' '));
    return target.empty() ? "-" : target.substr(0, 512);
}

} // namespace zeko::server
