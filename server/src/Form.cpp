/*
 * Splits a form body at '&' and '=', decodes both halves of each pair and returns the fields in
 * the order sent. The field limit is checked before any decoding and doubled names after it, and
 * the first problem found ends the parse with an error.
 */
#include "Form.h"

#include <algorithm>

#include "Paths.h"
#include "TextRules.h"

namespace zeko::server {

Result<std::vector<FormField>> ParseForm(std::string_view body, size_t maxFields) {
    std::vector<FormField> fields;
    if (body.empty()) return fields;
    // Counted first, so a body of thousands of fields costs one pass and no decoding.
    const auto pairs = static_cast<size_t>(std::count(body.begin(), body.end(), '&')) + 1;
    // The separators only give an upper bound: "a=1&&b=2" counts as 3 pairs but holds 2 fields.
    // The exact count is made only when the bound exceeds the limit.
    if (pairs > maxFields) {
        size_t nonEmpty = 0;
        for (size_t start = 0; start <= body.size();) {
            const size_t end = std::min(body.find('&', start), body.size());
            if (end > start && ++nonEmpty > maxFields) return Error{"too many form fields"};
            start = end + 1;
        }
    }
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
        // Only the first '=' splits, so "a=b=c" gives the value "b=c"; a pair without one is a
        // name with an empty value.
        auto value = PercentDecode(eq == std::string_view::npos ? std::string_view{} : pair.substr(eq + 1), true);
        if (!name || !value) return Error{"malformed percent escape in the form"};
        if (name->empty()) return Error{"form field without a name"};
        // Checked after decoding, since escapes can produce bytes that are not UTF-8.
        if (!IsValidUtf8(*name) || !IsValidUtf8(*value)) return Error{"form field that is not UTF-8"};
        fields.push_back({std::move(*name), std::move(*value)});
        if (end == body.size()) break;
    }
    // At most maxFields names: sorted pointers find a doubled one in n log n.
    std::vector<const std::string*> names;
    names.reserve(fields.size());
    // The pointers refer into fields, which must not grow or move until the check is done. Names
    // are compared decoded, so "a" and "%61" are doubles.
    for (const auto& field : fields) names.push_back(&field.name);
    std::sort(names.begin(), names.end(), [](const std::string* a, const std::string* b) { return *a < *b; });
    const auto twice = std::adjacent_find(names.begin(), names.end(), [](const std::string* a, const std::string* b) { return *a == *b; });
    if (twice != names.end()) return Error{"form field '" + **twice + "' given twice"};
    return fields;
}

} // namespace zeko::server
