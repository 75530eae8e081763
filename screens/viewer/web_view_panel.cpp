// Links of a target (web, shop, PDF documents) open in the web view: a bar with the way back on
// top, the platform's view below it. Only http and https addresses are opened.
#include <algorithm>
#include <cctype>

#include "engine/log.h"
#include "engine/scene.h"
#include "engine/ui_controls.h"
#include "engine/web_view.h"
#include "screens/modal_window.h"
#include "screens/screen_helpers.h"
#include "screens/video_player_control.h"
#include "screens/viewer/web_link.h"
#include "sync/prepare_target_features.h"

namespace zeko {

using namespace screens;

bool IsWebLink(std::string_view url) {
    if (std::any_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F; }))
        return false;
    std::string lower(url.substr(0, std::min<std::size_t>(url.size(), 8)));
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    std::size_t rest;
    if (lower.starts_with("https://")) rest = 8;
    else if (lower.starts_with("http://")) rest = 7;
    else return false;
    // A host must follow, after any "user@" of the authority.
    const std::string_view authority = url.substr(rest, url.find_first_of("/?#", rest) - rest);
    const std::size_t at = authority.rfind('@');
    const std::string_view host = at == std::string_view::npos ? authority : authority.substr(at + 1);
    return !host.empty() && host.front() != ':';
}

void ModalWindow::OpenLink(const std::string& url) {
    if (!IsWebLink(url)) {
        LogError("link refused, only http and https addresses open: " + url);
        return;
    }
    if (objPTF) {
        const DesignApp& design = objPTF->ControlDesignApp;
        TintIfSet(ImageOf(WebViewTopPanel), design.HomeFormaColor);
        ColourIfSet(WebViewBackButtonText, design.ContentLabelsColorNoActiv);
    }
    if (objVPC) objVPC->PauseVideo();
    const Element* tmpl = scene().Template("WebViewTemplate");
    if (!WebViewContainer || !tmpl) {
        LogError("the scene has no WebViewContainer or template WebViewTemplate");
        return;
    }
    // One view at a time: a link opened over an open view replaces it.
    if (WebViewContainer->ChildCount() > 0) CloseWebView();
    Show(WebViewTopPanel, true);
    Element* view = scene().Instantiate(*tmpl, WebViewContainer);
    if (webViews) webViews->Open(*view, url);
    else Log("no web view in this scene: " + url);
}

void ModalWindow::CloseWebView() {
    Show(WebViewTopPanel, false);
    if (!WebViewContainer) return;
    for (const ElementPtr& child : WebViewContainer->children()) {
        if (child->IsDestroyPending()) continue;
        if (webViews) webViews->Close(*child);
        scene().Destroy(child.get());
        break;
    }
}

} // namespace zeko
