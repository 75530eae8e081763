/*
 * Finds the width and height a picture declares and refuses sizes that are empty or beyond the
 * limits, without decoding pixels. The memory and file entry points each wrap their source in a
 * ReadAt callback and pass it to Check. That calls ReadDeclaredSize, which picks a format by its
 * signature and falls back to SVG. A callback returns how many bytes it delivered, with 0 for the
 * end or a failure, and the parsers must check that count before using the bytes.
 */
#include "platform/images/picture_limits.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

namespace zeko::platform {

namespace {

// The first byte is widened before the shift. Bytes 01 2C give 300 here; the little-endian Le16
// needs 2C 01 for the same value. None of these helpers checks bounds, so callers must.
std::uint32_t Be16(const std::uint8_t* p) { return std::uint32_t(p[0]) << 8 | p[1]; }
std::uint32_t Be32(const std::uint8_t* p) { return Be16(p) << 16 | Be16(p + 2); }
std::uint32_t Le16(const std::uint8_t* p) { return std::uint32_t(p[1]) << 8 | p[0]; }
std::uint32_t Le24(const std::uint8_t* p) { return Le16(p) | std::uint32_t(p[2]) << 16; }
std::uint32_t Le32(const std::uint8_t* p) { return Le16(p) | Le16(p + 2) << 16; }

// A head too short for the magic simply does not match, so nothing is read past its end.
bool Starts(const std::vector<std::uint8_t>& head, std::string_view magic, std::size_t at = 0) {
    return head.size() >= at + magic.size() && std::memcmp(head.data() + at, magic.data(), magic.size()) == 0;
}

Error NoSize(const char* why) { return Error{std::string("the picture declares no readable size: ") + why}; }

// JPEG: the segments up to the first frame header (SOFn), skipped by their lengths, so that large
// metadata before it costs nothing.
Result<DeclaredSize> JpegSize(const ReadAt& read) {
    // Skips the two-byte start marker that the caller has already matched.
    std::uint64_t at = 2;
    std::uint8_t b[9];
    // Bounds the number of reads on hostile or broken data; fill bytes and markers without a
    // length use up turns too.
    for (int segments = 0; segments < 4096; ++segments) {
        if (read(at, b, 2) != 2 || b[0] != 0xFF) return NoSize("JPEG without a frame header");
        const std::uint8_t marker = b[1];
        if (marker == 0xFF) {  // fill byte
            // Moves one byte, not two, because the second FF may begin the real marker: FF FF C0
            // is read as FF C0 on the next turn.
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // markers without a length
            at += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) return NoSize("JPEG data before a frame header");
        // Two bytes are enough for the length, as a short segment may end near the end of the
        // data. A frame header needs all seven and is read again below.
        if (read(at + 2, b + 2, 7) < 2) return NoSize("cut JPEG segment");
        // C4, C8 and CC lie inside the SOF range but are not frame headers.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (read(at + 2, b + 2, 7) != 7) return NoSize("cut JPEG frame header");
            // After the length (b[2], b[3]) and the sample precision (b[4]) the height comes
            // before the width.
            return DeclaredSize{Be16(b + 7), Be16(b + 5)};
        }
        const std::uint32_t length = Be16(b + 2);
        if (length < 2) return NoSize("bad JPEG segment length");
        // The length counts its own two bytes but not the marker, so a length of 16 moves 18 bytes
        // on.
        at += 2 + length;
    }
    return NoSize("JPEG with too many segments");
}

// The value of attribute `name` in the tag text, or empty.
std::string_view Attribute(std::string_view tag, std::string_view name) {
    for (std::size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        // Requiring whitespace before the name and "=" after it keeps "stroke-width" from being
        // taken for "width"; the search then goes on behind the false match.
        const bool startsWord = at > 0 && (tag[at - 1] == ' ' || tag[at - 1] == '\t' || tag[at - 1] == '\n' || tag[at - 1] == '\r');
        std::size_t p = at + name.size();
        while (p < tag.size() && (tag[p] == ' ' || tag[p] == '\t' || tag[p] == '\n' || tag[p] == '\r')) ++p;
        if (!startsWord || p >= tag.size() || tag[p] != '=') continue;
        ++p;
        while (p < tag.size() && (tag[p] == ' ' || tag[p] == '\t' || tag[p] == '\n' || tag[p] == '\r')) ++p;
        if (p >= tag.size() || (tag[p] != '"' && tag[p] != '\'')) return {};
        // The value ends at the same kind of quote that opened it, so the other kind may appear
        // inside.
        const auto end = tag.find(tag[p], p + 1);
        if (end == std::string_view::npos) return {};
        return tag.substr(p + 1, end - p - 1);
    }
    return {};
}

// A length in pixels as the SVG rasteriser reads it at 96 dots an inch; nullopt for none or "%".
std::optional<double> SvgLength(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '+')) text.remove_prefix(1);
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Written as a negated comparison so that NaN, which from_chars can parse, is refused along
    // with negative numbers.
    if (ec != std::errc() || !(value >= 0)) return std::nullopt;
    std::string_view unit(end, std::size_t(text.data() + text.size() - end));
    while (!unit.empty() && unit.back() == ' ') unit.remove_suffix(1);
    struct Unit { std::string_view name; double pixels; };
    // "72pt" gives 72 * 96 / 72 = 96 pixels and "2em" gives 32. "100%" matches no unit, which
    // sends SvgSize to the viewBox.
    for (const Unit u : {Unit{"", 1}, Unit{"px", 1}, Unit{"pt", 96.0 / 72}, Unit{"pc", 16}, Unit{"mm", 96 / 25.4},
                         Unit{"cm", 96 / 2.54}, Unit{"in", 96}, Unit{"em", 16}, Unit{"ex", 8}})
        if (unit == u.name) return value * u.pixels;
    return std::nullopt;
}

