#include "Form.h"

#include <algorithm>

#include "Paths.h"
#include "TextRules.h"

namespace zeko::server {

Result<std::vector<FormField>> ParseForm(std::string_view body) {
    std::vector<FormField> fields;
    if (body.empty()) return fields;
    size_t start = 0;
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string_view::npos) end = body.size();
        const std::string_view pair = body.substr(start, end - start);
        start = end + 1;
        if (pair.empty()) {
            if (end == body.size()) break;
            continue;
        }
        const size_t eq = pair.find('=');
        auto name = PercentDecode(pair.substr(0, eq), true);
        auto value = PercentDecode(eq == std::string_view::npos ? std::string_view{} : pair.substr(eq + 1), true);
        if (!name || !value) return Error{"malformed percent escape in the form"};
        if (name->empty()) return Error{"form field without a name"};
        if (!IsValidUtf8(*name) || !IsValidUtf8(*value)) return Error{"form field that is not UTF-8"};
        if (std::any_of(fields.begin(), fields.end(), [&](const FormField& f) { return f.name == *name; })) {
            return Error{"form field '" + *name + "' given twice"};
        }
        fields.push_back({std::move(*name), std::move(*value)});
        if (end == body.size()) break;
    }
    return fields;
}

} // namespace zeko::server
