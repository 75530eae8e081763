#pragma once
// Which links the viewer opens in its web view.
#include <string_view>

namespace zeko {

// An http or https address (scheme in any case) with a host, without spaces or control
// characters. Anything else (javascript:, file:, mailto:, a bare path) is refused.
bool IsWebLink(std::string_view url);

} // namespace zeko
