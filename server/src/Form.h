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

// Refuses malformed escapes, names or values that are not UTF-8, doubled names, and more than
// maxFields fields (before decoding any of them).
Result<std::vector<FormField>> ParseForm(std::string_view body, size_t maxFields);

} // namespace zeko::server
