#pragma once
// The download panel's progress text: present / total × 100 in single precision, rounded half
// away from zero, followed by " %" ("13 %" for 1 of 8).
#include <optional>
#include <string>

namespace zeko {

// No text when the share is above 100 or not a number (total 0), as the panel then keeps its text.
std::optional<std::string> ProgressPercentText(int present, int total);

} // namespace zeko
