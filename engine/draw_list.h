#pragma once
// What a frame draws, flattened in drawing order and in screen pixels. The engine builds it from
// the element tree; platform/ renders it. Keeping the walk here lets headless tests check what
// would be drawn without a renderer.
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/services.h"
#include "engine/texture.h"
#include "engine/ui_graphics.h"

namespace zeko {

class Scene;
class Element;

struct DrawCommand {
    enum class Kind { Sprite, Texture, Solid, Text, PushClip, PopClip };
    Kind kind = Kind::Solid;
    const Element* element = nullptr;
    // Screen pixels, origin top left, y down (what renderers want); before rotation.
    Rect rect;
    float rotationDegrees = 0;     // about the pivot, counter-clockwise positive as seen on screen
    Vec2 pivot{0.5f, 0.5f};        // within rect, (0,0) = top left
    Color color = Color::White();  // tint, with canvas-group / animator alpha applied
    // Sprite: the picture and the part of its texture; Texture: a raw texture and its uv rect.
    std::shared_ptr<const Sprite> sprite;
    std::shared_ptr<const Texture> texture;
    Rect uv{0, 0, 1, 1};
    Image::FillMethod fillMethod = Image::FillMethod::Horizontal;
    float fillAmount = 1;
    bool preserveAspect = false;
    std::string material;
    // Screen pixels per layout unit for this element: the canvas scale times the scales above it.
    float pixelsPerUnit = 1;
    // Text; the style's fontSize stays in layout units (draw it at fontSize × pixelsPerUnit).
    std::string text;
    TextStyle style;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
};

// Active elements under enabled canvases, parents before children, children in order;
// scroll viewports push and pop a clip rectangle (already intersected with the enclosing one;
// PopClip carries no rectangle). Commands that are fully transparent or lie outside the clip
// are left out. With preserveAspect the sprite's rectangle is already fitted.
std::vector<DrawCommand> BuildDrawList(Scene& scene);

class RenderTarget {
public:
    virtual ~RenderTarget() = default;
    virtual void Render(const std::vector<DrawCommand>& commands, Color clearColor) = 0;
};

} // namespace zeko
