#pragma once
// The server-driven design records: flat records of string fields read from JSON by member name.
#include <string>
#include <string_view>

#include "sync/design_fields.h"

namespace zeko {

struct DesignApp {
#define ZEKO_FIELD(name) std::string name;
    ZEKO_DESIGN_APP_FIELDS(ZEKO_FIELD)
#undef ZEKO_FIELD
    // Missing members and members of another type leave their field empty; unknown members are
    // ignored. Returns false when the text is not a JSON object.
    bool ReadJson(std::string_view json);
};

struct DesignMultiApp {
#define ZEKO_FIELD(name) std::string name;
    ZEKO_DESIGN_MULTI_APP_FIELDS(ZEKO_FIELD)
#undef ZEKO_FIELD
    bool ReadJson(std::string_view json);
};

// A value counts as set when it is not empty after trimming; a switch is on when exactly "1".
bool IsSet(std::string_view value);

} // namespace zeko
