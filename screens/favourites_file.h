#pragma once
// "MyFavorites.txt": the favourites the visitor marked, one record a favourite, written
// id "{" title "}" and a line feed. There is no escaping, so ids and titles never hold a brace.
//
// Every reader reads the text the same way: split at every "}", drop the pieces that are blank,
// split a piece at "{"; the first part, trimmed, is the id (a piece without "{" is an id alone),
// the rest the title, which no reader uses.
#include <string>
#include <string_view>
#include <vector>

#include "engine/result.h"

namespace zeko {

// The favourite ids in file order, each once (a file that lists one twice still shows it once),
// blank ids dropped.
std::vector<std::string> ReadFavouriteIds(std::string_view text);

// Whether some record of the text has this id, compared exactly.
bool IsFavouriteIn(std::string_view text, std::string_view id);

// The text with one record appended. Braces in the title are left out: they would split it into
// records of their own.
std::string WithFavouriteAdded(std::string_view text, std::string_view id, std::string_view title);

// The text without any record of this id, rebuilt record by record (a deleted first record leaves
// the line feed that began the next one); `deletedTitle` gets the title of the last record removed.
std::string WithFavouriteDeleted(std::string_view text, std::string_view id, std::string* deletedTitle = nullptr);

// The whole file; a missing file is an empty list. Any other failure is an error, so that a writer
// never replaces a file it could not read.
Result<std::string> ReadFavouritesFile(const std::string& path);
// Replaces the file through a temporary file beside it and a rename: a crash during the write
// leaves the old favourites or the new ones.
Result<void> WriteFavouritesFile(const std::string& path, std::string_view text);

} // namespace zeko
