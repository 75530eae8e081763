// The parsed form of scene files: it reads back as the same tree, a start reads it instead of
// parsing, and a changed, damaged or unwritable cache never changes what the scene holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>

#include "common/tests/temp_folder.h"
#include "engine/scene.h"
#include "engine/scenefile/scene_cache.h"
#include "engine/scenefile/scene_loader.h"
#include "engine/ui_graphics.h"

namespace zeko {
namespace {

namespace fs = std::filesystem;
using scenefile::Node;

// Every name is a picture here, so the app's own scene files load.
class AnySprites : public SpriteLibrary {
public:
    // Hands out a new sprite on each call, so two loads never share one. Describe therefore
    // compares pictures by name, not by pointer.
    std::shared_ptr<Sprite> Get(std::string_view name) override {
        auto s = std::make_shared<Sprite>();
        s->name = std::string(name);
        return s;
    }
    bool Has(std::string_view) const override { return true; }
};

fs::path AssetsScenes() { return fs::path(ZEKO_TEST_SOURCE_DIR) / "assets" / "scene"; }

void Describe(const Node& n, std::string& out) {
    out += std::to_string(int(n.IsDefined() ? (n.IsNull() ? 0 : n.IsScalar() ? 1 : n.IsSequence() ? 2 : 3) : -1)) + "@" +
           std::to_string(n.Line()) + "#" + std::to_string(n.Id()) + "'" + n.Scalar() + "'(";
    for (const Node& item : n.items()) Describe(item, out);
    for (const auto& [key, value] : n.entries()) {
        Describe(key, out);
        out += ":";
        Describe(value, out);
    }
    out += ")";
}

// What a loaded scene holds, as text: names, activity, transforms, pictures and texts.
void Describe(const Element& e, std::string& out) {
    const RectTransform& rt = e.rt;
    std::ostringstream line;
    // The sign after the name is the element's own active flag, so the tests below search for a
    // name with a plus, such as "Parsed+", to find an active element.
    line << e.name() << (e.activeSelf() ? "+" : "-") << rt.anchorMin.x << ',' << rt.anchorMin.y << ',' << rt.anchorMax.x << ','
         << rt.anchorMax.y << ',' << rt.anchoredPosition.x << ',' << rt.anchoredPosition.y << ',' << rt.sizeDelta.x << ','
         << rt.sizeDelta.y;
    if (auto* image = e.GetComponent<Image>()) line << " image " << (image->sprite ? image->sprite->name : "none");
    if (auto* text = e.GetComponent<Text>()) line << " text " << text->text;
    out += line.str() + "{";
    for (const auto& child : e.children()) Describe(*child, out);
    out += "}";
}

// The scene gets a pointer to sprites, so sprites must stay declared first: it is then built
// before the scene and destroyed after it.
struct LoadedScene {
    AnySprites sprites;
    Scene scene{Services{nullptr, &sprites, nullptr, nullptr}};
    std::string error;
    std::string Describe() {
        std::string out;
        // The qualifier is needed because the member Describe hides the free functions of that
        // name.
        zeko::Describe(scene.root(), out);
        return out;
    }
};

// Uses a new scene per call, so only files on disk can carry anything from one load to the next. A
// failure comes back as text starting with "error: ", which lets callers compare results without a
// separate check.
std::string LoadAndDescribe(const fs::path& file, const scenefile::ParsedForms& forms) {
    LoadedScene s;
    auto r = LoadSceneFile(s.scene, file, nullptr, forms);
    if (!r) return "error: " + r.error();
    return s.Describe();
}

std::string LoadAndDescribe(const fs::path& file, const fs::path& cacheFolder) {
    // The first folder, the one for the build's forms, stays empty here, so only the cache folder
    // is in play.
    return LoadAndDescribe(file, scenefile::ParsedForms{{}, cacheFolder});
}

TEST(SceneFileCache, TheParsedFormOfEverySceneFileReadsBackAsTheSameTree) {
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(AssetsScenes())) {
        if (entry.path().extension() != ".yaml") continue;
        ++files;
        auto parsed = scenefile::ParseYaml(testing::FileBytes(entry.path()));
        ASSERT_TRUE(parsed.tree) << entry.path() << ": " << parsed.error;
        auto back = scenefile::NodeTree::Read(parsed.tree->Write());
        ASSERT_TRUE(back) << entry.path();
        std::string a, b;
        Describe(parsed.tree->root(), a);
        Describe(back->root(), b);
        EXPECT_EQ(a, b) << entry.path();
    }
    // Without this a wrong or empty folder would pass, as the loop would have compared nothing.
    EXPECT_GT(files, 10);
}

TEST(SceneFileCache, TheAppsSceneLoadsTheSameFromTheCacheAsFromTheFiles) {
    testing::TempFolder temp;
    const fs::path cache = fs::path(temp.path()) / "scenes";
    // The load with an empty cache path is the baseline that both cached loads must match.
    const std::string parsed = LoadAndDescribe(AssetsScenes() / "main.yaml", fs::path());
    // With a start position of 0, rfind matches only at the very beginning, so a scene that merely
    // contains the word "error" further on is accepted.
    ASSERT_EQ(parsed.rfind("error", 0), std::string::npos) << parsed;
    EXPECT_EQ(LoadAndDescribe(AssetsScenes() / "main.yaml", cache), parsed) << "the first load writes the forms";
    EXPECT_GT(std::distance(fs::directory_iterator(cache), fs::directory_iterator()), 10);
    EXPECT_EQ(LoadAndDescribe(AssetsScenes() / "main.yaml", cache), parsed) << "the second reads them";
}

struct SceneFiles {
    testing::TempFolder temp;
    // main and cache are initialised from temp's path, so temp has to be declared before them.
    fs::path main = fs::path(temp.path()) / "main.yaml";
    fs::path cache = fs::path(temp.path()) / "cache";
    SceneFiles() { testing::PutFile(main, "elements:\n  - include: part.yaml\n"); }
    void Part(const std::string& name) { testing::PutFile(fs::path(temp.path()) / "part.yaml", "elements:\n  - name: " + name + "\n"); }
    // Must build the same text, byte for byte, as Part writes, because the cache file is found
    // from the text and not from the file's name. If the two drift apart, the tests look at a file
    // the loader never touches.
    fs::path PartForm(const std::string& name) {
        return scenefile::CacheFileOf("elements:\n  - name: " + name + "\n", cache);
    }
};

TEST(SceneFileCache, ALoadReadsTheKeptFormInsteadOfParsing) {
    SceneFiles f;
    f.Part("Parsed");
    ASSERT_NE(LoadAndDescribe(f.main, f.cache).find("Parsed+"), std::string::npos);
    // A well-formed cache file for the part's text that holds another tree is what the load uses.
    auto other = scenefile::ParseYaml("elements:\n  - name: FromTheCache\n");
    // The file is encoded for the part's real text but carries the other tree. It therefore passes
    // as the part's form, and the name in the result tells reading from parsing.
    testing::PutFile(f.PartForm("Parsed"), scenefile::EncodeCacheFile("elements:\n  - name: Parsed\n", *other.tree));
    EXPECT_NE(LoadAndDescribe(f.main, f.cache).find("FromTheCache+"), std::string::npos);
}

TEST(SceneFileCache, AChangedFileIsParsedAnew) {
    SceneFiles f;
    f.Part("Before");
    ASSERT_NE(LoadAndDescribe(f.main, f.cache).find("Before+"), std::string::npos);
    f.Part("After");
    const std::string after = LoadAndDescribe(f.main, f.cache);
    EXPECT_NE(after.find("After+"), std::string::npos) << after;
    EXPECT_EQ(after.find("Before"), std::string::npos) << after;
    // The new text has its own cache file, which this load must have written.
    EXPECT_TRUE(fs::exists(f.PartForm("After")));
}

TEST(SceneFileCache, ADamagedCacheFileIsParsedAgainAndRewritten) {
    struct Damage {
        const char* what;
        std::function<std::string(const std::string&)> apply;
    };
    // The cases cover both changed lengths and changed content. The flipped bit in the third byte
    // from the end leaves the length as it was, so a length check alone would not notice it.
    const Damage damages[] = {
        {"empty", [](const std::string&) { return std::string(); }},
        {"header cut", [](const std::string& b) { return b.substr(0, 10); }},
        {"form cut", [](const std::string& b) { return b.substr(0, b.size() - 5); }},
        {"a byte of the form changed", [](std::string b) { b[b.size() - 3] ^= 0x20; return b; }},
        {"longer", [](const std::string& b) { return b + "xx"; }},
        {"another text's file", [](const std::string&) {
             // This file is well formed in itself but was encoded for a different text, so only a
             // comparison with the part's text can reject it.
             auto other = scenefile::ParseYaml("elements:\n  - name: Other\n");
             return scenefile::EncodeCacheFile("elements:\n  - name: Other\n", *other.tree);
         }},
        {"garbage", [](const std::string& b) { return std::string(b.size(), '\x7f'); }},
    };
    for (const Damage& d : damages) {
        SceneFiles f;
        f.Part("Kept");
        const std::string good = LoadAndDescribe(f.main, f.cache);
        // Taken after the first load has written the form. The byte comparison below relies on the
        // same text and tree being encoded to the same bytes again.
        const std::string intact = testing::FileBytes(f.PartForm("Kept"));
        testing::PutFile(f.PartForm("Kept"), d.apply(intact));
        EXPECT_EQ(LoadAndDescribe(f.main, f.cache), good) << d.what;
        EXPECT_EQ(testing::FileBytes(f.PartForm("Kept")), intact) << d.what << ": the form is written again";
    }
}

TEST(SceneFileCache, AKillWhileWritingLeavesNothingThatIsRead) {
    SceneFiles f;
    f.Part("Whole");
    LoadAndDescribe(f.main, f.cache);
    // What a writer killed half-way leaves: a temporary file, never a cache file's own name.
    const fs::path left = f.PartForm("Whole").string() + ".123-0.tmp";
    testing::PutFile(left, testing::FileBytes(f.PartForm("Whole")).substr(0, 20));
    // Dates the leftover five minutes back, so it does not look like a file still being written;
    // the next load is expected to delete it.
    fs::last_write_time(left, fs::file_time_type::clock::now() - std::chrono::minutes(5));
    EXPECT_NE(LoadAndDescribe(f.main, f.cache).find("Whole+"), std::string::npos);
    EXPECT_FALSE(fs::exists(left));
}

TEST(SceneFileCache, AnUnwritableCacheFolderStillLoads) {
    SceneFiles f;
    f.Part("Here");
    // A regular file stands where a parent folder would have to be, so the cache folder cannot be
    // created whatever rights the test runs with.
    testing::PutFile(fs::path(f.temp.path()) / "file", "not a folder");
    const fs::path cache = fs::path(f.temp.path()) / "file" / "cache";
    EXPECT_NE(LoadAndDescribe(f.main, cache).find("Here+"), std::string::npos);
    // The second load finds no form from the first and has to succeed by parsing again.
    EXPECT_NE(LoadAndDescribe(f.main, cache).find("Here+"), std::string::npos);
}

TEST(SceneFileCache, InvalidYamlIsReportedAndNotKept) {
    SceneFiles f;
    testing::PutFile(fs::path(f.temp.path()) / "part.yaml", "elements:\n  - name: [\n");
    EXPECT_NE(LoadAndDescribe(f.main, f.cache).find("part.yaml:3: not valid YAML"), std::string::npos);
    // The existence check comes first because is_empty throws on a missing folder. The folder may
    // hold the form of main.yaml; only the invalid text must have none.
    EXPECT_FALSE(fs::exists(f.cache) && !fs::is_empty(f.cache) &&
                 fs::exists(scenefile::CacheFileOf("elements:\n  - name: [\n", f.cache)));
}

// The build's forms (zeko-scene-forms) come first and are only read; the cache folder takes what
// the build did not see.
TEST(SceneFileCache, TheBuildsFormsAreReadFirstAndAChangedFileStillGetsItsOwn) {
    SceneFiles f;
    const fs::path built = fs::path(f.temp.path()) / "built";
    const std::string partText = "elements:\n  - name: Built\n";
    f.Part("Built");
    // main.yaml needs a built form too. Otherwise it would be parsed and kept, and the check below
    // that the cache folder is absent or empty would fail.
    ASSERT_TRUE(scenefile::WriteBuiltForm(testing::FileBytes(f.main), built).ok());
    // A form for the part's text that holds another tree shows that the build's form is what is read.
    auto other = scenefile::ParseYaml("elements:\n  - name: FromTheBuild\n");
    fs::create_directories(built);
    testing::PutFile(scenefile::CacheFileOf(partText, built), scenefile::EncodeCacheFile(partText, *other.tree));
    const scenefile::ParsedForms forms{built, f.cache};
    EXPECT_NE(LoadAndDescribe(f.main, forms).find("FromTheBuild+"), std::string::npos);
    EXPECT_FALSE(fs::exists(f.cache) && !fs::is_empty(f.cache)) << "nothing parsed, nothing kept";

    // Changed since the build: parsed, and kept in the cache folder, not in the build's.
    f.Part("Changed");
    EXPECT_NE(LoadAndDescribe(f.main, forms).find("Changed+"), std::string::npos);
    EXPECT_TRUE(fs::exists(f.PartForm("Changed")));
    EXPECT_FALSE(fs::exists(scenefile::CacheFileOf("elements:\n  - name: Changed\n", built)));

    // A damaged form of the build's is passed over and left for the build to replace.
    f.Part("Built");
    const fs::path builtForm = scenefile::CacheFileOf(partText, built);
    testing::PutFile(builtForm, "damaged");
    // "Built+" does not occur in "FromTheBuild+", so a match proves that the part was parsed and
    // not taken from the earlier form.
    EXPECT_NE(LoadAndDescribe(f.main, forms).find("Built+"), std::string::npos);
    EXPECT_EQ(testing::FileBytes(builtForm), "damaged");
}

TEST(SceneFileCache, TheBuildHasTheFormOfEverySceneFile) {
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(AssetsScenes())) {
        if (entry.path().extension() != ".yaml") continue;
        ++files;
        // Looks the form up by the file's present bytes, so a scene file edited after the forms
        // were made fails here. Only the form's existence is checked, not its content.
        EXPECT_TRUE(fs::exists(scenefile::CacheFileOf(testing::FileBytes(entry.path()), ZEKO_TEST_SCENE_FORMS_DIR))) << entry.path();
    }
    EXPECT_GT(files, 10);
}

} // namespace
} // namespace zeko
