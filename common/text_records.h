#pragma once
// The text envelope of the server's answers: parts separated by "|||", records ended by '}',
// fields separated by '{'. Fields are not trimmed. The views returned point into `text`.
#include <optional>
#include <string_view>
#include <vector>

#include "common/string_table.h"

namespace zeko {

// The parts of a multi-part answer, split at every "|||" from left to right ("a||||||b" gives
// "a", "", "b").
std::vector<std::string_view> SplitParts(std::string_view text);

// Every piece between the '}' separators, empty ones included ("a}b}" gives "a", "b", "").
std::vector<std::string_view> SplitPieces(std::string_view text);

// The records of a list: the pieces that are not empty.
std::vector<std::string_view> SplitRecords(std::string_view text);

// The entries of a file list: the pieces that are not blank after trimming, returned as sent.
std::vector<std::string_view> SplitNonBlankRecords(std::string_view text);
// The same one at a time, for lists too long to hold as views: the next such piece at or after
// `pos` (which moves past it), or nullopt at the end.
std::optional<std::string_view> NextNonBlankRecord(std::string_view text, std::size_t& pos);

// The fields of one record, split at every '{', empty ones included.
StringRow SplitFields(std::string_view record);

// One row per record (non-empty piece), in order.
StringTable ParseRecordTable(std::string_view text);

// One slot per piece, empty pieces included; the records fill the slots from slot 0 in order, so
// the slots after the last record stay empty rows (a text ending in '}' leaves exactly the last
// slot empty).
StringTable ParseSlotTable(std::string_view text);

} // namespace zeko
