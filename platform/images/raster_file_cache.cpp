/*
 * Stores each drawn picture as one file: a fixed header, the full key, then the pixel rows without
 * padding. Write packs and sums the pixels, fills a temporary file and renames it into place; Read
 * walks the same layout in order and drops the file at the first thing that does not fit. The
 * key's hash picks the file name, and the stored key settles whether two keys met on one name.
 * Modification times are the record of use that Read renews and Sweep sorts by.
 */
#include "platform/images/raster_file_cache.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include "engine/log.h"

namespace zeko::platform {
namespace {

// "ZKRASTER", then the format's number: a file of an older layout is simply a miss.
constexpr std::array<char, 8> kMagic = {'Z', 'K', 'R', 'A', 'S', 'T', 'E', 'R'};
constexpr std::uint32_t kFormat = 1;
// Bounds what a header can make Read allocate: 16384 × 16384 × 4 bytes is 1 GiB.
constexpr std::uint32_t kMaxSide = 16384;
constexpr std::uint32_t kMaxKey = 64 * 1024;

// Written and read as raw memory, so the order and size of the fields are the file's layout: 8 + 4
// × 4 + 8 = 32 bytes, numbers in the machine's own byte order. A change here needs a new kFormat.
struct Header {
    std::array<char, 8> magic;
    std::uint32_t format;
    std::uint32_t keyBytes;
    std::uint32_t width;
    std::uint32_t height;
    std::uint64_t checksum;   // of the key and the pixels
};

// Eight bytes at a time: a 1080 × 1920 picture is checked in about a millisecond.
std::uint64_t Checksum(std::string_view key, const std::uint8_t* pixels, std::size_t bytes) {
    std::uint64_t h = HashText(key);
    std::size_t i = 0;
    for (; i + 8 <= bytes; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, pixels + i, 8);
        h = (h ^ word) * 0x100000001b3ull;
        // Multiplying carries a change only towards the high bits; the shift brings it back down,
        // so the next word mixes with it.
        h ^= h >> 29;
    }
    for (; i < bytes; ++i) h = (h ^ pixels[i]) * 0x100000001b3ull;
    return h;
}

// File names keep the key's readable start (a picture's name) and its hash.
std::string FileName(std::string_view key) {
    std::string readable;
    // Other bytes, path separators and dots among them, become '_', so a key cannot lead out of
    // the folder: "a/b" gives "a_b". Keys alike in their first 48 bytes are told apart by the
    // hash.
    for (char c : key.substr(0, 48)) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        readable += plain ? c : '_';
    }
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(HashText(key)));
    return readable + "-" + hash + ".raster";
}

} // namespace

// Passing one result as the next seed hashes texts as if joined: HashText("b", HashText("a"))
// equals HashText("ab"). File names and checksums both rest on this function, so changing it
// orphans the pictures already stored.
std::uint64_t HashText(std::string_view text, std::uint64_t seed) {
    std::uint64_t h = seed;
    for (unsigned char c : text) h = (h ^ c) * 0x100000001b3ull;
    return h;
}

RasterFileCache::RasterFileCache(std::filesystem::path folder) : m_folder(std::move(folder)) {}

std::filesystem::path RasterFileCache::FileOf(std::string_view key) const { return m_folder / FileName(key); }

SurfacePtr RasterFileCache::Read(std::string_view key) const {
    if (m_folder.empty()) return nullptr;
    const std::filesystem::path file = FileOf(key);
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    // Anything wrong with a file that exists makes it go, so the picture is drawn and stored anew.
    auto reject = [&file, &in](const char* why) -> SurfacePtr {
        in.close();
        std::error_code ec;
        std::filesystem::remove(file, ec);
        Log("Pictures: dropped the cached picture " + file.string() + " (" + why + ")");
        return nullptr;
    };
    Header header{};
    if (!in.read(reinterpret_cast<char*>(&header), sizeof header)) return reject("truncated header");
    if (header.magic != kMagic || header.format != kFormat) return reject("not a picture of this format");
    if (header.keyBytes != key.size() || header.keyBytes > kMaxKey) return reject("made for another key");
    if (header.width == 0 || header.height == 0 || header.width > kMaxSide || header.height > kMaxSide)
        return reject("bad size");
    std::string storedKey(header.keyBytes, '\0');
    if (!in.read(storedKey.data(), std::streamsize(storedKey.size()))) return reject("truncated key");
    // Different keys can share a file name when their hashes collide; only the full text tells
    // them apart.
    if (storedKey != key) return reject("made for another key");
    SurfacePtr picture(SDL_CreateRGBSurfaceWithFormat(0, int(header.width), int(header.height), 32, SDL_PIXELFORMAT_ARGB8888));
    // Failing to get a surface says nothing against the file, so it stays for a later read.
    if (!picture) return nullptr;
    const std::size_t rowBytes = std::size_t(header.width) * 4;
    auto* pixels = static_cast<std::uint8_t*>(picture->pixels);
    if (std::size_t(picture->pitch) == rowBytes) {
        if (!in.read(reinterpret_cast<char*>(pixels), std::streamsize(rowBytes * header.height))) return reject("truncated pixels");
    } else {
        for (std::uint32_t y = 0; y < header.height; ++y)
            if (!in.read(reinterpret_cast<char*>(pixels + std::size_t(y) * picture->pitch), std::streamsize(rowBytes)))
                return reject("truncated pixels");
    }
    if (in.peek() != std::char_traits<char>::eof()) return reject("longer than its pixels");
    std::uint64_t sum = HashText(key);
    if (std::size_t(picture->pitch) == rowBytes) {
        sum = Checksum(key, pixels, rowBytes * header.height);
    } else {
        // Checksum's words run across row ends: at width 3 a row is 12 bytes, so the second word
        // takes 4 bytes from each of the first two rows. Summing row by row would not match what
        // Write stored.
        std::vector<std::uint8_t> packed(rowBytes * header.height);
        for (std::uint32_t y = 0; y < header.height; ++y)
            std::memcpy(packed.data() + y * rowBytes, pixels + std::size_t(y) * picture->pitch, rowBytes);
        sum = Checksum(key, packed.data(), packed.size());
    }
    if (sum != header.checksum) return reject("checksum mismatch");
    // Read means used: the sweep keeps what is read and drops what is not.
    std::error_code ec;
    std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now(), ec);
    return picture;
}

