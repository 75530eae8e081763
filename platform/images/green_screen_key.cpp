#include "platform/images/green_screen_key.h"

#include <algorithm>

namespace zeko::platform {
namespace {

// Green lead over the stronger of red and blue: below kKeep a pixel stays, above kDrop it goes.
constexpr int kKeep = 40;
constexpr int kDrop = 90;

} // namespace

void KeyGreenScreen(std::vector<std::uint8_t>& rgba) {
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        int r = rgba[i], g = rgba[i + 1], b = rgba[i + 2];
        int other = std::max(r, b);
        int lead = g - other;
        if (lead <= kKeep) continue;
        int keep = lead >= kDrop ? 0 : 255 * (kDrop - lead) / (kDrop - kKeep);
        rgba[i + 3] = std::uint8_t(rgba[i + 3] * keep / 255);
        rgba[i + 1] = std::uint8_t(other);
    }
}

} // namespace zeko::platform
