#include "platform/images/fallback_picture.h"

namespace zeko::platform {

std::string_view MissingPictureSvg() {
    // A pale frame with a crossed-out picture: clearly "something is missing" without shouting.
    return R"(<svg xmlns="http://www.w3.org/2000/svg" width="96" height="96" viewBox="0 0 96 96">
<rect x="6" y="6" width="84" height="84" rx="14" fill="#ECECEC" stroke="#B8B8B8" stroke-width="4"/>
<path d="M22 66 L40 46 L52 58 L60 50 L74 66 Z" fill="#C4C4C4"/>
<circle cx="62" cy="32" r="7" fill="#C4C4C4"/>
<path d="M20 76 L76 20" stroke="#9A9A9A" stroke-width="5" stroke-linecap="round"/>
</svg>)";
}

} // namespace zeko::platform
