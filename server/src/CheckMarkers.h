#pragma once
// zeko-server check-markers: scores the marker pictures of every room of a content folder.
#include <iosfwd>
#include <string>

namespace zeko::server {

// Prints a report per room to `out`; 0 when no marker will scan badly, 1 when some will, 2 when
// the folder cannot be read.
int CheckMarkersCommand(const std::string& contentDir, std::ostream& out, std::ostream& err);

} // namespace zeko::server
