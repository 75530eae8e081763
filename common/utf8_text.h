#pragma once
// Answer bodies are UTF-8 text. A byte that does not belong to a well-formed UTF-8 sequence (a
// Latin-1 "ü", a cut sequence, an overlong form, a surrogate) becomes U+FFFD, one per maximal
// invalid subpart as Unicode recommends, so one bad byte costs one character instead of the whole
// answer.
#include <string>
#include <string_view>

namespace zeko {

// `text` with every invalid sequence replaced by U+FFFD; valid text comes back unchanged.
std::string ValidUtf8(std::string_view text);

} // namespace zeko
