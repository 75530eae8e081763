#pragma once
// The one place where the named fields of the content folder become the protocol's column numbers.
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zeko::server {

using Record = std::vector<std::string>;

struct NamedColumn {
    std::string_view name;
    int column;
};

struct RecordLayout {
    std::string_view kind;
    int width;       // fields per record on the wire
    int kindColumn;  // where the kind is written, or -1 when the layout carries no kind
    std::span<const NamedColumn> columns;
};

// The layout of a kind: content records ("TARGET", "VIDEO", ...), group records ("ROOMCATEGORY",
// ...), "TARGETCONTROL" (the target control answer) and "SEARCHROW" (search and notification rows).
const RecordLayout& LayoutOf(std::string_view kind);

// A record of the kind with the named values in their columns and every other column empty.
// Naming a field the kind does not have is a programming error.
Record MakeRecord(std::string_view kind, std::initializer_list<std::pair<std::string_view, std::string_view>> values);

// Fields separated by '{', ended by '}'.
void AppendRecord(std::string& out, const Record& record);

} // namespace zeko::server