void RasterFileCache::Sweep(std::uintmax_t budgetBytes) const {
    if (m_folder.empty()) return;
    namespace fs = std::filesystem;
    std::error_code ec;
    const auto now = fs::file_time_type::clock::now();
    struct Kept {
        fs::path path;
        fs::file_time_type used;
        std::uintmax_t bytes;
    };
    std::vector<Kept> pictures;
    std::uintmax_t total = 0;
    // A folder that cannot be opened sets ec and ends the loop before its first entry. An entry
    // skipped with ec set does not end it, because increment resets ec when it succeeds.
    for (fs::directory_iterator it(m_folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& path = it->path();
        auto used = fs::last_write_time(path, ec);
        if (ec) continue;
        if (path.extension() == ".tmp") {
            if (now - used > std::chrono::minutes(1)) fs::remove(path, ec);
        } else if (path.extension() == ".raster") {
            auto bytes = fs::file_size(path, ec);
            if (ec) continue;
            pictures.push_back({path, used, bytes});
            total += bytes;
        }
        ec.clear();
    }
    std::sort(pictures.begin(), pictures.end(), [](const Kept& a, const Kept& b) { return a.used < b.used; });
    // Oldest first, until the rest fits: three files of 100 bytes under a budget of 250 lose one.
    for (const Kept& k : pictures) {
        if (total <= budgetBytes) break;
        fs::remove(k.path, ec);
        total -= k.bytes;
    }
}

bool RasterFileCache::Write(std::string_view key, const SDL_Surface& picture) const {
    if (m_folder.empty() || key.size() > kMaxKey || picture.format->format != SDL_PIXELFORMAT_ARGB8888 || picture.w <= 0 ||
        picture.h <= 0)
        return false;
    const std::size_t rowBytes = std::size_t(picture.w) * 4;
    std::vector<std::uint8_t> packed(rowBytes * std::size_t(picture.h));
    for (int y = 0; y < picture.h; ++y)
        std::memcpy(packed.data() + std::size_t(y) * rowBytes, static_cast<const std::uint8_t*>(picture.pixels) + y * picture.pitch,
                    rowBytes);
    Header header{kMagic, kFormat, std::uint32_t(key.size()), std::uint32_t(picture.w), std::uint32_t(picture.h),
                  Checksum(key, packed.data(), packed.size())};

    auto fail = [this](const std::string& why) {
        // exchange returns false to the first failing caller alone, so the message appears once
        // even when several threads fail together.
        if (!m_writeFailureLogged.exchange(true))
            LogError("Pictures: cannot keep drawn pictures in " + m_folder.string() + " (" + why +
                     "); they are drawn again at the next start");
        return false;
    };
    std::error_code ec;
    std::filesystem::create_directories(m_folder, ec);
    if (ec) return fail(ec.message());
    const std::filesystem::path file = FileOf(key);
    // Unique per process and write, so two instances never write into the same temporary file.
    static std::atomic<unsigned> serial{0};
    std::filesystem::path temp = file;
    // Appending to the name keeps the temporary file in the folder of its target, and so on one
    // file system, where rename can replace the target in one step.
    temp += "." + std::to_string(::getpid()) + "-" + std::to_string(serial++) + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&header), sizeof header);
        out.write(key.data(), std::streamsize(key.size()));
        out.write(reinterpret_cast<const char*>(packed.data()), std::streamsize(packed.size()));
        // Closing flushes what is still buffered, so a full disk may show only here. A failed open
        // or write also leaves the stream failed, and the one test below covers them all.
        out.close();
        if (!out) {
            std::filesystem::remove(temp, ec);
            return fail("cannot write " + temp.string());
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return fail(ec.message());
    }
    return true;
}

} // namespace zeko::platform
