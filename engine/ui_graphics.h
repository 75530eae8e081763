#pragma once
// Components that draw: pictures, raw textures and texts.
#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/services.h"
#include "engine/texture.h"

namespace zeko {

class Image : public Component {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    std::shared_ptr<Sprite> sprite;   // null draws a plain rectangle in `color`
    Color color = Color::White();
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    bool preserveAspect = false;
    bool raycastTarget = true;        // whether the picture catches pointer hits
    std::string material;             // keying material name ("" = none; e.g. "GreenScreen")

    const char* Kind() const override { return "image"; }
    std::unique_ptr<Component> Clone(const CloneMap&) const override { return std::make_unique<Image>(*this); }
};

class RawImage : public Component {
public:
    std::shared_ptr<const Texture> texture;
    Color color = Color::White();
    Rect uvRect{0, 0, 1, 1};
    bool raycastTarget = true;
    std::string material;

    const char* Kind() const override { return "rawImage"; }
    std::unique_ptr<Component> Clone(const CloneMap&) const override { return std::make_unique<RawImage>(*this); }
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Component {
public:
    std::string text;                 // UTF-8; <b>, <i> (and <color=#..>, <size=..>) when richText
    std::string font = "DejaVu Sans";
    FontStyle fontStyle = FontStyle::Normal;
    float fontSize = 40;              // layout units
    Color color = Color::Black();
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;                 // horizontal overflow wraps; vertical overflow always shows
    bool richText = true;
    float lineSpacing = 1;
    bool raycastTarget = false;

    TextStyle Style() const { return {font, fontSize, fontStyle, lineSpacing, richText}; }
    // Through the scene's TextMeasurer; width wraps at the element's own width when `wrap`.
    float preferredWidth() const;
    float preferredHeight() const;

    const char* Kind() const override { return "text"; }
    std::unique_ptr<Component> Clone(const CloneMap&) const override { return std::make_unique<Text>(*this); }

private:
    TextMeasurer* Measurer() const;
    mutable bool m_reportedNoMeasurer = false;  // said once, not every frame
};

} // namespace zeko
