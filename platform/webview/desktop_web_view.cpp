/*
 * Checks a web address, writes it into the view's address text if there is one, and passes it to
 * the address opener. The address joins the handed-on list only when the opener returns true,
 * though the view shows it either way.
 */
#include "platform/webview/desktop_web_view.h"

#include <algorithm>
#include <cctype>

#include "engine/element.h"
#include "engine/log.h"
#include "engine/ui_graphics.h"
#include "platform/url/address_check.h"

namespace zeko::platform {

namespace {

bool IsHttp(const std::string& address) {
    // Without a colon the whole string is taken as the scheme, so a bare "http" passes the
    // comparison and is turned down by IsOpenableAddress. The scheme test is still needed, because
    // that function also accepts mailto.
    std::string scheme = address.substr(0, address.find(':'));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return (scheme == "http" || scheme == "https") && IsOpenableAddress(address);
}

}  // namespace

void DesktopWebView::Open(Element& view, const std::string& address) {
    if (!IsHttp(address)) {
        LogError("web view: refused " + address + " (only http and https open)");
        return;
    }
    if (Element* shown = view.Find(kAddressText))
        if (auto* text = shown->GetComponent<Text>()) text->text = address;
    if (m_urls.Open(address)) m_handedOn.push_back(address);
}

void DesktopWebView::Close(Element& view) { Log("web view closed: " + view.name()); }

} // namespace zeko::platform
