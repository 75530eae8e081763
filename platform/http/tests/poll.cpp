/*
 * Alternates short waits with pumps on the calling thread until a transfer is done or a
 * steady-clock deadline passes.
 */
#include "platform/http/tests/poll.h"

namespace zeko::testing {

bool PumpUntilDone(HttpClient& client, const HttpTransfer& transfer, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!transfer.done() && std::chrono::steady_clock::now() < end) {
        client.WaitForActivity(std::chrono::milliseconds(10));
        client.Pump();
    }
    // Asked again after the loop, so a transfer finished by the last pump counts even if the limit
    // has just passed.
    return transfer.done();
}

void PumpFor(HttpClient& client, std::chrono::milliseconds duration) {
    const auto end = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < end) {
        client.WaitForActivity(std::chrono::milliseconds(10));
        client.Pump();
    }
}

} // namespace zeko::testing
