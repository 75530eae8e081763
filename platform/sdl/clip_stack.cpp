/*
 * Keeps each entry already cut by those below it, so the top alone is the clip in force and a pop
 * restores the one before.
 */
#include "platform/sdl/clip_stack.h"

#include <algorithm>
#include <cmath>

namespace zeko::platform {
namespace {

Rect Intersection(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that do not meet give a size of zero, never a negative one.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

} // namespace

void ClipStack::Push(Rect rect) {
    m_stack.push_back(m_stack.empty() ? rect : Intersection(m_stack.back(), rect));
}

void ClipStack::Pop() {
    if (!m_stack.empty()) m_stack.pop_back();
}

std::optional<SDL_Rect> ClipStack::Current() const {
    if (m_stack.empty()) return std::nullopt;
    const Rect& r = m_stack.back();
    int x0 = int(std::lround(r.x)), y0 = int(std::lround(r.y));
    // Edges are rounded, not sizes: x 0.4 with width 1.2 covers 0 to 2.
    int x1 = int(std::lround(r.x + r.width)), y1 = int(std::lround(r.y + r.height));
    return SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool ClipStack::HidesAll() const {
    auto clip = Current();
    return clip && (clip->w <= 0 || clip->h <= 0);
}

} // namespace zeko::platform
