/*
 * Loads a small scene from text and looks its elements up through a Binder made on the scene's
 * root, once with names that fit and once with names that do not. A failed lookup returns null and
 * is noted in the Binder, so later lookups still run. Finish then turns the notes into one error
 * that starts with the name given to it.
 */
#include <gtest/gtest.h>

#include "engine/scene.h"
#include "engine/scenefile/binder.h"
#include "engine/scenefile/scene_loader.h"

namespace zeko {
namespace {

constexpr const char* kScene = R"(elements:
  - name: DownloadPanel
    image: {}
    children:
      - name: IntroText
        text: {text: "Inhalte werden geladen"}
      - name: Hidden
        active: false
        button: {}
)";

TEST(SceneFile, BinderBindsTypedElementsByNameAndPath) {
    Scene scene;
    ASSERT_TRUE(LoadSceneText(scene, kScene, "test.yaml").ok());
    Binder b(scene.root());
    Text* intro = b.Text("IntroText");
    Image* panel = b.Image("DownloadPanel");
    Button* hidden = b.Button("Hidden");
    Element* byPath = b.Element("DownloadPanel/IntroText");
    EXPECT_TRUE(b.ok());
    EXPECT_TRUE(b.Finish("Test").ok());
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->text, "Inhalte werden geladen");
    EXPECT_NE(panel, nullptr);
    EXPECT_NE(hidden, nullptr) << "inactive elements are bound too";
    EXPECT_EQ(byPath, &intro->element());
}

TEST(SceneFile, BinderReportsEveryMissingNameInOneError) {
    Scene scene;
    ASSERT_TRUE(LoadSceneText(scene, kScene, "test.yaml").ok());
    Binder b(scene.root());
    EXPECT_EQ(b.Text("NoInternetText"), nullptr);
    EXPECT_NE(b.Text("IntroText"), nullptr);
    // IntroText exists but has no button, so the note says what it lacks instead of calling the
    // name missing.
    EXPECT_EQ(b.Button("IntroText"), nullptr);
    EXPECT_EQ(b.Element("RetryInternetButton"), nullptr);
    EXPECT_FALSE(b.ok());
    // Entries keep the order of the failed lookups.
    EXPECT_EQ(b.missing(), (std::vector<std::string>{"NoInternetText", "IntroText (has no button)", "RetryInternetButton"}));
    auto r = b.Finish("PrepareTargetFeatures");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error(), "PrepareTargetFeatures: the scene lacks 3 elements: NoInternetText, IntroText (has no button), "
                         "RetryInternetButton");
}

} // namespace
} // namespace zeko
