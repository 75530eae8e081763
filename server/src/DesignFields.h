#pragma once
// The members of the two design records, in record order. The JSON of a design answer carries
// every member, in this order; design.yaml may name only these.
#include <span>
#include <string_view>

namespace zeko::server {

std::span<const std::string_view> DesignAppFields();
std::span<const std::string_view> DesignMultiAppFields();

} // namespace zeko::server
