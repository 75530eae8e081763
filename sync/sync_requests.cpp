/*
 * Sends requests through a shared HTTP client while remembering its own, so they can be counted or
 * cancelled apart from the rest. Post, Get and Download share one path: without a client they
 * return a failed transfer, otherwise Track records the new one. The list holds weak pointers and
 * so keeps no transfer alive.
 */
#include "sync/sync_requests.h"

#include <algorithm>

#include "common/utf8_text.h"

namespace zeko {

HttpTransferPtr SyncRequests::Post(const std::string& url, const FormFields& fields) {
    if (!m_http) return Unreachable(url);
    return Track(m_http->Post(url, fields));
}

HttpTransferPtr SyncRequests::Get(const std::string& url) {
    if (!m_http) return Unreachable(url);
    return Track(m_http->Get(url));
}

HttpTransferPtr SyncRequests::Download(const std::string& url, const std::string& savePath) {
    if (!m_http) return Unreachable(url);
    return Track(m_http->Download(url, savePath));
}

HttpTransferPtr SyncRequests::Track(HttpTransferPtr transfer) {
    // Finished transfers leave the list as new ones start, so it stays as short as what runs.
    std::erase_if(m_started, [](const std::weak_ptr<HttpTransfer>& t) {
        auto live = t.lock();
        return !live || live->done() || live->cancelled();
    });
    m_started.push_back(transfer);
    return transfer;
}

HttpTransferPtr SyncRequests::Unreachable(const std::string& url) {
    // Finished before it is returned and never tracked, so callers meet the ordinary error path
    // and InFlight does not count it.
    auto transfer = std::make_shared<HttpTransfer>(url);
    HttpOutcome outcome;
    outcome.error = true;
    outcome.errorText = "no HTTP client";
    transfer->Finish(std::move(outcome));
    return transfer;
}

void SyncRequests::CancelAll() {
    // The list is emptied before the first Cancel, so a request started during the loop joins a
    // fresh list and is neither cancelled nor able to disturb the iteration.
    auto started = std::exchange(m_started, {});
    for (auto& weak : started)
        if (auto transfer = weak.lock()) transfer->Cancel();
}

int SyncRequests::InFlight() const {
    return int(std::count_if(m_started.begin(), m_started.end(), [](const std::weak_ptr<HttpTransfer>& t) {
        auto live = t.lock();
        return live && !live->done() && !live->cancelled();
    }));
}

std::string AnswerText(const HttpTransfer& transfer) { return ValidUtf8(transfer.text()); }

std::string DownloadFailureText(const HttpTransfer& transfer) {
    // The panel shows the answer's text; an error page in another encoding may not break it.
    return "www : " + transfer.errorText() + " - " + AnswerText(transfer);
}

} // namespace zeko
