/*
 * Sorts content records into lists by kind and files media records by target and media kind, so
 * that a lookup is a slice of one array. The constructor numbers the distinct target ids, counts
 * the records per slot, turns the counts into start offsets and then fills the slots. The index
 * keeps pointers into the record table, which must therefore outlive it and not move its rows.
 */
#include "screens/content_record_index.h"

#include <string_view>
#include <unordered_map>

namespace zeko {

namespace {

enum class Sort : std::uint8_t { Other, Target, Category, Route, Media };

// The media value has meaning only when sort is Media; otherwise it is just the default.
struct Kind {
    Sort sort = Sort::Other;
    MediaKind media = MediaKind::Audio;
};

// Column 6 of a record; the length picks the one name to compare with.
Kind KindOf(std::string_view kind) {
    const auto is = [kind](std::string_view name) { return kind == name; };
    switch (kind.size()) {
        case 5:
            if (is("AUDIO")) return {Sort::Media, MediaKind::Audio};
            if (is("VIDEO")) return {Sort::Media, MediaKind::Video};
            if (is("ROUTE")) return {Sort::Route};
            break;
        case 6:
            if (is("TARGET")) return {Sort::Target};
            break;
        case 7:
            if (is("PICTURE")) return {Sort::Media, MediaKind::Picture};
            break;
        case 8:
            if (is("CATEGORY")) return {Sort::Category};
            break;
        case 9:
            if (is("VIDEOTEXT")) return {Sort::Media, MediaKind::VideoText};
            break;
        case 10:
            if (is("VIDEOTITLE")) return {Sort::Media, MediaKind::VideoTitle};
            break;
        case 12:
            if (is("VIDEOPICTURE")) return {Sort::Media, MediaKind::VideoPicture};
            break;
        default: break;
    }
    // An unknown kind becomes Sort::Other, which the constructor skips.
    return {};
}

// Marks a record without a slot and, in lastGroup, an id that belongs to no target.
constexpr std::uint32_t kNoSlot = UINT32_MAX;

}  // namespace

ContentRecordIndex::ContentRecordIndex(const StringTable& records, const StringTable& targets) {
    std::unordered_map<std::string_view, std::uint32_t> groupOf;
    groupOf.reserve(targets.size());
    m_groupOfRow.resize(targets.size());
    // Target rows with the same id share a group: ids A, B, A give 0, 1, 0. The emplace keeps the
    // first number when the id is already there.
    for (std::size_t i = 0; i < targets.size(); ++i)
        m_groupOfRow[i] = groupOf.emplace(Field(targets[i], 0), std::uint32_t(groupOf.size())).first->second;
    const std::size_t slots = groupOf.size() * kMediaKinds;

    // First pass: each media record's slot (group and kind), and the count per slot.
    std::vector<std::uint32_t> slotOf(records.size(), kNoSlot);
    std::vector<std::uint32_t> count(slots + 1, 0);
    // The server sends a target's records together, so the previous record's id usually answers
    // the lookup.
    std::string_view lastId;
    std::uint32_t lastGroup = kNoSlot;
    for (std::size_t r = 0; r < records.size(); ++r) {
        const StringRow& record = records[r];
        const Kind kind = KindOf(Field(record, 6));
        switch (kind.sort) {
            case Sort::Other: continue;
            case Sort::Target: m_targets.push_back(&record); continue;
            case Sort::Category: m_categories.push_back(&record); continue;
            case Sort::Route: m_routes.push_back(&record); continue;
            case Sort::Media: break;
        }
        const std::string_view id = Field(record, 0);
        // A failed lookup leaves lastGroup at kNoSlot, so the next record searches again instead
        // of trusting lastId. This also covers the first record, even one with an empty id.
        if (lastGroup == kNoSlot || id != lastId) {
            const auto found = groupOf.find(id);
            lastId = id;
            lastGroup = found == groupOf.end() ? kNoSlot : found->second;
            if (lastGroup == kNoSlot) {
                lastId = {};
                continue;
            }
        }
        // The kinds of one group lie side by side, and Media computes the same slot, so the two
        // formulas must change together.
        const std::uint32_t slot = lastGroup * std::uint32_t(kMediaKinds) + std::uint32_t(kind.media);
        slotOf[r] = slot;
        ++count[slot];
    }

    // Second pass: the records into their slots, in table order.
    m_start.resize(slots + 1);
    std::uint32_t at = 0;
    // Counts of 2, 0 and 3 give starts 0, 2 and 2 and a total of 5. Each count is then replaced by
    // its slot's start and serves as the write position in the loop that fills m_media.
    for (std::size_t s = 0; s < slots; ++s) {
        m_start[s] = at;
        at += count[s];
        count[s] = m_start[s];
    }
    // The extra entry gives the last slot an end, as Media reads the start of the following slot.
    m_start[slots] = at;
    m_media.resize(at);
    for (std::size_t r = 0; r < records.size(); ++r)
        if (slotOf[r] != kNoSlot) m_media[count[slotOf[r]]++] = &records[r];
}

ContentRecordIndex::Records ContentRecordIndex::Media(std::size_t row, MediaKind kind) const {
    // A row beyond the targets gives an empty result, as does a slot without records, whose start
    // equals the next one.
    if (row >= m_groupOfRow.size()) return {};
    const std::size_t slot = m_groupOfRow[row] * kMediaKinds + std::size_t(kind);
    return Records(m_media.data() + m_start[slot], m_start[slot + 1] - m_start[slot]);
}

} // namespace zeko
