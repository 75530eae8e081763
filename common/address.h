#pragma once
// Server addresses built from a folder address and a piece the server named ("room folder +
// piece"). Every byte outside the unreserved set (A-Z a-z 0-9 - . _ ~) is percent-encoded except
// '/', so a doubled "//" stays as it is and "?", "#", "%" or spaces in a name cannot change what
// the address asks for.
#include <string>
#include <string_view>

namespace zeko {

std::string PercentEncodePath(std::string_view piece);

// folderAddress (used as given) followed by the encoded piece.
std::string AddressInFolder(std::string_view folderAddress, std::string_view piece);

} // namespace zeko
