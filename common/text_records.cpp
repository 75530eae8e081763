/*
 * Splits the server's text answers into parts, records and fields. One helper cuts at a fixed
 * separator for parts and pieces; the record functions then drop empty or blank pieces, and the
 * tables cut what remains into fields. The splitters for parts, pieces and records return views,
 * so the caller's text must outlive them, whereas rows and tables are built field by field from
 * it.
 */
#include "common/text_records.h"

#include <algorithm>

#include "common/text_trim.h"

namespace zeko {

namespace {
// Gives one piece more than there are separators, so an empty text yields one empty piece. The
// separator must not be empty: it would be found at 0 each time, nothing would be removed, and the
// loop would not end.
std::vector<std::string_view> SplitAt(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> pieces;
    for (;;) {
        const auto at = text.find(separator);
        if (at == std::string_view::npos) break;
        pieces.push_back(text.substr(0, at));
        text.remove_prefix(at + separator.size());
    }
    // The rest after the last separator, which is empty when the text ends with one.
    pieces.push_back(text);
    return pieces;
}
}  // namespace

std::vector<std::string_view> SplitParts(std::string_view text) {
    return SplitAt(text, "|||");
}

std::vector<std::string_view> SplitPieces(std::string_view text) {
    return SplitAt(text, "}");
}

std::vector<std::string_view> SplitRecords(std::string_view text) {
    std::vector<std::string_view> records;
    for (auto piece : SplitPieces(text))
        if (!piece.empty()) records.push_back(piece);
    return records;
}

std::vector<std::string_view> SplitNonBlankRecords(std::string_view text) {
    std::vector<std::string_view> records;
    std::size_t pos = 0;
    while (auto piece = NextNonBlankRecord(text, pos)) records.push_back(*piece);
    return records;
}

std::optional<std::string_view> NextNonBlankRecord(std::string_view text, std::size_t& pos) {
    // `pos` may equal the size, which stands for the piece after a closing '}'. For "a}" the first
    // call returns "a" and leaves `pos` at 2; the next sees the blank rest, moves `pos` to 3 and
    // ends. The bound also keeps substr from throwing on a position past the end.
    while (pos <= text.size()) {
        // Without a further '}' find returns npos, the largest value, so the minimum is the end of
        // the text.
        const auto end = std::min(text.find('}', pos), text.size());
        const std::string_view piece = text.substr(pos, end - pos);
        pos = end + 1;
        if (!IsBlank(piece)) return piece;
    }
    return std::nullopt;
}

StringRow SplitFields(std::string_view record) {
    // Sized exactly: a table of many records (a group of 700,000 rooms) would otherwise carry a
    // third of unused row capacity.
    StringRow row;
    // One field more than there are '{': "T1{1{1{0" has three and needs room for four.
    row.reserve(std::size_t(std::count(record.begin(), record.end(), '{')) + 1);
    for (;;) {
        const auto at = record.find('{');
        // At the last field `at` is npos and substr takes the whole rest, so the field is stored
        // before the loop is left.
        row.emplace_back(record.substr(0, at));
        if (at == std::string_view::npos) break;
        record.remove_prefix(at + 1);
    }
    return row;
}

StringTable ParseRecordTable(std::string_view text) {
    StringTable table;
    // Empty pieces are already gone here, so a row's index counts records and not separators.
    for (auto record : SplitRecords(text)) table.push_back(SplitFields(record));
    return table;
}

StringTable ParseSlotTable(std::string_view text) {
    const auto pieces = SplitPieces(text);
    // One slot per piece is enough, as `slot` moves on only for pieces that are not empty.
    // "a{1}}b{2}" makes four slots and fills 0 and 1.
    StringTable table(pieces.size());
    std::size_t slot = 0;
    for (auto piece : pieces)
        if (!piece.empty()) table[slot++] = SplitFields(piece);
    return table;
}

} // namespace zeko
