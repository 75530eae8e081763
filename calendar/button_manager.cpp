/*
 * Wires a day cell to its click handler and computes the anchors that lay out cells and interval
 * strips. Bind comes before Initialize, which skips a label or button left null.
 */
#include "calendar/button_manager.h"

#include "engine/element.h"
#include "engine/ui_controls.h"
#include "engine/ui_graphics.h"

namespace zeko {

void ButtonManager::Bind() {
    Element& cell = element();
    button = cell.GetComponent<Button>();
    IntervalBlock = cell.ChildCount() > 0 ? cell.GetChild(0) : nullptr;
    DateCircle = cell.ChildCount() > 1 ? cell.GetChild(1) : nullptr;
    Element* text = cell.Find("Label");
    label = text ? text->GetComponent<Text>() : nullptr;
}

void ButtonManager::Initialize(const std::string& text, DayClickHandler clickEventHandler) {
    if (label) label->text = text;
    if (!button) return;
    // Cells can be initialized again for another day; without this, one click would also run the
    // earlier handler.
    if (buttonAction) button->onClick.RemoveListener(buttonAction);
    buttonAction = button->onClick.AddListener([text, handler = std::move(clickEventHandler)] {
        if (handler) handler({text, text});
    });
}

void ButtonManager::OnDestroy() {
    if (button && buttonAction) button->onClick.RemoveListener(buttonAction);
    buttonAction = 0;
    Behaviour::OnDestroy();
}

void PlaceGridCell(Element& cell, int index) {
    const int column = index % 7, row = index / 7;
    // Anchor y grows upward, so row 0 is on top: index 9 is column 2, row 1, spanning y 4/6 to
    // 5/6.
    cell.rt.anchorMin = {column / 7.0f, 1 - (row + 1) / 6.0f};
    cell.rt.anchorMax = {(column + 1) / 7.0f, 1 - row / 6.0f};
    cell.rt.pivot = {0.5f, 0.5f};
    cell.rt.anchoredPosition = {0, 0};
    cell.rt.sizeDelta = {0, 0};
}

void PlaceStripPiece(Element& piece, bool first, bool last) {
    piece.rt.anchorMin = {0, 0};
    piece.rt.anchorMax = {1, 1};
    piece.rt.pivot = {0.5f, 0.5f};
    piece.rt.anchoredPosition = {0, 0};
    piece.rt.sizeDelta = {0, 0};
    // Offsets count from the cell's edges: a middle piece reaches 2 past both sides, a one-day
    // interval (first and last) stays 25 inside.
    piece.rt.SetOffsetMin({first ? kStripInset : -kStripJoin, kStripInset});
    piece.rt.SetOffsetMax({last ? -kStripInset : kStripJoin, -kStripInset});
}

std::string DayMonthYear(int day, int month, int year) {
    return std::to_string(day) + "." + std::to_string(month) + "." + std::to_string(year);
}

} // namespace zeko
