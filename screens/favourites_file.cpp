/*
 * Reads and edits the favourites as plain text, and separately loads and replaces the file that
 * holds it. The editing functions take the whole text and return a new one, so a change runs as
 * read, edit, write, and nothing reaches the disk before the last step.
 */
#include "screens/favourites_file.h"

#include <filesystem>
#include <unordered_set>

#include "common/local_files.h"
#include "common/text_records.h"
#include "common/text_trim.h"

namespace zeko {

namespace {

// Without a brace find gives npos, and substr then takes the whole record as the id.
std::string_view IdOf(std::string_view record) { return Trim(record.substr(0, record.find('{'))); }

}  // namespace

std::vector<std::string> ReadFavouriteIds(std::string_view text) {
    std::vector<std::string> ids;
    std::unordered_set<std::string_view> seen;
    for (std::string_view record : SplitNonBlankRecords(text)) {
        const std::string_view id = IdOf(record);
        if (!id.empty() && seen.insert(id).second) ids.emplace_back(id);
    }
    return ids;
}

// A blank id is refused first, because a record such as "{x" has an empty id and would match it.
bool IsFavouriteIn(std::string_view text, std::string_view id) {
    if (id.empty()) return false;
    for (std::string_view record : SplitNonBlankRecords(text))
        if (IdOf(record) == id) return true;
    return false;
}

// Appends without looking for the id, so a caller wanting no duplicate asks IsFavouriteIn first.
// Id "T1" with title "A{b}" adds "T1{Ab}" and a line feed.
std::string WithFavouriteAdded(std::string_view text, std::string_view id, std::string_view title) {
    std::string out(text);
    out.reserve(text.size() + id.size() + title.size() + 3);
    out += id;
    out += '{';
    for (char c : title)
        if (c != '{' && c != '}') out += c;
    out += "}\n";
    return out;
}

std::string WithFavouriteDeleted(std::string_view text, std::string_view id, std::string* deletedTitle) {
    std::string out;
    for (std::string_view piece : SplitNonBlankRecords(text)) {
        const std::string_view record = Trim(piece);
        const std::size_t brace = record.find('{');
        // Compared trimmed, as the readers take the id: "T1 {x}" is the favourite T1 and must go too.
        if (Trim(record.substr(0, brace)) == id) {
            if (deletedTitle) {
                const std::string_view rest = brace == std::string_view::npos ? std::string_view() : record.substr(brace + 1);
                *deletedTitle = std::string(rest.substr(0, rest.find('{')));
            }
            continue;
        }
        // Pieces after the first start with the line feed that followed the previous "}". Trimming
        // the text built so far drops its own final line feed, so no blank lines build up between
        // records.
        out = std::string(Trim(out));
        out += piece;
        out += "}\n";
    }
    return out;
}

Result<std::string> ReadFavouritesFile(const std::string& path) {
    std::error_code ec;
    // exists() returns false for a missing path and for a failed lookup alike; only ec tells them
    // apart.
    if (!std::filesystem::exists(path, ec) && !ec) return std::string();
    if (!FileExists(path)) return Error{"favourites: " + path + " is no file"};
    return ReadText(path);
}

Result<void> WriteFavouritesFile(const std::string& path, std::string_view text) { return WriteFileAtomic(path, text); }

} // namespace zeko
