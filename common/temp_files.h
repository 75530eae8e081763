#pragma once
// Temporary files of downloads and atomic writes. They lie beside their final file (so the
// rename stays on one file system), carry a fixed suffix that no content name ends in (never
// ".jpg", so a half-written marker picture is never listed as a target) and are swept at start.
#include <string>
#include <string_view>

#include "engine/result.h"

namespace zeko {

// A fresh name beside `finalPath`: "<finalPath>.<8 random hex digits>.zeko-tmp".
std::string TempPathBeside(std::string_view finalPath);
// Whether a file name (or path) has the temporary suffix.
bool IsTempFileName(std::string_view name);
// Removes every temporary file below `root`, in all sub-folders; returns how many were removed.
// A missing root removes nothing.
Result<int> SweepTempFiles(const std::string& root);

} // namespace zeko
