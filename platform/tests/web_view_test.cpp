// The desktop web view hands http and https addresses to the address opener and shows them.
#include <gtest/gtest.h>

#include "engine/element.h"
#include "engine/ui_graphics.h"
#include "platform/tests/test_support.h"
#include "platform/url/xdg_url_opener.h"
#include "platform/webview/desktop_web_view.h"

namespace zeko::platform {
namespace {

TEST(DesktopWebView, HandsWebAddressesToTheBrowserAndShowsThem) {
    XdgUrlOpener urls(UrlOpenMode::DryRun);
    DesktopWebView web(urls);
    Element view("WebViewTemplate");
    auto address = std::make_unique<Element>(DesktopWebView::kAddressText);
    // The raw pointer is kept because ownership of the element moves into the view on the next
    // line; the view lives until the test ends.
    auto* text = address->AddComponent<Text>();
    view.AppendChild(std::move(address));
    web.Open(view, "https://example.org/katalog");
    EXPECT_EQ(urls.opened(), std::vector<std::string>{"https://example.org/katalog"});
    EXPECT_EQ(text->text, "https://example.org/katalog");
}

TEST(DesktopWebView, RefusesEverythingElse) {
    test::LogCapture log;
    XdgUrlOpener urls(UrlOpenMode::DryRun);
    DesktopWebView web(urls);
    Element view("WebViewTemplate");
    // The opener itself accepts mailto addresses, so the first refusal has to come from the web
    // view. The last two have an accepted scheme but no host, or a blank inside.
    for (const char* address : {"mailto:info@example.org", "javascript:alert(1)", "file:///etc/passwd", "https://", "http://a b"}) {
        web.Open(view, address);
    }
    // A refused address must appear in neither list and leave exactly one log entry, five in all.
    EXPECT_TRUE(urls.opened().empty());
    EXPECT_TRUE(web.handedOn().empty());
    EXPECT_EQ(log.ErrorsContaining("web view: refused"), 5);
}

} // namespace
} // namespace zeko::platform