// SVG: the root element's width and height, else its viewBox's, as the rasteriser sizes it.
Result<DeclaredSize> SvgSize(const ReadAt& read) {
    // The root tag has to open and close within the first 64 KiB. The buffer shrinks to what was
    // read, so short files leave no zero bytes to search.
    std::vector<std::uint8_t> text(64 * 1024);
    text.resize(read(0, text.data(), text.size()));
    const std::string_view svg(reinterpret_cast<const char*>(text.data()), text.size());
    const auto open = svg.find("<svg");
    if (open == std::string_view::npos) return NoSize("not a picture format whose size can be read");
    const auto close = svg.find('>', open);
    if (close == std::string_view::npos) return NoSize("SVG root element not closed early enough");
    const std::string_view tag = svg.substr(open, close - open);
    auto width = SvgLength(Attribute(tag, "width"));
    auto height = SvgLength(Attribute(tag, "height"));
    if (!width || !height) {
        // viewBox="min-x min-y width height", separated by spaces or commas.
        std::string box(Attribute(tag, "viewBox"));
        // Turns "0,0,24,24" into "0 0 24 24", so the loop has just spaces to skip.
        std::replace(box.begin(), box.end(), ',', ' ');
        std::vector<double> numbers;
        std::string_view rest = box;
        while (!rest.empty() && numbers.size() < 4) {
            while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
            double v = 0;
            const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), v);
            if (ec != std::errc()) break;
            numbers.push_back(v);
            rest.remove_prefix(std::size_t(end - rest.data()));
        }
        if (numbers.size() < 4 || !(numbers[2] >= 0) || !(numbers[3] >= 0)) return NoSize("SVG without width, height or viewBox");
        // The viewBox fills in only the missing side: width="200" with a viewBox of 0 0 24 24
        // gives 200 by 24 before the rounding below.
        if (!width) width = numbers[2];
        if (!height) height = numbers[3];
    }
    // Beyond what int64 holds counts as too large, not as garbage.
    constexpr double kHuge = 1e15;
    // Cutting the fraction and adding 1 never understates a size: 24.5 becomes 25, and a whole 24
    // also becomes 25. A declared 0 becomes 1, so an SVG does not fail the empty-size check. The
    // cap keeps the conversion to int64 defined, even for infinity.
    return DeclaredSize{std::int64_t(std::min(*width, kHuge)) + 1, std::int64_t(std::min(*height, kHuge)) + 1};
}

}  // namespace

