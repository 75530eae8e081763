#pragma once
// ButtonManager: one day cell of the month calendars. Its first child is the strip piece of the
// chosen interval, its second the marker circle.
#include <functional>
#include <string>
#include <utility>

#include "engine/behaviour.h"
#include "engine/math.h"

namespace zeko {

class Button;
class Element;
class Text;

using DayClickHandler = std::function<void(std::pair<std::string, std::string>)>;

class ButtonManager final : public Behaviour {
public:
    Text* label = nullptr;
    Button* button = nullptr;
    int buttonAction = 0;            // the click listener's id on `button`
    Element* DateCircle = nullptr;
    Element* IntervalBlock = nullptr;

    // Takes the cell's own button, circle and strip piece, and the "Label" text below it.
    void Bind();
    // Sets the label and adds a click action that calls the handler with (label, label).
    void Initialize(const std::string& text, DayClickHandler clickEventHandler);

    const char* Kind() const override { return "buttonManager"; }

protected:
    void OnDestroy() override;
};

// Places a cell of a month grid: seven columns, six rows of equal size filling the container.
void PlaceGridCell(Element& cell, int index);
// The strip piece of an interval's cell, inset from the cell's top and bottom and, at the
// interval's ends, from its outer side. Its inner sides reach a little into the neighbouring
// cells, so that the pieces join without a seam where the cells' edges round to pixels.
void PlaceStripPiece(Element& piece, bool first, bool last);
constexpr float kStripInset = 25;
constexpr float kStripJoin = 2;

// "{0}.{1}.{2}": day, month and year without leading zeros.
std::string DayMonthYear(int day, int month, int year);

} // namespace zeko
