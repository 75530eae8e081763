/*
 * Turns a YAML manifest into a flat list of media items, each with a target path, a job and a text
 * saying where it came from. LoadManifest walks the sections in file order and wraps each entry in
 * a Reader, which supplies typed values with defaults. The section's kind decides which job is
 * built and which keys are allowed. The first problem ends the load with an error, so a caller
 * never gets a partial list.
 */
#include "media_manifest.h"

#include <yaml-cpp/yaml.h>

#include <set>

namespace zeko::demo {

namespace {

// Wraps one manifest entry. It borrows the node by reference, so it must not outlive the loop pass
// that made it.
struct Reader {
    const YAML::Node& node;
    std::string where;
    std::set<std::string> allowed;

    // A missing key and a value that is a list or map both give the fallback. The number readers
    // below build on this and treat an empty text as not set.
    std::string Text(const std::string& key, const std::string& fallback = "") const
    {
        const YAML::Node v = node[key];
        return v && v.IsScalar() ? v.as<std::string>() : fallback;
    }
    // Reads the digits as base 16, with or without 0x, so "FF0000" becomes 0xFF0000. Text with no
    // digits to start with makes stoul throw, as stol and stof do below; the catch in LoadManifest
    // turns that into an error.
    uint32_t Hex(const std::string& key, uint32_t fallback) const
    {
        std::string t = Text(key);
        return t.empty() ? fallback : static_cast<uint32_t>(std::stoul(t, nullptr, 16));
    }
    long Number(const std::string& key, long fallback) const
    {
        std::string t = Text(key);
        return t.empty() ? fallback : std::stol(t);
    }
    float Real(const std::string& key, float fallback) const
    {
        std::string t = Text(key);
        return t.empty() ? fallback : std::stof(t);
    }
    // Just these three lower-case spellings switch an option on; a missing key or other text
    // leaves it off.
    bool Flag(const std::string& key) const
    {
        std::string t = Text(key);
        return t == "yes" || t == "true" || t == "1";
    }
    // An unknown key is an error, so a misspelt option never goes silently.
    Result<void> CheckKeys() const
    {
        for (const auto& entry : node) {
            std::string key = entry.first.as<std::string>();
            if (!allowed.count(key))
                return Error{where + ": unknown key '" + key + "'"};
        }
        return {};
    }
};

// Shared by pictures and videos, since a film carries a picture recipe too.
PictureRecipe ReadPicture(const Reader& r)
{
    PictureRecipe recipe;
    recipe.motif = r.Text("motif");
    recipe.seed = static_cast<uint32_t>(r.Number("seed", 1));
    recipe.caption = r.Text("caption");
    recipe.subcaption = r.Text("subcaption");
    recipe.frame = r.Flag("frame");
    recipe.accent = r.Hex("accent", 0);
    return recipe;
}

// "file" has to be listed although LoadManifest reads it itself, because CheckKeys tests every key
// of the entry.
const std::set<std::string> kPictureKeys = {"file", "motif", "seed", "caption", "subcaption", "frame", "accent", "width", "height"};

} // namespace

Result<std::vector<MediaItem>> LoadManifest(const std::filesystem::path& manifest)
{
    YAML::Node doc;
    try {
        doc = YAML::LoadFile(manifest.string());
    } catch (const YAML::Exception& e) {
        return Error{manifest.string() + ": " + e.what()};
    }
    const std::string name = manifest.filename().string();
    const std::filesystem::path root = doc["root"] ? doc["root"].as<std::string>() : "";
    if (root.empty())
        return Error{name + ": 'root' (the folder below the content folder) is missing"};
    std::vector<MediaItem> items;
    try {
        for (const auto& section : doc) {
            const std::string kind = section.first.as<std::string>();
            if (kind == "root")
                continue;
            if (kind != "pictures" && kind != "icons" && kind != "sounds" && kind != "videos" && kind != "documents")
                return Error{name + ": unknown section '" + kind + "' (pictures, icons, sounds, videos, documents)"};
            // Counts from 0 and starts again for each section, so "pictures[3]" in a message is
            // the fourth picture.
            int index = 0;
            for (const YAML::Node& node : section.second) {
                std::string where = name + ": " + kind + "[" + std::to_string(index++) + "]";
                Reader r{node, where, {}};
                if (r.Text("file").empty())
                    return Error{where + ": 'file' is missing"};
                // The job starts as a default PictureJob, and the branch for the section's kind
                // then assigns the real one.
                MediaItem item{root / r.Text("file"), PictureJob{}, where};
                if (kind == "pictures") {
                    r.allowed = kPictureKeys;
                    item.job = PictureJob{ReadPicture(r), static_cast<int>(r.Number("width", 960)), static_cast<int>(r.Number("height", 720))};
                } else if (kind == "icons") {
                    r.allowed = {"file", "icon", "color", "size"};
                    item.job = IconJob{r.Text("icon"), r.Hex("color", 0x164C73), static_cast<int>(r.Number("size", 128))};
                } else if (kind == "sounds") {
                    r.allowed = {"file", "seed", "seconds", "mood", "title", "artist", "album"};
                    item.job = SoundRecipe{static_cast<uint32_t>(r.Number("seed", 1)), r.Real("seconds", 15), r.Text("mood", "calm"),
                                         r.Text("title"), r.Text("artist"), r.Text("album")};
                } else if (kind == "videos") {
                    r.allowed = kPictureKeys;
                    // A film accepts the picture keys and three more, but its size defaults to 640
                    // by 360 instead of 960 by 720.
                    r.allowed.insert({"scene", "title", "seconds"});
                    FilmRecipe v;
                    v.scene = r.Text("scene", "pan");
                    v.picture = ReadPicture(r);
                    v.title = r.Text("title");
                    v.seconds = r.Real("seconds", 5);
                    v.width = static_cast<int>(r.Number("width", 640));
                    v.height = static_cast<int>(r.Number("height", 360));
                    item.job = v;
                } else {
                    r.allowed = {"file", "title", "subtitle", "paragraphs", "accent"};
                    DocumentRecipe pdf{r.Text("title"), r.Text("subtitle"), {}, r.Hex("accent", 0x164C73)};
                    for (const YAML::Node& p : node["paragraphs"])
                        pdf.paragraphs.push_back(p.as<std::string>());
                    item.job = pdf;
                }
                // This has to follow the branches, as they fill in the allowed keys. A malformed
                // number is therefore reported before an unknown key.
                if (auto keys = r.CheckKeys(); !keys)
                    return Error{keys.error()};
                items.push_back(std::move(item));
            }
        }
    } catch (const std::exception& e) {
        // Catches YAML errors and failed number conversions alike; the message names the manifest
        // but not the entry.
        return Error{name + ": " + e.what()};
    }
    return items;
}

} // namespace zeko::demo
