/*
 * Answers the app's control requests from a snapshot, the file index and the search index. A
 * static table binds each query class to its form fields and a handler; the lookups return a row
 * of it, CheckForm compares a form with that row, and the row's handler builds the reply.
 * CheckForm has to run before the handler, because RequestContext::Field gives an empty string for
 * an absent field and so cannot tell it from an empty one. Unknown rooms and groups end in 404,
 * unreadable dates in 400.
 */
#include "RequestTable.h"

#include <algorithm>
#include <array>

#include "Dates.h"
#include "DesignFields.h"
#include "TextRules.h"

namespace zeko::server {

// Returns the first field of that name, the same one CheckForm uses to choose a variant, so a
// repeated field is not checked by one value and handled by another. The static empty string keeps
// the returned reference valid when nothing matches.
const std::string& RequestContext::Field(std::string_view name) const {
    static const std::string kEmpty;
    for (const auto& field : form) {
        if (field.name == name) return field.value;
    }
    return kEmpty;
}

namespace {

Reply NotFound(std::string what) { return {404, std::move(what) + "\n"}; }
Reply BadRequest(std::string what) { return {400, std::move(what) + "\n"}; }

const Room* RoomOf(const RequestContext& c, std::string_view field) {
    return c.snapshot.content.FindRoom(c.Field(field));
}

Reply FirstInit(const RequestContext& c) {
    auto it = c.snapshot.groups.find(c.Field("goVelmorARKey02"));
    if (it == c.snapshot.groups.end()) return NotFound("no such group");
    return {200, it->second.firstInit};
}

Reply Design(const RequestContext& c) {
    const Room* room = RoomOf(c, "goVelmorARKey02");
    if (!room) return NotFound("no such room");
    // at() throws std::out_of_range for a missing key, so whoever builds the snapshot must give
    // every room in content an entry in rooms. The other room handlers rely on this too.
    const RoomAnswers& a = c.snapshot.rooms.at(room->id);
    return {200, a.designPictures + "|||" + a.designJson + "|||" + std::to_string(a.designStamp) + "|||" + room->routesAndPins};
}

Reply DesignUpdate(const RequestContext& c) {
    const Room* room = RoomOf(c, "roomID");
    if (!room) return NotFound("no such room");
    const auto since = ParseTimeStamp(c.Field("TimeStampNEWUPDATE"));
    if (!since) return BadRequest("TimeStampNEWUPDATE is not a time stamp");
    const RoomAnswers& a = c.snapshot.rooms.at(room->id);
    std::string changed;
    // Drops the first ten characters of each path and ends each entry with '}'. substr throws on a
    // shorter path, so this listing must not hold one.
    for (const auto& path : c.index.ChangedSince(room->id, Listing::RoomDesign, *since)) changed += path.substr(10) + "}";
    std::string deleted;
    for (const auto& d : c.index.DeletedSince(room->id, Listing::RoomDesign, *since)) deleted += d.path.substr(10) + "}";
    // The six bars are two separators with an empty part between them. Split at "|||", the body
    // reads changed, design JSON, stamp, deleted, an empty part, routes; the empty part keeps the
    // routes in sixth place.
    return {200, changed + "|||" + a.designJson + "|||" + std::to_string(a.designStamp) + "|||" + deleted + "||||||" + room->routesAndPins};
}

Reply GroupDesign(const RequestContext& c) {
    auto it = c.snapshot.groups.find(c.Field("goVelmorARKey02"));
    if (it == c.snapshot.groups.end()) return NotFound("no such group");
    return {200, it->second.design};
}

Reply GroupTexts(const RequestContext& c) {
    auto it = c.snapshot.groups.find(c.Field("goVelmorARKey02"));
    if (it == c.snapshot.groups.end()) return NotFound("no such group");
    return {200, it->second.texts};
}

Reply TargetControl(const RequestContext& c) {
    const Room* room = RoomOf(c, "goVelmorARKey02");
    // A room of another account gets the same 404 as an unknown room, so the reply does not tell
    // the two apart.
    if (!room || room->account != c.Field("goVelmorARKey01")) return NotFound("no such room of that account");
    return {200, c.snapshot.rooms.at(room->id).targetControl};
}

Reply ContentControl(const RequestContext& c) {
    const Room* room = RoomOf(c, "goVelmorARKey02");
    if (!room) return NotFound("no such room");
    return {200, c.snapshot.rooms.at(room->id).contentControl};
}

Reply RoomTexts(const RequestContext& c) {
    const Room* room = RoomOf(c, "goVelmorARKey02");
    if (!room) return NotFound("no such room");
    return {200, c.snapshot.rooms.at(room->id).texts};
}

Reply FileList(const RequestContext& c) {
    const Room* room = RoomOf(c, "goVelmorARKey02");
    if (!room) return NotFound("no such room");
    return {200, c.snapshot.rooms.at(room->id).fileList};
}

Reply ChangedFiles(const RequestContext& c) {
    const Room* room = RoomOf(c, "roomID");
    if (!room) return NotFound("no such room");
    const auto since = ParseTimeStamp(c.Field("TimeStampNEWUPDATE"));
    if (!since) return BadRequest("TimeStampNEWUPDATE is not a time stamp");
    return {200, PathList(c.index.ChangedSince(room->id, Listing::RoomContent, *since))};
}

Reply DeletedFiles(const RequestContext& c) {
    const Room* room = RoomOf(c, "roomID");
    if (!room) return NotFound("no such room");
    const auto since = ParseTimeStamp(c.Field("TimeStampNEWUPDATE"));
    if (!since) return BadRequest("TimeStampNEWUPDATE is not a time stamp");
    std::string body;
    std::vector<std::string> listed;
    // Appends name{kind} once, in order of first appearance. The check matters because a target
    // adds its own .jpg and .txt, which the index may also list as deleted files.
    const auto add = [&](const std::string& name, std::string_view kind) {
        const std::string record = name + "{" + std::string(kind) + "}";
        if (std::find(listed.begin(), listed.end(), record) != listed.end()) return;
        listed.push_back(record);
        body += record;
    };
    for (const auto& d : c.index.DeletedSince(room->id, Listing::RoomContent, *since)) {
        if (d.isTarget) {
            // The app removes a target's folder only when it exists, so the marker picture and the
            // control line are also listed as plain files: a target without media goes too.
            const std::string id = d.path.substr(8);
            // The eight characters cut off are "targets/". A deleted "targets/7" gives
            // 7{targets}targets/7.jpg{file}targets/7.txt{file}.
            add(id, "targets");
            add("targets/" + id + ".jpg", "file");
            add("targets/" + id + ".txt", "file");
        } else {
            add(d.path, "file");
        }
    }
    return {200, body};
}

Reply NotificationCount(const RequestContext& c) {
    if (!c.snapshot.content.FindGroup(c.Field("ARGrupeID"))) return NotFound("no such group");
    const auto since = ParseTimeStamp(c.Field("TimeStampNotificationCountLastTime"));
    if (!since) return BadRequest("TimeStampNotificationCountLastTime is not a time stamp");
    return {200, std::to_string(c.search.CountNotifications(c.Field("ARGrupeID"), *since, c.now))};
}

Reply Search(const RequestContext& c) {
    const std::string& group = c.Field("ARGrupeID");
    if (!c.snapshot.content.FindGroup(group)) return NotFound("no such group");
    const std::string& kind = c.Field("goVelmorARKeyFlagSearch");
    std::vector<Record> rows;
    if (kind == "SearchText") {
        // The query is folded as the room texts in the index are, or its capitals would find
        // nothing there. A blank one is not run, because an empty string is found in every row and
        // would return the whole group.
        const std::string query = FoldForSearch(Trim(c.Field("goSearchText")));
        if (!query.empty()) rows = c.search.Text(group, query);
    } else if (kind == "SearchDate") {
        const std::string& fromText = c.Field("goSearchDateFrom");
        const std::string& toText = c.Field("goSearchDateTo");
        // A single blank bound takes the value of the other, which searches that one day; two
        // blank bounds leave the result empty instead of failing.
        if (!Trim(fromText).empty() || !Trim(toText).empty()) {
            const auto from = ParseDeviceDay(Trim(fromText).empty() ? toText : fromText);
            const auto to = ParseDeviceDay(Trim(toText).empty() ? fromText : toText);
            if (!from || !to) return BadRequest("goSearchDateFrom/goSearchDateTo are not dates (dd.MM.yyyy)");
            // min and max accept the dates in either order. Dated excludes its upper bound, so
            // 86400 seconds are added to take in the last day: 172800 and 86400 become the range
            // from 86400 up to, but not including, 259200.
            rows = c.search.Dated(group, std::min(*from, *to), std::max(*from, *to) + 86400);
        }
    } else {
        // Any flag other than the two above lands here, though CheckForm lets only Notification
        // through. A blank stamp leaves since at 0, which asks for everything from the epoch up to
        // now.
        std::int64_t since = 0;
        const std::string& first = c.Field("goSearchDateFirstTimeNotification");
        if (!Trim(first).empty()) {
            const auto parsed = ParseTimeStamp(first);
            if (!parsed) return BadRequest("goSearchDateFirstTimeNotification is not a time stamp");
            since = *parsed;
        }
        rows = c.search.Notifications(group, since, c.now);
    }
    std::string body;
    for (const auto& row : rows) AppendRecord(body, row);
    return {200, body + "|||"};
}

constexpr std::string_view kGroup[] = {"goVelmorARKey02"};
constexpr std::string_view kRoom[] = {"goVelmorARKey02"};
constexpr std::string_view kAccountRoom[] = {"goVelmorARKey01", "goVelmorARKey02"};
constexpr std::string_view kStampRoom[] = {"TimeStampNEWUPDATE", "roomID"};
constexpr std::string_view kCount[] = {"TimeStampNotificationCountLastTime", "ARGrupeID"};
// The flag has to be listed here although it is also the variant field: CheckForm does not add
// that field to the expected names and would refuse it as unknown.
constexpr std::string_view kSearch[] = {"ARGrupeID", "goVelmorARKeyFlagSearch"};
constexpr std::string_view kSearchNotification[] = {"goSearchDateFirstTimeNotification"};
constexpr std::string_view kSearchDate[] = {"goSearchDateFrom", "goSearchDateTo"};
constexpr std::string_view kSearchText[] = {"goSearchText"};
constexpr RequestVariant kSearchVariants[] = {
    {"Notification", kSearchNotification},
    {"SearchDate", kSearchDate},
    {"SearchText", kSearchText},
};

// The size is written out, so a new row needs a higher number: too many rows do not compile, and
// too few leave empty rows with a null handler at the end. Both lookups return the first match, so
// class and short name must be unique.
constexpr std::array<RequestKind, 13> kRequests = {{
    {1, "first-init", "vantoARgoVelmorFirstInitMultiRoomsCOUNT", kGroup, {}, {}, FirstInit},
    {2, "design", "vantoARgoVelmorALLFilesStreaming20NoTEXTDesignApp", kRoom, {}, {}, Design},
    {3, "design-update", "vantoARgoVelmorFilesUPDATEStreaming20DesignApp", kStampRoom, {}, {}, DesignUpdate},
    {4, "group-design", "vantoARMultiRoomsDesignAppForDownloadFiles", kGroup, {}, {}, GroupDesign},
    {5, "group-texts", "vantoARgoVelmorALLFilesStreaming20OnlyTEXTMultiApp", kGroup, {}, {}, GroupTexts},
    {6, "target-control", "vantoARgoVelmorControl", kAccountRoom, {}, {}, TargetControl},
    {7, "content-control", "vantoARgoVelmorContentControlAllStreaming20Route", kRoom, {}, {}, ContentControl},
    {8, "room-texts", "vantoARgoVelmorALLFilesStreaming20OnlyTEXT", kRoom, {}, {}, RoomTexts},
    {9, "file-list", "vantoARgoVelmorALLFilesStreaming20NoTEXT", kRoom, {}, {}, FileList},
    {10, "changed-files", "vantoARgoVelmorFilesUPDATEStreaming20", kStampRoom, {}, {}, ChangedFiles},
    {11, "deleted-files", "vantoARgoVelmorFilesDELETE", kStampRoom, {}, {}, DeletedFiles},
    {12, "notification-count", "vantoARCountNotification", kCount, {}, {}, NotificationCount},
    {13, "search", "vantoARMultiRoomsSearch01", kSearch, "goVelmorARKeyFlagSearch", kSearchVariants, Search},
}};

} // namespace

std::span<const RequestKind> Requests() { return kRequests; }

const RequestKind* FindRequestByClass(std::string_view queryClass) {
    for (const auto& kind : kRequests) {
        if (kind.queryClass == queryClass) return &kind;
    }
    return nullptr;
}

const RequestKind* FindRequestByShortName(std::string_view shortName) {
    for (const auto& kind : kRequests) {
        if (kind.shortName == shortName) return &kind;
    }
    return nullptr;
}

// Computed once from the table, so a new request or variant adjusts the limit by itself. A form
// uses one variant at a time, hence the largest and not their sum: search gives 2 + 2 = 4, and no
// other request has more than 2.
size_t MaxFormFields() {
    static const size_t most = [] {
        size_t n = 0;
        for (const RequestKind& kind : Requests()) {
            size_t variantMost = 0;
            for (const RequestVariant& variant : kind.variants) variantMost = std::max(variantMost, variant.fields.size());
            n = std::max(n, kind.fields.size() + variantMost);
        }
        return n;
    }();
    return most;
}

// Collects the allowed names, then checks both ways: each must be present, and the form may hold
// nothing else. Repeated names pass. With the flag set to SearchText, the group, the flag and
// goSearchText are expected, and an added goSearchDateFrom is reported as unknown.
std::string CheckForm(const RequestKind& kind, const std::vector<FormField>& form) {
    std::vector<std::string_view> expected(kind.fields.begin(), kind.fields.end());
    if (!kind.variantField.empty()) {
        // The variant is settled first, since it decides which further fields are required. A
        // missing flag is therefore reported before any other missing field.
        const auto chosen = std::find_if(form.begin(), form.end(), [&](const FormField& f) { return f.name == kind.variantField; });
        if (chosen == form.end()) return "missing form field " + std::string(kind.variantField);
        const auto variant = std::find_if(kind.variants.begin(), kind.variants.end(), [&](const RequestVariant& v) { return v.value == chosen->value; });
        if (variant == kind.variants.end()) return "unknown " + std::string(kind.variantField) + " '" + chosen->value + "'";
        expected.insert(expected.end(), variant->fields.begin(), variant->fields.end());
    }
    for (const auto& name : expected) {
        if (std::none_of(form.begin(), form.end(), [&](const FormField& f) { return f.name == name; })) {
            return "missing form field " + std::string(name);
        }
    }
    for (const auto& field : form) {
        if (std::find(expected.begin(), expected.end(), field.name) == expected.end()) return "unknown form field " + field.name;
    }
    return {};
}

} // namespace zeko::server
