#pragma once
// One listing of a local folder: the names of its regular files, sorted byte-wise, so that the
// order does not depend on the file system. A missing folder lists as empty. The rebuild lists
// each feature folder once and picks its "*.jpg" and "*.dat" names from the same listing.
#include <string>
#include <vector>

namespace zeko {

std::vector<std::string> ListFolderFiles(const std::string& folder);
// The names matching a shell pattern ("*.jpg"), case-sensitive, in the given order.
std::vector<std::string> MatchingNames(const std::vector<std::string>& names, const std::string& pattern);
// The first and the last matching name, or null.
const std::string* FirstMatchingName(const std::vector<std::string>& names, const char* pattern);
const std::string* LastMatchingName(const std::vector<std::string>& names, const char* pattern);

} // namespace zeko
