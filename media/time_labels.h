#pragma once
// The time texts of the seek controls and the sound rows.
#include <string>

namespace zeko {

// At least two digits ("00" format): 5 → "05", 125 → "125".
std::string TwoDigits(int value);

// A time label pair: whole seconds (truncated), as minutes (s / 60) and seconds (s mod 60).
struct MinutesSeconds {
    std::string minutes;
    std::string seconds;
};
MinutesSeconds MinutesSecondsOf(double seconds);

// A sound's time: "hh:mm:ss" when the sound lasts 3600 s or more (whole hours, truncated), else
// "mm:ss". `length` decides the format for both the position and the length.
std::string AudioTimeText(double seconds, double length);

} // namespace zeko
