#include "platform/http/curl_http_client.h"

#include <algorithm>
#include <vector>

#include "platform/http/curl_transfer.h"
#include "platform/http/download_file.h"
#include "platform/http/form_body.h"
#include "platform/http/local_file_transfer.h"

namespace zeko {

namespace {
constexpr std::chrono::microseconds kSpinBeforeSleep{300};

HttpOutcome Failure(std::string text) {
    HttpOutcome outcome;
    outcome.error = true;
    outcome.errorText = std::move(text);
    return outcome;
}
}  // namespace

CurlHttpClient::CurlHttpClient(CurlHttpSettings settings) : m_settings(std::move(settings)) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    m_multi = curl_multi_init();
    for (const auto& entry : m_settings.connectTo) m_connectTo = curl_slist_append(m_connectTo, entry.c_str());
}

CurlHttpClient::~CurlHttpClient() {
    CancelAll();
    curl_multi_cleanup(m_multi);
    curl_slist_free_all(m_connectTo);
    curl_global_cleanup();
}

HttpTransferPtr CurlHttpClient::Post(const std::string& url, const FormFields& fields) {
    auto transfer = std::make_shared<HttpTransfer>(url);
    auto curlTransfer = std::make_unique<CurlTransfer>(transfer, m_settings, m_connectTo, nullptr);
    curlTransfer->SetFormBody(FormBody(fields));
    return Start(std::move(curlTransfer));
}

HttpTransferPtr CurlHttpClient::Get(const std::string& url) {
    auto transfer = std::make_shared<HttpTransfer>(url);
    if (IsLocalFileAddress(url)) {
        return StartLocal(transfer, [path = LocalFilePath(url), limit = m_settings.maxBodyBytes] {
            return ReadLocalFile(path, limit);
        });
    }
    return Start(std::make_unique<CurlTransfer>(transfer, m_settings, m_connectTo, nullptr));
}

HttpTransferPtr CurlHttpClient::Download(const std::string& url, const std::string& finalPath) {
    auto transfer = std::make_shared<HttpTransfer>(url);
    if (IsLocalFileAddress(url)) {
        return StartLocal(transfer, [path = LocalFilePath(url), finalPath] { return CopyLocalFile(path, finalPath); });
    }
    return Start(std::make_unique<CurlTransfer>(transfer, m_settings, m_connectTo,
                                                std::make_unique<DownloadFile>(finalPath)));
}

HttpTransferPtr CurlHttpClient::Start(std::unique_ptr<CurlTransfer> curlTransfer) {
    auto transfer = curlTransfer->transfer();
    CURL* easy = curlTransfer->easy();
    if (const auto added = curl_multi_add_handle(m_multi, easy); added != CURLM_OK)
        return StartLocal(transfer, [text = std::string(curl_multi_strerror(added))] { return Failure(text); });
    transfer->SetCancelHandler([this, easy] { CancelCurl(easy); });
    m_transfers.emplace(easy, std::move(curlTransfer));
    // Starts resolving and connecting now instead of at the next pump. On loopback a small answer
    // may even come in completely here; WaitForActivity knows that from the running count.
    curl_multi_perform(m_multi, &m_running);
    return transfer;
}

HttpTransferPtr CurlHttpClient::StartLocal(HttpTransferPtr transfer, std::function<HttpOutcome()> run) {
    m_localJobs.push_back({transfer, std::move(run)});
    return transfer;
}

void CurlHttpClient::CancelCurl(CURL* easy) {
    const auto it = m_transfers.find(easy);
    if (it == m_transfers.end()) return;
    curl_multi_remove_handle(m_multi, easy);
    m_transfers.erase(it);
}

void CurlHttpClient::CancelAll() {
    std::vector<HttpTransferPtr> inFlight;
    for (const auto& [easy, curlTransfer] : m_transfers) inFlight.push_back(curlTransfer->transfer());
    for (const auto& job : m_localJobs) inFlight.push_back(job.transfer);
    for (const auto& transfer : inFlight) transfer->Cancel();
    m_localJobs.clear();
}

void CurlHttpClient::Pump() {
    curl_multi_perform(m_multi, &m_running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(m_multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        // The message does not survive removing its handle.
        CURL* easy = message->easy_handle;
        const CURLcode result = message->data.result;
        const auto it = m_transfers.find(easy);
        if (it == m_transfers.end()) continue;
        auto curlTransfer = std::move(it->second);
        m_transfers.erase(it);
        curl_multi_remove_handle(m_multi, easy);
        m_connectionsOpened += curlTransfer->NewConnections();
        curlTransfer->Complete(result);
    }
    auto jobs = std::exchange(m_localJobs, {});
    for (auto& job : jobs)
        if (!job.transfer->cancelled()) job.transfer->Finish(job.run());
}

void CurlHttpClient::WaitForActivity(std::chrono::milliseconds limit) {
    // A finished transfer's socket is gone from what curl waits on: waiting would sleep out the
    // whole limit before the next pump reports it.
    if (!m_localJobs.empty() || m_transfers.empty() || m_running < int(m_transfers.size())) return;
    // A loopback or LAN answer usually comes within a few hundred microseconds. Checking the
    // sockets without sleeping for that long saves the thread's wake-up, which on a busy machine
    // costs more than the answer itself; then sleep on the sockets for the rest of the limit.
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto spin = std::min<Clock::duration>(limit, kSpinBeforeSleep);
    do {
        int ready = 0;
        if (curl_multi_wait(m_multi, nullptr, 0, 0, &ready) != CURLM_OK || ready > 0) return;
    } while (Clock::now() - start < spin);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(limit - (Clock::now() - start));
    if (left.count() > 0) curl_multi_poll(m_multi, nullptr, 0, int(left.count()), nullptr);
}

int CurlHttpClient::InFlight() const {
    const auto waiting = std::count_if(m_localJobs.begin(), m_localJobs.end(),
                                       [](const LocalJob& job) { return !job.transfer->cancelled(); });
    return int(m_transfers.size() + waiting);
}

} // namespace zeko
