#pragma once
// Starts GStreamer once per process. Shared by everything in platform/ that plays or captures
// with GStreamer; the first call does the work, later ones return its outcome.
#include "engine/result.h"

namespace zeko::platform {

Result<void> InitGstreamer();

} // namespace zeko::platform
