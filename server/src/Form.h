#pragma once
// HTML form bodies (application/x-www-form-urlencoded) as the app sends them.
#include <string>
#include <string_view>
#include <vector>

#include "engine/result.h"

namespace zeko::server {

struct FormField {
    std::string name;
    std::string value;
};

// Refuses malformed escapes, names or values that are not UTF-8, and doubled names.
Result<std::vector<FormField>> ParseForm(std::string_view body);

} // namespace zeko::server
