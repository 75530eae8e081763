/*
 * Fills the design records from JSON text by expanding each field list into one lookup per field,
 * so a name added to a list is read without further code here.
 */
#include "sync/design_records.h"

#include <nlohmann/json.hpp>

namespace zeko {
namespace {

template <class Record, class Fill>
bool ReadRecord(std::string_view text, Record& record, Fill fill) {
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return false;
    // The reset waits for both checks, so text that is no JSON object leaves the old record
    // untouched and a good one inherits nothing from it.
    record = Record{};
    fill(json, record);
    return true;
}

void Take(const nlohmann::json& json, const char* name, std::string& field) {
    auto it = json.find(name);
    // An unquoted 1 is a number, so a switch written that way stays empty.
    if (it != json.end() && it->is_string()) field = it->get<std::string>();
}

} // namespace

bool DesignApp::ReadJson(std::string_view json) {
    return ReadRecord(json, *this, [](const nlohmann::json& j, DesignApp& r) {
#define ZEKO_FIELD(name) Take(j, #name, r.name);
        ZEKO_DESIGN_APP_FIELDS(ZEKO_FIELD)
#undef ZEKO_FIELD
    });
}

bool DesignMultiApp::ReadJson(std::string_view json) {
    return ReadRecord(json, *this, [](const nlohmann::json& j, DesignMultiApp& r) {
#define ZEKO_FIELD(name) Take(j, #name, r.name);
        ZEKO_DESIGN_MULTI_APP_FIELDS(ZEKO_FIELD)
#undef ZEKO_FIELD
    });
}

bool IsSet(std::string_view value) {
    return value.find_first_not_of(" \t\r\n\f\v") != std::string_view::npos;
}

} // namespace zeko
