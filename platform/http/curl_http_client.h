#pragma once
// The engine's HttpClient on libcurl's multi interface: one multi handle for every transfer, so
// sequential requests to the same server reuse one kept-alive connection; pumped without
// blocking once per frame and from the scheduler's transfer pump. "file://" addresses are served
// from local files in the next pump.
#include <curl/curl.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <unordered_map>

#include "engine/http.h"
#include "platform/http/curl_http_settings.h"

namespace zeko {

class CurlTransfer;

class CurlHttpClient final : public HttpClient {
public:
    explicit CurlHttpClient(CurlHttpSettings settings = {});
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    HttpTransferPtr Post(const std::string& url, const FormFields& fields) override;
    HttpTransferPtr Get(const std::string& url) override;
    HttpTransferPtr Download(const std::string& url, const std::string& finalPath) override;
    void CancelAll() override;
    void Pump() override;
    void WaitForActivity(std::chrono::milliseconds limit) override;
    int InFlight() const override;

    // Connections opened so far by finished transfers (a reused connection adds none).
    std::uint64_t ConnectionsOpened() const { return m_connectionsOpened; }

private:
    struct LocalJob {
        HttpTransferPtr transfer;
        std::function<HttpOutcome()> run;
    };

    HttpTransferPtr Start(std::unique_ptr<CurlTransfer> curlTransfer);
    HttpTransferPtr StartLocal(HttpTransferPtr transfer, std::function<HttpOutcome()> run);
    void CancelCurl(CURL* easy);

    CurlHttpSettings m_settings;
    CURLM* m_multi = nullptr;
    curl_slist* m_connectTo = nullptr;
    std::unordered_map<CURL*, std::unique_ptr<CurlTransfer>> m_transfers;
    std::deque<LocalJob> m_localJobs;
    std::uint64_t m_connectionsOpened = 0;
    int m_running = 0;  // curl's count of unfinished transfers after its last perform
};

} // namespace zeko
