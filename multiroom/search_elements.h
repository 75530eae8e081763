#pragma once
// The elements of the group screen's navigation tabs, search panel and notifications panel, as
// PanelMultiApp binds them, and the pictures the scene provides for them.
#include <array>
#include <memory>

#include "multiroom/search_answer.h"

namespace zeko {

class Button;
class Element;
class Image;
class InputField;
class Scrollbar;
class Text;
struct Sprite;

struct MultiAppSearchElements {
    // The tabs.
    Button* NavigationNewsNotificationButton = nullptr;
    Button* NavigationSearchTextButton = nullptr;
    Button* Multiapp_NavigationbarButton_Termine = nullptr;
    Text* NewsNotificationText = nullptr;
    Image* Multiapp_NavigationbarImage_NeuDeActiv = nullptr;
    Image* BellUpdateImage = nullptr;
    Text* SearchText = nullptr;
    Image* SearchImg = nullptr;
    Image* CalendarImg = nullptr;
    // The search panel in its two modes.
    Element* SearchPanel = nullptr;
    Text* SearchTitle = nullptr;
    Element* DateSearchSwitchButton = nullptr;
    Element* TextSearchSwitchButton = nullptr;
    Element* SearchScrollbar = nullptr;
    Element* PanelSearchScroll = nullptr;
    Element* SearchConfirmButton = nullptr;
    InputField* SearchInputField = nullptr;
    Element* PanelDateScroll = nullptr;
    Element* DateScrollbar = nullptr;
    Element* CalendarPopUpPanelHolder = nullptr;
    Element* OpenCalenderPopUpButton = nullptr;
    // Shows the range searched last. The date search's confirm is the date picker's own
    // ("CalendarConfirmButton", DateSearchPicker), which hands on only a valid range.
    Text* OpenCalenderPopUpText = nullptr;
    // The notifications panel.
    Element* NewsNotificationPanel = nullptr;
    // What a result list says to the visitor (an empty answer, a hit that cannot be opened).
    std::array<Text*, 3> ListMessage{};
    // Pictures the scene provides.
    std::array<std::shared_ptr<Sprite>, 12> BellImages;
    std::array<std::shared_ptr<Sprite>, 2> SearchImages;
    std::array<std::shared_ptr<Sprite>, 2> CalendarImages;
    std::array<std::shared_ptr<Sprite>, kSymbolCount> ContentSymbols;
};

} // namespace zeko
