/*
 * Maps named fields to fixed column positions and writes the resulting records as delimited text.
 * Each kind has one entry in a constant table, giving its width, the column for its kind and its
 * named columns. MakeRecord looks up that entry and fills a row of strings, which AppendRecord
 * then turns into wire text. Changing a column number or width here changes what the receiver of
 * the records sees.
 */
#include "RecordSchema.h"

#include <array>
#include <cassert>
#include <cstdlib>

namespace zeko::server {

namespace {

// A width must exceed the highest column number its layouts use, since MakeRecord indexes the row
// without a bounds check. Content layouts reach column 12 and group layouts column 10.
constexpr int kContentWidth = 13;
constexpr int kGroupWidth = 11;

// Column 6 is left out of the content and group tables because the kind is written there. Other
// gaps, such as 1, 5 and 8 here, go out as empty fields.
constexpr NamedColumn kTarget[] = {{"id", 0}, {"homePicture", 2}, {"home", 3}, {"about", 4}, {"title", 7},
                                   {"person", 9}, {"published", 10}, {"description", 11}, {"pdfList", 12}};
constexpr NamedColumn kSecretWord[] = {{"target", 0}, {"word", 2}, {"title", 7}};
constexpr NamedColumn kPdf[] = {{"target", 0}, {"file", 3}, {"title", 12}};
constexpr NamedColumn kLink[] = {{"target", 0}, {"address", 2}};
constexpr NamedColumn kRouteOrCategory[] = {{"id", 0}, {"picture", 2}, {"title", 7}};
constexpr NamedColumn kRouteMember[] = {{"target", 0}, {"route", 3}};
constexpr NamedColumn kCategoryMember[] = {{"target", 0}, {"category", 3}};
constexpr NamedColumn kMedia[] = {{"target", 0}, {"file", 2}, {"storage", 4}};
constexpr NamedColumn kVideo[] = {{"target", 0}, {"file", 2}, {"storage", 4}, {"address", 5}, {"display", 8}, {"forceGreenScreen", 9}};

constexpr NamedColumn kRoomCategoryGroup[] = {{"label", 7}, {"id", 10}};
constexpr NamedColumn kRoomInCategory[] = {{"description", 0}, {"room", 1}, {"picture", 3}, {"title", 7}, {"account", 9}, {"category", 10}};
constexpr NamedColumn kSoloRoom[] = {{"description", 0}, {"room", 1}, {"picture", 3}, {"title", 7}, {"account", 9}};
constexpr NamedColumn kTopNews[] = {{"target", 0}, {"room", 1}, {"picture", 3}, {"text", 7}, {"account", 9}};

constexpr NamedColumn kTargetControl[] = {{"id", 0}, {"opens", 1}, {"video", 2}, {"audio", 3}, {"text", 4}, {"gallery", 5},
                                          {"previewUploaded", 6}, {"audioPictureUploaded", 7}, {"stamp", 8}};
// Two names share column 0, so a row should be given either target or roomDescription. If both are
// passed, the later one overwrites the earlier.
constexpr NamedColumn kSearchRow[] = {{"target", 0}, {"roomDescription", 0}, {"recordId", 1}, {"title", 2}, {"roomTitle", 3},
                                      {"picture", 4}, {"room", 5}, {"account", 6}, {"kind", 11}, {"date", 12}};

// Kinds with the same columns share one array. The spans point into those arrays, which have
// static storage and so stay valid as long as the table does.
constexpr std::array kLayouts = {
    RecordLayout{"TARGET", kContentWidth, 6, kTarget},
    RecordLayout{"TARGETSECRETWORD", kContentWidth, 6, kSecretWord},
    RecordLayout{"PDF", kContentWidth, 6, kPdf},
    RecordLayout{"TARGETLINK", kContentWidth, 6, kLink},
    RecordLayout{"TARGETSHOP", kContentWidth, 6, kLink},
    RecordLayout{"TARGETSROUTELIST", kContentWidth, 6, kRouteMember},
    RecordLayout{"ROUTE", kContentWidth, 6, kRouteOrCategory},
    RecordLayout{"CATEGORY", kContentWidth, 6, kRouteOrCategory},
    RecordLayout{"TARGETSCATEGORYLIST", kContentWidth, 6, kCategoryMember},
    RecordLayout{"AUDIO", kContentWidth, 6, kMedia},
    RecordLayout{"VIDEO", kContentWidth, 6, kVideo},
    RecordLayout{"VIDEOPICTURE", kContentWidth, 6, kMedia},
    RecordLayout{"VIDEOTEXT", kContentWidth, 6, kMedia},
    RecordLayout{"VIDEOTITLE", kContentWidth, 6, kMedia},
    RecordLayout{"PICTURE", kContentWidth, 6, kMedia},
    RecordLayout{"CATEGORYGRUPE", kGroupWidth, 6, kRoomCategoryGroup},
    RecordLayout{"ROOMCATEGORY", kGroupWidth, 6, kRoomInCategory},
    RecordLayout{"SOLOROOMS", kGroupWidth, 6, kSoloRoom},
    RecordLayout{"TOPNEWS", kGroupWidth, 6, kTopNews},
    RecordLayout{"TARGETCONTROL", 9, -1, kTargetControl},
    RecordLayout{"SEARCHROW", 13, -1, kSearchRow},
};

} // namespace

// Compares kinds exactly, including case, and returns a reference into the constant table that
// callers may keep. An unknown kind ends the process even where assert is compiled out, because
// there is no layout to return.
const RecordLayout& LayoutOf(std::string_view kind) {
    for (const auto& layout : kLayouts) {
        if (layout.kind == kind) return layout;
    }
    assert(false && "unknown record kind");
    std::abort();
}

// The row starts at full width with empty strings, so omitted fields still hold their place and
// the order of the values given doesn't matter.
Record MakeRecord(std::string_view kind, std::initializer_list<std::pair<std::string_view, std::string_view>> values) {
    const RecordLayout& layout = LayoutOf(kind);
    Record record(static_cast<size_t>(layout.width));
    if (layout.kindColumn >= 0) record[static_cast<size_t>(layout.kindColumn)] = std::string(layout.kind);
    for (const auto& [name, value] : values) {
        bool found = false;
        for (const auto& column : layout.columns) {
            if (column.name == name) {
                record[static_cast<size_t>(column.column)] = std::string(value);
                found = true;
                break;
            }
        }
        assert(found && "field not in the record layout");
        (void)found;
    }
    return record;
}

// Appends to out, so several records can be gathered in one string. The fields "a", "" and "b"
// become "a{{b}". Values are copied unchanged and must therefore not contain the two delimiters
// themselves.
void AppendRecord(std::string& out, const Record& record) {
    for (size_t i = 0; i < record.size(); ++i) {
        if (i > 0) out.push_back('{');
        out += record[i];
    }
    out.push_back('}');
}

} // namespace zeko::server
