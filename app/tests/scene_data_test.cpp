#include <gtest/gtest.h>

#include "engine/headless_services.h"
#include "engine/scene.h"
#include "engine/scenefile/binder.h"
#include "engine/scenefile/scene_loader.h"

namespace zeko::app {
namespace {

// The app's own scene files load, and hold every element the start-up screens are driven by.
TEST(App, SceneFilesHoldTheStartScreenInItsInitialState) {
    HeadlessTextMeasurer text;
    HeadlessSpriteLibrary sprites;
    Scene scene{Services{&text, &sprites, nullptr, nullptr}};
    auto loaded = LoadSceneFile(scene, std::filesystem::path(ZEKO_TEST_ASSETS_DIR) / "scene/main.yaml");
    ASSERT_TRUE(loaded.ok()) << loaded.error();

    Binder b(scene.root());
    Element* downloadLayer = b.Element("DownloadPanelMultiApp");
    Element* downloadPanel = b.Image("DownloadPanel") ? scene.Find("DownloadPanel") : nullptr;
    b.Text("IntroText");
    b.Text("IntroTextPresentFiles");
    b.Image("IntroCenterImage");
    b.Image("IntroFooterImage");
    b.Image("SafeImageAndroidDownload");
    b.Image("SafeImageIOSDownload");
    Element* prompt = b.Element("PromptDownloadFilesPanel");
    b.Button("ButtonPromptDownloadFilesPanel");
    b.Image("ButtonPromptDownloadFilesPanel");
    b.Text("ButtonPromptDownloadText");
    b.Button("ButtonPromptNoDownloadFilesPanel");
    Element* offline = b.Element("NoInternetPanel");
    b.Text("NoInternetText");
    b.Button("RetryInternetButton");
    b.Text("RetryInternetButtonText");
    Element* multiApp = b.Canvas("CanvasMultiApp") ? scene.Find("CanvasMultiApp") : nullptr;
    b.Canvas("MainCanvasHUD");
    b.Element("Systems");
    b.Element("LoadingSpinner");
    ASSERT_TRUE(b.ok()) << b.Finish("test").error();

    // The download layer lies over everything and the sync controller's panel lies inside it.
    Element* p = downloadPanel;
    while (p && p != downloadLayer) p = p->parent();
    EXPECT_EQ(p, downloadLayer);
    EXPECT_GT(downloadLayer->parent()->GetSiblingIndex(), multiApp->GetSiblingIndex());
    EXPECT_GT(downloadLayer->parent()->GetSiblingIndex(), scene.Find("MainCanvasHUD")->GetSiblingIndex());
    // Hiding the multi-room screen, as single-room operation does, leaves the download panel up.
    for (Element* a = downloadPanel; a; a = a->parent()) EXPECT_NE(a, multiApp);
    EXPECT_TRUE(downloadPanel->activeInHierarchy());
    EXPECT_FALSE(prompt->activeSelf());
    EXPECT_FALSE(offline->activeSelf());
    // The offline panel stays visible when the download layer is hidden.
    for (Element* a = offline; a; a = a->parent()) EXPECT_NE(a, downloadLayer);
}

} // namespace
} // namespace zeko::app
