#pragma once
// White space trimming as the protocol's "after trimming" means it: ASCII white space at both ends.
#include <string_view>

namespace zeko {

std::string_view Trim(std::string_view text);
// A value "counts as set" when it is not blank.
inline bool IsBlank(std::string_view text) { return Trim(text).empty(); }

} // namespace zeko
