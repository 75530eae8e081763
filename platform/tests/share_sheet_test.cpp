// The desktop share sheet with the app's share component on real pictures, PNG files, folders and
// SDL's clipboard (offscreen video driver).
#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "common/tests/temp_folder.h"
#include "device/share_app.h"
#include "engine/clock.h"
#include "engine/headless_services.h"
#include "engine/scene.h"
#include "engine/scenefile/scene_loader.h"
#include "engine/ui_controls.h"
#include "engine/ui_graphics.h"
#include "platform/images/sdl_image_codec.h"
#include "platform/images/svg_sprite_library.h"
#include "platform/share/desktop_share_sheet.h"
#include "platform/share/pictures_folder.h"
#include "platform/tests/test_support.h"

namespace zeko::platform {
namespace {

// Binary mode keeps the bytes unchanged. A file that cannot be opened gives an empty string, so
// comparing with the expected content still fails.
std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Replaces the process environment: the returned function owns a copy of the map and gives nullopt
// for a name it lacks, so the results do not depend on the machine's real HOME.
Environment Env(std::map<std::string, std::string> values) {
    return [values](const char* name) -> std::optional<std::string> {
        auto it = values.find(name);
        if (it == values.end()) return std::nullopt;
        return it->second;
    };
}

// Creates the parent folders first, since an ofstream does not. An existing file is truncated,
// which the test below uses to replace its user-dirs.dirs with new entries.
void Write(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(PicturesFolder, FollowsTheUserDirsFileElsePictures) {
    testing::TempFolder home;
    const std::filesystem::path h = home.path();
    EXPECT_EQ(PicturesFolder(Env({{"HOME", h}})), h / "Pictures");
    Write(h / ".config/user-dirs.dirs", "# comment\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    EXPECT_EQ(PicturesFolder(Env({{"HOME", h}})), h / "Bilder");
    Write(h / "cfg/user-dirs.dirs", "XDG_PICTURES_DIR=\"/srv/fotos\"\n");
    // XDG_CONFIG_HOME takes the lookup away from .config, whose file still names Bilder at this
    // point. An absolute path is taken as written.
    EXPECT_EQ(PicturesFolder(Env({{"HOME", h}, {"XDG_CONFIG_HOME", (h / "cfg").string()}})), std::filesystem::path("/srv/fotos"));
    // A relative or odd entry is not a folder the file may name.
    Write(h / "cfg/user-dirs.dirs", "XDG_PICTURES_DIR=\"Bilder\"\nXDG_PICTURES_DIR=\"$HOMEX\"\n");
    // $HOMEX only begins like $HOME; replacing the prefix blindly would give the home path with an
    // X on the end. With both entries refused, the default applies again.
    EXPECT_EQ(PicturesFolder(Env({{"HOME", h}, {"XDG_CONFIG_HOME", (h / "cfg").string()}})), h / "Pictures");
    // Without HOME there is no base even for the default folder, so the result is empty rather
    // than a relative path.
    EXPECT_EQ(PicturesFolder(Env({})), std::nullopt);
}

TEST(PicturesFolder, SavingNeverReplacesAFile) {
    testing::TempFolder folder;
    const std::filesystem::path dir = folder.path();
    Write(dir / "src/shared img.png", "new");
    Write(dir / "out/shared img.png", "old");
    Write(dir / "out/shared img (2).png", "older");
    // The plain name and "(2)" are both taken, so the copy has to move on to "(3)". The reads
    // below check that neither older file was touched.
    auto saved = SaveCopyInto(dir / "src/shared img.png", dir / "out", "shared img.png");
    ASSERT_TRUE(saved.ok()) << saved.error();
    EXPECT_EQ(saved.value(), dir / "out/shared img (3).png");
    EXPECT_EQ(ReadBytes(dir / "out/shared img.png"), "old");
    EXPECT_EQ(ReadBytes(dir / "out/shared img (2).png"), "older");
    EXPECT_EQ(ReadBytes(saved.value()), "new");
    EXPECT_FALSE(SaveCopyInto(dir / "src/missing.png", dir / "out", "missing.png").ok());
}

// Loads the share sheet's scene and sets up the sheet and the app component as a running app
// would, but with a temporary folder as home, so saved pictures and the cache stay out of the
// user's folders. The scene owns both components; sheet and share are plain pointers that are
// valid only while the scene lives.
class ShareSheetTest : public ::testing::Test {
protected:
    ShareSheetTest() : m_sprites(test::SpritesDir()) {
        // As in the app: the codec draws a built-in picture's pixels when it encodes one.
        m_codec.SetBuiltinPictures(&m_sprites);
        // SDL chooses its video driver when the subsystem starts, so the hint has to come first. A
        // failed start is only remembered in m_video, which lets the tests that need no clipboard
        // run anyway.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        m_video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        scene = std::make_unique<Scene>(Services{&m_text, &m_sprites, &m_codec, nullptr});
        scene->application().temporaryCachePath = (m_home.path() + "/cache");
        auto loaded = LoadSceneFile(*scene, test::SourceDir() / "assets/scene/main/share_sheet.yaml");
        EXPECT_TRUE(loaded.ok()) << loaded.error();
        // Names Bilder instead of the default Pictures, so the saving test also shows that this
        // file was followed.
        Write(std::filesystem::path(m_home.path()) / ".config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
        // The panel comes from the scene file, so loading has to be finished before the sheet can
        // be added to it and bound.
        sheet = scene->Find("SharePanel")->AddComponent<DesktopShareSheet>(std::make_unique<SdlClipboard>(), Env({{"HOME", m_home.path()}}));
        auto bound = sheet->Bind();
        EXPECT_TRUE(bound.ok()) << bound.error();
        share = scene->root().AddComponent<ShareApp>();
        share->sheet = sheet;
    }
    // The scene goes first, while the services it was given pointers to and the video subsystem
    // still exist. Members declared before it would outlive it anyway, but the subsystem is shut
    // down in this body.
    ~ShareSheetTest() override {
        scene.reset();
        if (m_video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // Each frame advances by the simulated clock's fixed step, so the tests do not depend on real
    // time.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene->Frame(SimulatedClock::kStep);
    }
    // Neither lookup is checked for null, so the name must belong to an element of the loaded
    // scene that has a Text.
    Text& T(const char* name) { return *scene->Find(name)->GetComponent<Text>(); }

    testing::TempFolder m_home;
    HeadlessTextMeasurer m_text;
    SvgSpriteLibrary m_sprites;
    SdlImageCodec m_codec;
    bool m_video = false;
    std::unique_ptr<Scene> scene;
    DesktopShareSheet* sheet = nullptr;
    ShareApp* share = nullptr;
    test::LogCapture log;
};

TEST_F(ShareSheetTest, SharesTheAppPictureAsPngAndShowsIt) {
    share->ClickShare();
    Frames(2);
    const std::string file = m_home.path() + "/cache/shared img.png";
    ASSERT_TRUE(scene->Find("SharePanel")->activeSelf());
    EXPECT_EQ(sheet->content().files, std::vector<std::string>{file});
    EXPECT_EQ(T("ShareSubjectText").text, "ZEKO App");
    EXPECT_EQ(T("ShareMessageText").text, "Check out this awesome app!");
    auto decoded = m_codec.DecodeFile(file);
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    // PNG is lossless, so the pixels must match exactly, not just closely. The sprite's own pixels
    // are there to compare because encoding the shared file had them drawn.
    EXPECT_EQ(decoded.value()->rgba, m_sprites.Get("ZEKOApp")->texture->rgba);
    EXPECT_TRUE(scene->Find("SharePicture")->activeSelf());
    EXPECT_TRUE(scene->Find("ShareSavePictureButton")->activeSelf());
}

TEST_F(ShareSheetTest, SavesCopiesIntoThePicturesFolderWithoutReplacing) {
    share->ClickShare();
    Frames(2);
    sheet->SavePicture();
    // The second save meets the first one's file and has to take "(2)". The note is expected to
    // name this latest copy, not the first.
    sheet->SavePicture();
    const std::filesystem::path pictures = std::filesystem::path(m_home.path()) / "Bilder";
    EXPECT_TRUE(std::filesystem::exists(pictures / "shared img.png"));
    EXPECT_TRUE(std::filesystem::exists(pictures / "shared img (2).png"));
    EXPECT_EQ(T("ShareNoteText").text, "Bild gespeichert: " + (pictures / "shared img (2).png").string());
}

TEST_F(ShareSheetTest, CopiesTheTextToTheClipboard) {
    if (!m_video) GTEST_SKIP() << "SDL's offscreen video driver is not available";
    // The empty first member means no files are shared, so there is no picture to show or save and
    // both elements must be hidden.
    sheet->Share({{}, "ZEKO App", "Ich habe eine spannende App gefunden."});
    EXPECT_FALSE(scene->Find("ShareSavePictureButton")->activeSelf());
    EXPECT_FALSE(scene->Find("SharePicture")->activeSelf());
    sheet->CopyText();
    EXPECT_EQ(T("ShareNoteText").text, "Text kopiert.");
    char* text = SDL_GetClipboardText();
    EXPECT_STREQ(text, "Ich habe eine spannende App gefunden.");
    // SDL_GetClipboardText hands over an allocated string that the caller must release with
    // SDL_free.
    SDL_free(text);
}

TEST_F(ShareSheetTest, WithoutAClipboardTheSheetSaysSo) {
    if (m_video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The subsystem has just been shut down to make copying fail. Clearing the flag keeps the
    // destructor from quitting it a second time.
    m_video = false;
    sheet->Share({{}, "ZEKO App", "Text"});
    sheet->CopyText();
    EXPECT_EQ(T("ShareNoteText").text, "Der Text konnte nicht kopiert werden.");
}

TEST_F(ShareSheetTest, CloseAndTheBackdropHideTheSheet) {
    sheet->Share({{}, "ZEKO App", "Text"});
    scene->Find("ShareCloseButton")->GetComponent<Button>()->onClick.Invoke();
    EXPECT_FALSE(scene->Find("SharePanel")->activeSelf());
    // The close button has hidden the sheet, so it is shared again; otherwise the backdrop check
    // would pass even if its click did nothing.
    sheet->Share({{}, "ZEKO App", "Text"});
    scene->Find("ShareBackdropButton")->GetComponent<Button>()->onClick.Invoke();
    EXPECT_FALSE(scene->Find("SharePanel")->activeSelf());
}

} // namespace
} // namespace zeko::platform
