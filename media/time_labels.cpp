/*
 * Cuts seconds to whole numbers and formats them as two-digit parts, with the hour split decided
 * by the sound's length.
 */
#include "media/time_labels.h"

#include <cmath>
#include <cstdio>

namespace zeko {

std::string TwoDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

MinutesSeconds MinutesSecondsOf(double seconds) {
    const int s = int(seconds);
    return {TwoDigits(s / 60), TwoDigits(s % 60)};
}

std::string AudioTimeText(double seconds, double length) {
    const int s = int(seconds);
    // 3725 s gives 1 hour, 62 % 60 = 2 minutes and 5 seconds.
    if (length >= 3600) return TwoDigits(s / 3600) + ":" + TwoDigits(s / 60 % 60) + ":" + TwoDigits(s % 60);
    return TwoDigits(s / 60) + ":" + TwoDigits(s % 60);
}

} // namespace zeko
