/*
 * Keeps the parsed form of scene texts on disk so that a later load can skip the YAML parser.
 * ParseCached names a file by the hash of the text, tries the build's folder, then the cache
 * folder, and falls back to ParseYaml, whose tree it writes for the next load. A stored file is a
 * raw Header followed by the bytes of NodeTree::Write; EncodeCacheFile fills that header and
 * ReadCached checks it, so the two must change together.
 */
#include "engine/scenefile/scene_cache.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/log.h"

namespace zeko::scenefile {

namespace {

constexpr char kMagic[8] = {'Z', 'K', 'S', 'C', 'N', 'C', 'H', '1'};

// FNV-1a: xor the byte in, then multiply, the product wrapping at 64 bits. Bytes are taken as
// unsigned char because a negative char would flip the upper bits as well. Empty input gives back
// the seed.
std::uint64_t Fnv(std::string_view bytes, std::uint64_t seed) {
    std::uint64_t h = seed;
    for (unsigned char c : bytes) h = (h ^ c) * 0x100000001b3ull;
    return h;
}
constexpr std::uint64_t kNameSeed = 0xcbf29ce484222325ull;
constexpr std::uint64_t kCheckSeed = 0x84222325cbf29ce4ull;

// The header: the magic, the text's size and second hash (so a name clash is caught), and the
// form's own checksum.
struct Header {
    // The struct is copied to and from the file as raw memory: 8 + 4 * 8 = 40 bytes without
    // padding, with the numbers in the machine's byte order.
    char magic[8];
    std::uint64_t textSize;
    std::uint64_t textCheck;
    std::uint64_t formSize;
    std::uint64_t formCheck;
};

enum class OnDamage { Remove, Keep };

std::optional<NodeTree> ReadCached(const std::filesystem::path& file, const std::string& text, OnDamage onDamage) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream all;
    all << in.rdbuf();
    const std::string bytes = all.str();
    Header h{};
    bool whole = bytes.size() >= sizeof h;
    if (whole) std::memcpy(&h, bytes.data(), sizeof h);
    // substr throws when it starts past the end, so bytes shorter than the header get an empty
    // form here.
    std::string_view form = whole ? std::string_view(bytes).substr(sizeof h) : std::string_view();
    std::optional<NodeTree> tree;
    // Evaluated left to right: h counts only once it was filled, and each hash is computed only
    // after its size matched. NodeTree::Read may still refuse the form, which then counts as
    // damaged too.
    if (whole && std::memcmp(h.magic, kMagic, sizeof kMagic) == 0 && h.textSize == text.size() &&
        h.textCheck == Fnv(text, kCheckSeed) && h.formSize == form.size() && h.formCheck == Fnv(form, kCheckSeed))
        tree = NodeTree::Read(form);
    if (!tree) {
        std::error_code ec;
        if (onDamage == OnDamage::Remove) std::filesystem::remove(file, ec);
        Log("Scene files: " + std::string(onDamage == OnDamage::Remove ? "dropped" : "passed over") +
            " the damaged parsed form " + file.string() + "; parsing the file again");
    }
    return tree;
}

void WriteCached(const std::filesystem::path& file, const std::string& text, const NodeTree& tree) {
    const std::string bytes = EncodeCacheFile(text, tree);
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    static std::atomic<unsigned> serial{0};
    std::filesystem::path temp = file;
    // The process id separates instances and the serial separates writers within one process, as
    // in "x.scene.1234-0.tmp". The file stands beside its target so that the rename stays in one
    // folder, and SweepCacheTemporaries finds leftovers by the .tmp ending.
    temp += "." + std::to_string(::getpid()) + "-" + std::to_string(serial++) + ".tmp";
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // Closing flushes the last bytes, so a write that fails late shows in the stream's state
    // before the rename is decided.
    out.close();
    if (out) std::filesystem::rename(temp, file, ec);
    if (!out || ec) {
        std::filesystem::remove(temp, ec);
        // Not worth an error: the next start parses the file again.
        Log("Scene files: cannot keep the parsed form in " + file.parent_path().string());
    }
}

} // namespace

std::string EncodeCacheFile(const std::string& text, const NodeTree& tree) {
    const std::string form = tree.Write();
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.textSize = text.size();
    h.textCheck = Fnv(text, kCheckSeed);
    h.formSize = form.size();
    h.formCheck = Fnv(form, kCheckSeed);
    std::string bytes(reinterpret_cast<const char*>(&h), sizeof h);
    return bytes + form;
}

void SweepCacheTemporaries(const std::filesystem::path& cacheFolder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const auto now = fs::file_time_type::clock::now();
    for (fs::directory_iterator it(cacheFolder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() != ".tmp") continue;
        std::error_code timeError;
        // Each file gets its own error code: a writer may rename its file away during the walk,
        // and that must not set ec, which ends the loop.
        auto written = fs::last_write_time(it->path(), timeError);
        if (!timeError && now - written > std::chrono::minutes(1)) fs::remove(it->path(), timeError);
    }
}

std::filesystem::path CacheFileOf(const std::string& text, const std::filesystem::path& cacheFolder) {
    char name[40];
    std::snprintf(name, sizeof name, "%016llx.scene", static_cast<unsigned long long>(Fnv(text, kNameSeed)));
    return cacheFolder / name;
}

ParsedYaml ParseCached(const std::string& text, const std::filesystem::path& cacheFolder) {
    return ParseCached(text, ParsedForms{{}, cacheFolder});
}

ParsedYaml ParseCached(const std::string& text, const ParsedForms& forms) {
    std::error_code ec;
    // The build's folder belongs to the build: a damaged form there is passed over, not removed.
    if (!forms.built.empty()) {
        const std::filesystem::path file = CacheFileOf(text, forms.built);
        if (std::filesystem::exists(file, ec))
            if (auto tree = ReadCached(file, text, OnDamage::Keep)) return ParsedYaml{std::move(tree), {}, 0};
    }
    if (forms.cache.empty()) return ParseYaml(text);
    const std::filesystem::path file = CacheFileOf(text, forms.cache);
    if (std::filesystem::exists(file, ec)) {
        if (auto tree = ReadCached(file, text, OnDamage::Remove)) return ParsedYaml{std::move(tree), {}, 0};
    }
    ParsedYaml parsed = ParseYaml(text);
    // A text that does not parse leaves nothing in the folder, so its error is found anew on each
    // load.
    if (parsed.tree) WriteCached(file, text, *parsed.tree);
    return parsed;
}

Result<void> WriteBuiltForm(const std::string& text, const std::filesystem::path& folder) {
    ParsedYaml parsed = ParseYaml(text);
    if (!parsed.tree) return Error{"line " + std::to_string(parsed.errorLine) + ": " + parsed.error};
    const std::filesystem::path file = CacheFileOf(text, folder);
    WriteCached(file, text, *parsed.tree);
    std::error_code ec;
    // WriteCached returns nothing and only logs a failure, so the outcome is read from the folder.
    if (!std::filesystem::exists(file, ec)) return Error{"cannot write " + file.string()};
    return {};
}

} // namespace zeko::scenefile
