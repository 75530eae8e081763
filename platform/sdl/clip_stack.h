#pragma once
// Nested clip rectangles: each one pushed is cut by the ones below it.
#include <optional>
#include <vector>

#include <SDL.h>

#include "engine/math.h"

namespace zeko::platform {

class ClipStack {
public:
    void Clear() { m_stack.clear(); }
    void Push(Rect rect);
    void Pop();  // a pop without a push is ignored
    // The clip in whole pixels; nullopt when nothing is pushed.
    std::optional<SDL_Rect> Current() const;
    // True while the clip has no area, so nothing can show.
    bool HidesAll() const;

private:
    std::vector<Rect> m_stack;
};

} // namespace zeko::platform