Result<DeclaredSize> ReadDeclaredSize(const ReadAt& read) {
    // 32 bytes cover the fixed headers below; the furthest field, the VP8X height, ends at byte
    // 30.
    std::vector<std::uint8_t> head(32);
    head.resize(read(0, head.data(), head.size()));
    const std::uint8_t* h = head.data();
    if (Starts(head, "\x89PNG\r\n\x1A\n")) {
        // The chunk name follows the 8-byte signature and a 4-byte length; width and height come
        // right after it.
        if (head.size() < 24 || !Starts(head, "IHDR", 12)) return NoSize("PNG without its header");
        return DeclaredSize{Be32(h + 16), Be32(h + 20)};
    }
    if (Starts(head, "\xFF\xD8")) return JpegSize(read);
    if (Starts(head, "GIF87a") || Starts(head, "GIF89a")) {
        if (head.size() < 10) return NoSize("cut GIF header");
        return DeclaredSize{Le16(h + 6), Le16(h + 8)};
    }
    if (Starts(head, "BM")) {
        if (head.size() < 26) return NoSize("cut BMP header");
        // A header size of 12 marks the old BMP layout with 16-bit sides; the other layouts are
        // read as signed 32-bit values.
        if (Le32(h + 14) == 12) return DeclaredSize{Le16(h + 18), Le16(h + 20)};
        const auto height = std::int32_t(Le32(h + 22));
        // A negative height means rows stored top to bottom. It is widened before the sign change
        // because -2147483648 has no positive int32 counterpart.
        return DeclaredSize{std::int32_t(Le32(h + 18)), height < 0 ? -std::int64_t(height) : height};
    }
    if (Starts(head, "qoif")) {
        if (head.size() < 12) return NoSize("cut QOI header");
        return DeclaredSize{Be32(h + 4), Be32(h + 8)};
    }
    if (Starts(head, "RIFF") && Starts(head, "WEBP", 8)) {
        if (head.size() < 30) return NoSize("cut WebP header");
        // The low 14 bits hold the side; the top two are a scaling hint and are masked off.
        if (Starts(head, "VP8 ", 12)) return DeclaredSize{Le16(h + 26) & 0x3FFF, Le16(h + 28) & 0x3FFF};
        if (Starts(head, "VP8L", 12)) {
            // Two 14-bit fields packed behind a signature byte, each stored as the side minus one:
            // 99 means 100 pixels.
            const std::uint32_t bits = Le32(h + 21);
            return DeclaredSize{(bits & 0x3FFF) + 1, ((bits >> 14) & 0x3FFF) + 1};
        }
        if (Starts(head, "VP8X", 12)) return DeclaredSize{Le24(h + 24) + 1, Le24(h + 27) + 1};
        return NoSize("WebP of an unknown kind");
    }
    // Data with no known signature ends up here too and gets an error if it holds no "<svg".
    return SvgSize(read);
}

namespace {

Result<void> Check(const ReadAt& read, const std::string& source) {
    auto size = ReadDeclaredSize(read);
    if (!size) return Error{"cannot decode " + source + ": " + size.error()};
    const auto [w, h] = *size;
    // A BMP can declare a negative width, so the test is not just for zero.
    if (w <= 0 || h <= 0) return Error{"cannot decode " + source + ": the picture declares an empty size"};
    // The sides are tested first, so the product is computed only for two sides within the limit.
    if (w > kMaxPictureSide || h > kMaxPictureSide || w * h > kMaxPicturePixels)
        return Error{"refused picture " + source + ": it declares " + std::to_string(w) + " x " + std::to_string(h) +
                     " pixels, beyond the limit of " + std::to_string(kMaxPictureSide) + " on a side and " +
                     std::to_string(kMaxPicturePixels) + " pixels"};
    return {};
}

}  // namespace

Result<void> CheckPictureLimits(std::span<const std::uint8_t> bytes, const std::string& source) {
    return Check(
        [bytes](std::uint64_t offset, std::uint8_t* out, std::size_t size) -> std::size_t {
            // JPEG segment lengths can lead past the end; without this test the subtraction below
            // would wrap around.
            if (offset >= bytes.size()) return 0;
            const std::size_t n = std::min<std::uint64_t>(size, bytes.size() - offset);
            std::memcpy(out, bytes.data() + offset, n);
            return n;
        },
        source);
}

Result<void> CheckPictureFileLimits(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Error{"cannot decode " + path + ": " + std::strerror(errno)};
    auto checked = Check(
        [fd](std::uint64_t offset, std::uint8_t* out, std::size_t size) -> std::size_t {
            // pread takes an absolute offset, which lets the parsers jump about freely. An error
            // and the end of the file both become 0, which the parsers report as cut or unreadable
            // data.
            const ssize_t n = ::pread(fd, out, size, off_t(offset));
            return n > 0 ? std::size_t(n) : 0;
        },
        path);
    ::close(fd);
    return checked;
}

} // namespace zeko::platform
