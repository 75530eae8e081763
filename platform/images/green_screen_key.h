#pragma once
// Chroma keying for pictures drawn with the "GreenScreen" material (videos filmed before green).
#include <cstdint>
#include <string_view>
#include <vector>

namespace zeko::platform {

inline constexpr std::string_view kGreenScreenMaterial = "GreenScreen";

// Makes green-dominated pixels of RGBA data transparent, with a soft edge, and takes the green
// spill out of the pixels at that edge.
void KeyGreenScreen(std::vector<std::uint8_t>& rgba);

} // namespace zeko::platform
