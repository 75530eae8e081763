#pragma once
// The content records the rebuild reads, sorted once by what they are: the "TARGET", "CATEGORY"
// and "ROUTE" records, and each target's media records by kind. One pass over the table replaces
// a pass per list and per target; every list keeps table order, so each reader sees the records
// a scan of the whole table would give it.
//
// The index points into the tables it was built from; whoever holds it keeps them alive.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "common/string_table.h"

namespace zeko {

// The media kinds of column 6 that the media tables read.
enum class MediaKind : std::uint8_t { Audio, Video, VideoPicture, VideoText, VideoTitle, Picture };
inline constexpr std::size_t kMediaKinds = 6;

class ContentRecordIndex {
public:
    using Records = std::span<const StringRow* const>;

    ContentRecordIndex() = default;
    // `targets` are the rows of the target table; a target's media records are those whose
    // column 0 equals the row's column 0 (rows with the same id share them).
    ContentRecordIndex(const StringTable& records, const StringTable& targets);

    Records Targets() const { return m_targets; }
    Records Categories() const { return m_categories; }
    Records Routes() const { return m_routes; }
    // The media records of one kind of target row `row`, in table order.
    Records Media(std::size_t row, MediaKind kind) const;

private:
    std::vector<const StringRow*> m_targets, m_categories, m_routes;
    // Per target row, its group (one per distinct id).
    std::vector<std::uint32_t> m_groupOfRow;
    // The media records of group g and kind k are m_media[m_start[g * kMediaKinds + k] ..
    // m_start[g * kMediaKinds + k + 1]): one array for all, instead of a vector per target and kind.
    std::vector<std::uint32_t> m_start;
    std::vector<const StringRow*> m_media;
};

} // namespace zeko
