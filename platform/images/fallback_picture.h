#pragma once
// The picture shown for a built-in name that does not exist. It lives in the code, so it is there
// even when the sprites folder is missing.
#include <string_view>

namespace zeko::platform {

inline constexpr std::string_view kMissingPictureName = "MissingPicture";

std::string_view MissingPictureSvg();

} // namespace zeko::platform
