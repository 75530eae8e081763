#pragma once
// The protocol's control requests: query class → short name, form fields, handler. This table is
// the contract the app's request layer is written against (server/README.md shows it too).
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Answers.h"
#include "Form.h"
#include "SearchIndex.h"

namespace zeko::server {

struct RequestContext {
    const Snapshot& snapshot;
    FileIndex& index;
    SearchIndex& search;
    std::int64_t now;
    const std::vector<FormField>& form;

    // The value of a field the table requires; validation has made sure it is there.
    const std::string& Field(std::string_view name) const;
};

struct Reply {
    int status = 200;
    std::string body;
};

// Extra fields that a request needs when its variant field holds a given value.
struct RequestVariant {
    std::string_view value;
    std::span<const std::string_view> fields;
};

struct RequestKind {
    int number;
    std::string_view shortName;   // used in logs and for fault injection
    std::string_view queryClass;  // "?module=users&class=" + this
    std::span<const std::string_view> fields;  // always required, in the order the app sends them
    std::string_view variantField;             // empty, or the field whose value picks a variant
    std::span<const RequestVariant> variants;
    Reply (*handler)(const RequestContext&);
};

std::span<const RequestKind> Requests();
const RequestKind* FindRequestByClass(std::string_view queryClass);
const RequestKind* FindRequestByShortName(std::string_view shortName);

// The most form fields any request has: a form with more is refused before it is looked at.
size_t MaxFormFields();

// Checks the form against its request kind: every required field present, no unknown field. Returns the
// problem, or empty when the form fits.
std::string CheckForm(const RequestKind& kind, const std::vector<FormField>& form);

} // namespace zeko::server
