#pragma once
// Drives a client the way a frame loop does, until a transfer is done or a real-time limit passes.
#include <chrono>

#include "engine/http.h"

namespace zeko::testing {

// True when the transfer finished within `limit`.
bool PumpUntilDone(HttpClient& client, const HttpTransfer& transfer,
                   std::chrono::milliseconds limit = std::chrono::seconds(20));
// Pumps for `duration` whatever happens.
void PumpFor(HttpClient& client, std::chrono::milliseconds duration);

} // namespace zeko::testing
