#pragma once
// Which addresses may leave the app: http, https and mailto only.
#include <string_view>

namespace zeko::platform {

// True for an http or https address with a host ("https://example.org/x") and for a mailto
// address with a recipient. The scheme is matched without regard to case; control characters
// and spaces anywhere make the address unusable, as does any other scheme.
bool IsOpenableAddress(std::string_view address);

} // namespace zeko::platform
