// Links in the web view, the kebab's link items, and the share of the app, on the app's own scene.
#include <fstream>
#include <sstream>

#include "common/local_files.h"
#include "screens/tests/viewer_test.h"
#include "screens/viewer/web_link.h"

namespace zeko::viewertest {
namespace {

// A file that cannot be opened gives an empty string, so a missing picture fails the comparison in
// the test instead of stopping it.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The recording web view notes whether the video was playing at the moment it was opened. The
// pause count alone would also pass if the pause came after the view, so the order rests on
// playingWhenOpened.
TEST_F(ViewerTest, OpenLinkPausesAPlayingVideoBeforeTheViewComesUp) {
    video.plays = true;
    modal->OpenLink("https://example.org/katalog");
    EXPECT_EQ(video.pauses, 1);
    ASSERT_EQ(web.opened, (std::vector<std::string>{"https://example.org/katalog"}));
    EXPECT_FALSE(web.playingWhenOpened[0]);
    EXPECT_TRUE(Active("WebViewTopPanel"));
    EXPECT_EQ(E("WebViewContainer").ChildCount(), 1);
}

// The view handed to Close must be the same element that was handed to Open. The two are compared
// as addresses only, because the container no longer holds the element by then.
TEST_F(ViewerTest, BackClosesTheWebView) {
    modal->OpenLink("https://example.org/");
    Frames(1);
    Tap("WebViewBackButton");
    EXPECT_FALSE(Active("WebViewTopPanel"));
    ASSERT_EQ(web.closed.size(), 1u);
    EXPECT_EQ(web.closed[0], web.views[0]);
    EXPECT_EQ(E("WebViewContainer").ChildCount(), 0);
}

// The second address uses plain http, so both schemes are covered. Two opens with one close leave
// a single child in the container.
TEST_F(ViewerTest, ASecondLinkReplacesTheOpenView) {
    modal->OpenLink("https://example.org/a");
    modal->OpenLink("http://example.org/b");
    Frames(1);
    EXPECT_EQ(E("WebViewContainer").ChildCount(), 1);
    EXPECT_EQ(web.closed.size(), 1u);
    EXPECT_TRUE(Active("WebViewTopPanel"));
}

// The refused forms cover other schemes, an address without a host, a port without a host, blanks,
// a line break, a missing scheme and an empty string. The video must play on, so a link has to be
// checked before anything is paused.
TEST_F(ViewerTest, LinksThatAreNotWebAddressesOpenNothing) {
    video.plays = true;
    for (const char* link : {"javascript:alert(1)", "file:///etc/passwd", "mailto:info@example.org", "ftp://example.org/x",
                             "http://", "https://:80/", " https://example.org", "https://example.org/a b", "example.org",
                             "https://example.org/\n", ""}) {
        SCOPED_TRACE(link);
        // Emptied for each link, so that an error logged for an earlier one cannot satisfy the
        // check.
        errors.clear();
        modal->OpenLink(link);
        EXPECT_FALSE(errors.empty());
    }
    EXPECT_TRUE(web.opened.empty());
    EXPECT_EQ(video.pauses, 0);
    EXPECT_FALSE(Active("WebViewTopPanel"));
    EXPECT_EQ(E("WebViewContainer").ChildCount(), 0);
    // The scheme is matched without regard to case, and a user name or a port beside the host is
    // accepted.
    EXPECT_TRUE(IsWebLink("HTTPS://Example.org/Seite?x=1#a"));
    EXPECT_TRUE(IsWebLink("http://user@host:8080"));
}

// The first open runs before the test sets any design colour and must leave the scene's own
// colours alone. The second comes without a close in between, so the colours have to be applied on
// every open and not only on the first.
TEST_F(ViewerTest, WebViewBarTakesTheDesignColoursWhenSet) {
    const Color before = C<Image>("WebViewTopPanel").color;
    const Color label = C<Text>("WebViewBackButtonText").color;
    modal->OpenLink("https://example.org/");
    EXPECT_EQ(C<Image>("WebViewTopPanel").color, before);
    EXPECT_EQ(C<Text>("WebViewBackButtonText").color, label);
    sync->ControlDesignApp.HomeFormaColor = "164C73";
    sync->ControlDesignApp.ContentLabelsColorNoActiv = "7C8A96";
    modal->OpenLink("https://example.org/");
    // Six hex digits give three channels of 0 to 255, divided by 255: 16 is 22, so red is about
    // 0.086. Alpha stays 1.
    EXPECT_EQ(C<Image>("WebViewTopPanel").color, (Color{0x16 / 255.0f, 0x4C / 255.0f, 0x73 / 255.0f, 1}));
    EXPECT_EQ(C<Text>("WebViewBackButtonText").color, (Color{0x7C / 255.0f, 0x8A / 255.0f, 0x96 / 255.0f, 1}));
}

TEST_F(ViewerTest, KebabLinkAndShopItemsOpenTheirAddresses) {
    Rebuild({TargetRow("X", "3001000")},
            {Record("X", "TARGET", {{7, "X"}}), Record("X", "TARGETLINK", {{2, "https://example.org/web"}}),
             Record("X", "TARGETSHOP", {{2, "https://shop.example.org/x"}})});
    Open("X");
    modal->ChangeStateKebabButton();
    Frames(1);
    Tap("WebButton");
    // The menu closes before the view comes up.
    EXPECT_FALSE(Active("KebabButtonPanel"));
    // The flag has to fall together with the panel, since the next ChangeStateKebabButton must
    // open the menu again for the shop item to be tapped.
    EXPECT_FALSE(modal->KebabPanelFlag);
    modal->ChangeStateKebabButton();
    Frames(1);
    Tap("ShopButton");
    EXPECT_EQ(web.opened, (std::vector<std::string>{"https://example.org/web", "https://shop.example.org/x"}));
}

TEST_F(ViewerTest, MenuShareHandsTheRecommendationAndThePictureToTheSheet) {
    sync->ControlDesignApp.HamburgerMenuAppTeilen02Google = "https://play.example.org/zeko";
    modal->ChangeStateHamburgerButton();
    Frames(15);
    Tap("ShareAppButton");
    // The text is built in two steps: right after the tap it ends with the line break, and the
    // store address follows within the next three frames, before the sheet is called.
    EXPECT_EQ(modal->strShareText, "Ich habe eine spannende App gefunden.\n\nDu kannst die App hier downloaden:\n");
    Frames(3);
    EXPECT_EQ(modal->strShareText,
              "Ich habe eine spannende App gefunden.\n\nDu kannst die App hier downloaden:\nhttps://play.example.org/zeko");
    ASSERT_EQ(sheet.shared.size(), 1u);
    const ShareContent& shared = sheet.shared[0];
    EXPECT_EQ(shared.subject, "ZEKO App");
    EXPECT_EQ(shared.text, modal->strShareText);
    ASSERT_EQ(shared.files.size(), 1u);
    EXPECT_EQ(shared.files[0], m_data.path() + "/cache/shared img.png");
    // The fixture's codec writes the texture's size in place of picture data, so this proves that
    // a 4 by 4 texture was encoded and saved.
    EXPECT_EQ(ReadBytes(shared.files[0]), "PNG 4x4");
}

// Sharing twice must reuse one path and leave a complete file there. The absent .part file shows
// that nothing half written stays beside it.
TEST_F(ViewerTest, ShareAppSharesItsOwnTextAndWritesTheSameFileAgain) {
    modal->ChangeStateHamburgerButton();
    share->ClickShare();
    Frames(2);
    share->ClickShare();
    Frames(2);
    ASSERT_EQ(sheet.shared.size(), 2u);
    for (const ShareContent& s : sheet.shared) {
        EXPECT_EQ(s.text, "Check out this awesome app!");
        EXPECT_EQ(s.subject, "ZEKO App");
        EXPECT_EQ(s.files, sheet.shared[0].files);
    }
    EXPECT_EQ(ReadBytes(sheet.shared[1].files[0]), "PNG 4x4");
    EXPECT_FALSE(FileExists(sheet.shared[1].files[0] + ".part"));
}

// With an empty cache path there is nowhere to save the picture; the share then ends with a log
// line and does not go on with text alone.
TEST_F(ViewerTest, ShareWithoutACacheFolderEndsWithoutASheet) {
    scene->application().temporaryCachePath.clear();
    modal->ChangeStateHamburgerButton();
    share->ClickShare();
    Frames(2);
    EXPECT_TRUE(sheet.shared.empty());
    EXPECT_TRUE(Logged("share: cannot write"));
}

TEST_F(ViewerTest, TheAppSceneHoldsEveryViewerElement) {
    // The test takes no step of its own: the fixture's constructor has already bound the main
    // screen to the scene, and what was logged on the way is in lines.
    for (const std::string& line : lines) EXPECT_EQ(line.find("viewer elements not in the scene"), std::string::npos) << line;
}

} // namespace
} // namespace zeko::viewertest
