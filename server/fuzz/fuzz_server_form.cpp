// Control request bodies: the form parser and the check against every request kind. A form that
// parses holds each name once and no more fields than the limit.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string_view>

#include "Form.h"
#include "RequestTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const size_t limit = zeko::server::MaxFormFields();
    auto form = zeko::server::ParseForm(body, limit);
    if (!form) return 0;
    if (form->size() > limit) __builtin_trap();
    std::set<std::string_view> names;
    for (const auto& field : *form) {
        if (field.name.empty() || !names.insert(field.name).second) __builtin_trap();
    }
    for (const auto& kind : zeko::server::Requests()) (void)zeko::server::CheckForm(kind, *form);
    return 0;
}
