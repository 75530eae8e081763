/*
 * Checks how settings come together: ReadSettingsFile turns a TOML text into a SettingsLayer, and
 * ResolveSettings lays such layers over the defaults and works out the data and cache folders from
 * the environment. The environment is a fake map, so the machine's own variables play no part, but
 * relative folders are compared with the real working folder. Tests that need a file get a
 * temporary folder from the fixture. Failures come back as a result with an error text, and the
 * tests pin parts of that text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "app/settings.h"

namespace zeko::app {
namespace {

// The lambda keeps its own copy of the map, so it outlives the argument. A name missing from the
// map gives nullopt while one mapped to "" gives an empty string, so a test can tell an unset
// variable from an empty one.
Environment FakeEnvironment(std::map<std::string, std::string> values) {
    return [values](const char* name) -> std::optional<std::string> {
        auto it = values.find(name);
        return it == values.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
}

class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = std::filesystem::temp_directory_path() /
                ("zeko_settings_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    // The temporary stream closes at the end of its statement, so the text is written out before
    // the path is returned. A second call in the same test replaces the file, which the loop over
    // bad files relies on.
    std::filesystem::path Write(const std::string& text) {
        auto path = m_dir / "settings.toml";
        std::ofstream(path) << text;
        return path;
    }
    std::filesystem::path m_dir;
};

TEST_F(SettingsFile, DefaultsThenFileThenFlags) {
    auto file = ReadSettingsFile(Write("host = \"guide.example.org\"\ngroup = 31\nroom = \"17\"\ncontent_source = \"streaming_source\"\n"));
    ASSERT_TRUE(file.ok()) << file.error();
    SettingsLayer flags;
    flags.origin = "the command line";
    flags.room = "18";
    flags.scheme = "http://";
    // Layers go in rising priority: room is "17" in the file and "18" in the flags, and the later
    // layer wins. HOME is given because no layer here sets the folders.
    auto s = ResolveSettings({*file, flags}, FakeEnvironment({{"HOME", "/home/anna"}}));
    ASSERT_TRUE(s.ok()) << s.error();
    EXPECT_EQ(s->scheme, "http://");              // flag over default
    EXPECT_EQ(s->host, "guide.example.org");      // file over default
    EXPECT_EQ(s->group, "31");                    // a plain number in the file is the id's text
    EXPECT_EQ(s->user, "376");                    // default
    EXPECT_EQ(s->room, "18");                     // flag over file
    EXPECT_EQ(s->contentSource, "streaming_source");
    EXPECT_EQ(s->pathToken, ZEKO_PATH_TOKEN);
    EXPECT_EQ(s->caFile, "");
}

TEST(Settings, DefaultsMatchTheSyncControllersFields) {
    auto s = ResolveSettings({}, FakeEnvironment({{"HOME", "/home/anna"}}));
    ASSERT_TRUE(s.ok()) << s.error();
    EXPECT_EQ(s->scheme, "https://");
    EXPECT_EQ(s->group, "26");
    EXPECT_EQ(s->user, "376");
    EXPECT_EQ(s->room, "122");
    EXPECT_EQ(s->contentSource, "local_file_source");
}

TEST(Settings, DataFoldersFollowXdgThenHome) {
    struct Case {
        std::map<std::string, std::string> env;
        std::string data, cache;
    };
    // In the last case the empty XDG_CACHE_HOME falls back to HOME just as the relative
    // XDG_DATA_HOME does.
    const Case cases[] = {
        {{{"HOME", "/home/anna"}}, "/home/anna/.local/share/zeko-guide", "/home/anna/.cache/zeko-guide"},
        {{{"HOME", "/home/anna"}, {"XDG_DATA_HOME", "/data"}, {"XDG_CACHE_HOME", "/tmp/c"}}, "/data/zeko-guide", "/tmp/c/zeko-guide"},
        // Relative XDG values are ignored, as the XDG rules say.
        {{{"HOME", "/home/anna"}, {"XDG_DATA_HOME", "rel"}, {"XDG_CACHE_HOME", ""}}, "/home/anna/.local/share/zeko-guide",
         "/home/anna/.cache/zeko-guide"},
    };
    for (const Case& c : cases) {
        auto s = ResolveSettings({}, FakeEnvironment(c.env));
        ASSERT_TRUE(s.ok()) << s.error();
        EXPECT_EQ(s->dataDir, c.data);
        EXPECT_EQ(s->cacheDir, c.cache);
    }
    SettingsLayer flags;
    flags.origin = "the command line";
    flags.dataDir = "/srv/guide";
    flags.cacheDir = "/srv/cache";
    // Both folders are set by the layer, so an environment without HOME is no error.
    auto noHome = ResolveSettings({flags}, FakeEnvironment({}));
    ASSERT_TRUE(noHome.ok()) << noHome.error();
    EXPECT_EQ(noHome->dataDir, "/srv/guide");
    // Relative folders (a flag, or a relative HOME) become absolute against the working folder,
    // so that the store's rules, which act only on absolute folders, hold for them too.
    const auto cwd = std::filesystem::current_path();
    flags.dataDir = "store/";
    flags.cacheDir = "../cache";
    auto relative = ResolveSettings({flags}, FakeEnvironment({}));
    ASSERT_TRUE(relative.ok()) << relative.error();
    // Paths compare element by element, so this also proves that the trailing slash of "store/" is
    // gone.
    EXPECT_EQ(relative->dataDir, cwd / "store");
    EXPECT_EQ(relative->cacheDir, (cwd.parent_path() / "cache").lexically_normal());
    // Unlike a relative XDG value, a relative HOME is not ignored.
    auto relativeHome = ResolveSettings({}, FakeEnvironment({{"HOME", "anna"}}));
    ASSERT_TRUE(relativeHome.ok()) << relativeHome.error();
    EXPECT_EQ(relativeHome->dataDir, cwd / "anna/.local/share/zeko-guide");
    // With neither a layer nor HOME to give a folder the call must fail, and the message must name
    // the flag that helps.
    auto none = ResolveSettings({}, FakeEnvironment({}));
    ASSERT_FALSE(none.ok());
    EXPECT_NE(none.error().find("--data-dir"), std::string::npos) << none.error();
}

TEST(Settings, BadValuesAreRefusedWithOneLineNamingSettingValueAndSource) {
    struct Case {
        // A pointer to member lets each row set exactly one field of an otherwise empty layer, so
        // the error can only come from that field. The rows with "" show that a host or room set
        // to nothing is refused, not taken as unset.
        std::optional<std::string> SettingsLayer::*field;
        std::string value;
        std::string expected;
    };
    const Case cases[] = {
        {&SettingsLayer::scheme, "ftp://", "bad setting scheme 'ftp://' (from the command line)"},
        {&SettingsLayer::host, "evil/../x", "bad setting host 'evil/../x'"},
        {&SettingsLayer::host, "..", "bad setting host '..'"},
        {&SettingsLayer::host, "", "bad setting host ''"},
        {&SettingsLayer::group, "2 6", "bad setting group '2 6'"},
        {&SettingsLayer::user, "../376", "bad setting user '../376'"},
        {&SettingsLayer::room, "", "bad setting room ''"},
        {&SettingsLayer::contentSource, "cloud", "bad setting content_source 'cloud'"},
        {&SettingsLayer::pathToken, "a/b", "bad setting path_token 'a/b'"},
        {&SettingsLayer::caFile, "/nonexistent/ca.pem", "bad setting ca_file '/nonexistent/ca.pem'"},
    };
    for (const Case& c : cases) {
        SettingsLayer flags;
        flags.origin = "the command line";
        flags.*c.field = c.value;
        auto s = ResolveSettings({flags}, FakeEnvironment({{"HOME", "/home/anna"}}));
        ASSERT_FALSE(s.ok()) << c.value;
        EXPECT_NE(s.error().find(c.expected), std::string::npos) << s.error();
        EXPECT_EQ(s.error().find('\n'), std::string::npos) << s.error();
    }
}

TEST_F(SettingsFile, BadFilesNameTheFileAndLine) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // The whole number 31 is accepted as a group id above, but 2.5 is not. For the row with broken
    // TOML only the general message is checked, without a line number.
    const Case cases[] = {
        {"host = \"a\"\nhots = \"b\"\n", "settings.toml:2: unknown setting 'hots'"},
        {"scheme = 5\n", "settings.toml:1: setting 'scheme' must be a text in quotes"},
        {"group = 2.5\n", "settings.toml:1: setting 'group' must be a text in quotes"},
        {"host = \"a\"\nroom = \n", "cannot read the settings file"},
    };
    for (const Case& c : cases) {
        auto file = ReadSettingsFile(Write(c.text));
        ASSERT_FALSE(file.ok()) << c.text;
        EXPECT_NE(file.error().find(c.expected), std::string::npos) << file.error();
    }
    auto missing = ReadSettingsFile(m_dir / "missing.toml");
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("missing.toml"), std::string::npos) << missing.error();
}

} // namespace
} // namespace zeko::app
