/*
 * Computes a share from two counts and rounds it to whole percent text.
 */
#include "common/progress_text.h"

#include <cmath>

namespace zeko {

std::optional<std::string> ProgressPercentText(int present, int total) {
    const float share = float(present) / float(total) * 100.0f;
    // Negated so that not-a-number (0 of 0) fails too; 3 of 0 gives infinity and also ends here.
    if (!(share <= 100.0f)) return std::nullopt;
    return std::to_string(std::lround(share)) + " %";
}

} // namespace zeko
