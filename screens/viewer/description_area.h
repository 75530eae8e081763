#pragma once
// One collapsible description area: an arrow button opens it to the height of its text (by a rule
// of its own: capped, with scrolling beyond the cap) and closes it again to its collapsed height.
#include <functional>

namespace zeko {

class Element;
class ScrollRect;
class Text;

struct OpenHeight {
    float height;
    bool scrolls;
};

struct DescriptionArea {
    ScrollRect* area;
    Element* scrollbar;
    Text* text;
    Element* arrow;     // its animator's "open" turns the arrow
    bool& open;
    float& stored;
    float collapsed;
    float margin;       // added to the text's height before the rule
    bool sizedByHeight; // the height is the area's size, not its bottom edge at minus the height
};

using OpenRule = std::function<OpenHeight(float textHeight)>;

// One click of the area's arrow button.
void ToggleDescriptionArea(const DescriptionArea& a, const OpenRule& openRule);
// The text's height, or the cap with scrolling when it is above it (at the cap: no scrolling).
OpenRule CappedAt(float cap);
// The same with the current height of a panel as the cap.
OpenRule CappedAtPanel(const Element* panel);

} // namespace zeko
