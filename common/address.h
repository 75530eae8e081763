#pragma once
// Server addresses built from a folder address and a piece the server named ("room folder +
// piece"). Pieces travel as sent: every byte outside the unreserved set (A-Z a-z 0-9 - . _ ~) is
// percent-encoded except '/' and a '%' that starts a valid escape ("Bild%201.txt" is asked for as
// it stands), so a doubled "//" stays as it is and "?", "#", a lone "%" or spaces in a name cannot
// change what the address asks for. What the escapes decode to is checked by the path rule
// (confined_path.h), so "%2e%2e" never asks the server for a parent folder.
#include <string>
#include <string_view>

namespace zeko {

std::string PercentEncodePath(std::string_view piece);

// The piece as the server reads it: every valid "%XX" escape decoded, anything else as it is.
std::string PercentDecode(std::string_view piece);

// folderAddress (used as given) followed by the encoded piece.
std::string AddressInFolder(std::string_view folderAddress, std::string_view piece);

} // namespace zeko
