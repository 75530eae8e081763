#pragma once
// The desktop's stand-in for the embedded web view: the view shows the address it was given and
// a note, and the address goes to the desktop's browser through the address opener. Only http
// and https addresses are handed on; anything else is logged and refused.
#include <string>
#include <vector>

#include "engine/services.h"
#include "engine/web_view.h"

namespace zeko::platform {

class DesktopWebView final : public WebViewHost {
public:
    // The text of the view that shows the address, found by name inside each view.
    static constexpr const char* kAddressText = "WebViewAddress";

    explicit DesktopWebView(UrlOpener& urls) : m_urls(urls) {}

    void Open(Element& view, const std::string& address) override;
    void Close(Element& view) override;

    // Addresses handed to the browser, in order.
    const std::vector<std::string>& handedOn() const { return m_handedOn; }

private:
    UrlOpener& m_urls;
    std::vector<std::string> m_handedOn;
};

} // namespace zeko::platform
