#pragma once
// The group screen's hamburger menu, its imprint and data-protection panels and the navigation
// bar's background, as PanelMultiApp binds them.
#include <array>
#include <memory>

namespace zeko {

class Button;
class Element;
class Image;
class Text;
struct Sprite;

struct MultiAppMenuItem {
    Element* item = nullptr;
    Text* label = nullptr;
};

struct MultiAppMenuElements {
    Element* HamburgerButtonPanelMultiApp = nullptr;
    // In the menu's order: help, share, rating, contact, imprint, data protection.
    static constexpr int kItems = 6;
    std::array<MultiAppMenuItem, kItems> items{};
    Element* ImprintPanelMultiApp = nullptr;
    Text* ImprintPanelTextMultiApp = nullptr;
    Element* DataProtectionMultiApp = nullptr;
    Text* DataProtectionPanelTextMultiApp = nullptr;
    Element* Multiapp_Navigationbar = nullptr;
    Element* Multiapp_Navigationbar_LayoutGroup = nullptr;
    // The bar's background for one tab [0] and for two [1].
    std::array<std::shared_ptr<Sprite>, 2> NavBarContentImg;
};

} // namespace zeko
