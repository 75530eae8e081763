#pragma once
// Small null-safe steps the screen operations repeat: an element the scene lacks is skipped, so
// a controller that was never bound (as in the synchronisation's own tests) still runs.
#include <optional>
#include <string_view>

#include "common/hex_color.h"
#include "common/text_trim.h"
#include "engine/element.h"
#include "engine/math.h"
#include "engine/scene.h"
#include "engine/ui_graphics.h"

namespace zeko::screens {

// The app's default red (216, 2, 2) and the inactive text grey (50, 50, 50).
inline constexpr Color kDefaultRed{216 / 255.0f, 2 / 255.0f, 2 / 255.0f, 1};
inline constexpr Color kInactiveGrey{50 / 255.0f, 50 / 255.0f, 50 / 255.0f, 1};

inline void Show(Element* e, bool shown) {
    if (e) e->SetActive(shown);
}
inline void Show(Component* c, bool shown) {
    if (c) c->element().SetActive(shown);
}
inline bool Shown(const Element* e) { return e && e->activeSelf(); }
inline bool Shown(const Component* c) { return c && c->element().activeSelf(); }

// Exactly one of an active and an inactive picture is shown.
inline void ShowPair(Element* active, Element* inactive, bool activeShown) {
    Show(active, activeShown);
    Show(inactive, !activeShown);
}

inline Image* ImageOf(Element* e) { return e ? e->GetComponent<Image>() : nullptr; }
inline Image* ImageOf(Component* c) { return c ? c->element().GetComponent<Image>() : nullptr; }

inline void Tint(Image* image, Color color) {
    if (image) image->color = color;
}
// A design colour (hex without '#') tints only when it is set and reads as a colour.
inline void TintIfSet(Image* image, std::string_view hex) {
    if (!image || IsBlank(hex)) return;
    if (auto color = ParseHexColor(hex)) image->color = *color;
}
inline void ColourIfSet(Text* text, std::string_view hex) {
    if (!text || IsBlank(hex)) return;
    if (auto color = ParseHexColor(hex)) text->color = *color;
}

inline void SetHeight(Element* e, float height) {
    if (e) e->rt.sizeDelta.y = height;
}
inline float Height(const Element* e) { return e ? e->rect().height : 0; }
// The lower and upper edge of an element's rectangle (its offsets' y), the x offsets kept.
inline void SetBottomEdge(Element* e, float y) {
    if (e) e->rt.SetOffsetMin({e->rt.offsetMin().x, y});
}
inline void SetTopEdge(Element* e, float y) {
    if (e) e->rt.SetOffsetMax({e->rt.offsetMax().x, y});
}

// Destroyed at the end of the frame, last child first.
inline void DestroyChildrenOf(Element* container) {
    if (!container || !container->scene()) return;
    for (int i = container->ChildCount() - 1; i >= 0; --i) container->scene()->Destroy(container->GetChild(i));
}

} // namespace zeko::screens
