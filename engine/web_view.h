#pragma once
// The embedded web view: the platform component that shows an address inside the app. The screen
// makes the view's element (from its web view template, inside its container) and hands it here
// with the address; before it destroys the element it says so.
#include <string>

namespace zeko {

class Element;

class WebViewHost {
public:
    virtual ~WebViewHost() = default;
    // Loads `address` as the initial address of the view shown by `view`.
    virtual void Open(Element& view, const std::string& address) = 0;
    // The view is closed; its element is destroyed after this call.
    virtual void Close(Element& view) = 0;
};

} // namespace zeko
