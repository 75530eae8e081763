#pragma once
// The colours and highlight pictures of the day buttons: what the screen's editor would set on
// each button's display states, here one record per picker, taken from the group's design.
#include <memory>
#include <string>

#include "calendar/ui_tween_manager.h"
#include "engine/texture.h"

namespace zeko {

class CalenderButton;
class SpriteLibrary;
struct DesignMultiApp;

struct DayButtonLook {
    Color32 normalFace{255, 255, 255, 0}, normalText{43, 43, 43, 255};
    Color32 otherMonthFace{255, 255, 255, 0}, otherMonthText{170, 170, 170, 255};
    Color32 hoverFace{238, 238, 238, 255}, hoverText{43, 43, 43, 255};
    Color32 selectedFace{216, 2, 2, 255}, selectedText{255, 255, 255, 255};
    Color32 highlight{249, 215, 215, 255};
    std::shared_ptr<Sprite> firstSprite, betweenSprite, lastSprite;
};

// The group's look: the main colour marks the chosen days, a light tint of it the range, the
// panel text colour the days; blank or malformed fields keep the defaults above.
DayButtonLook DayButtonLookFromDesign(const DesignMultiApp& design);
// The three highlight pieces (the range's start, middle and end) from the built-in pictures.
void LoadRangeSprites(DayButtonLook& look, SpriteLibrary* sprites);
// Gives the button its five display states in this look (made on first use, recoloured after).
void ApplyLook(CalenderButton& button, const DayButtonLook& look);

// A colour of the design record ("7A2E2A"); none when blank or malformed.
std::optional<Color32> DesignColour32(const std::string& hex);
// c over white at the given share of c, opaque.
Color32 Tint(Color32 c, float share);

} // namespace zeko
