#pragma once
// Dates of the list rows: a record's date and time ("2024-03-07 14:05", with or without seconds,
// "2024-03-07", or "07.03.2024 14:05") written as "07.03.2024, (14:05)". A text that reads as no
// date is shown as it is.
#include <string>
#include <string_view>

namespace zeko {

std::string ListDateText(std::string_view recordDate);

} // namespace zeko
