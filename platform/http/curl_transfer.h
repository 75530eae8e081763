#pragma once
// One transfer on a libcurl easy handle: its options, where its body goes (memory, or the
// download file while the answer is not an error), the status line, progress, and the outcome
// it reports to the shared HttpTransfer when the multi handle says it is done.
#include <curl/curl.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/http.h"
#include "platform/http/curl_http_settings.h"
#include "platform/http/download_file.h"

namespace zeko {

class CurlTransfer {
public:
    // `file` is the download's destination, or null for a body kept in memory. `connectTo` is the
    // client's CURLOPT_CONNECT_TO list (it outlives every transfer), may be null.
    CurlTransfer(HttpTransferPtr transfer, const CurlHttpSettings& settings, curl_slist* connectTo,
                 std::unique_ptr<DownloadFile> file);
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    CURL* easy() const { return m_easy; }
    const HttpTransferPtr& transfer() const { return m_transfer; }
    // Makes the request an HTML-form POST with this body (copied).
    void SetFormBody(const std::string& body);
    // Reports the outcome: libcurl's result, the HTTP status, and for a download the rename.
    void Complete(CURLcode result);
    // Connections this transfer had to open (0 when it reused one).
    long NewConnections() const;

private:
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self);
    static int OnProgress(void* self, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal, curl_off_t ulNow);
    std::size_t Body(const char* data, std::size_t size);
    static int OnConnected(void* self, char*, char*, int, int);
    bool Stalled(curl_off_t dlNow, curl_off_t ulNow);
    HttpOutcome Outcome(CURLcode result);

    HttpTransferPtr m_transfer;
    std::unique_ptr<DownloadFile> m_file;
    CURL* m_easy = nullptr;
    curl_slist* m_headers = nullptr;
    std::uint64_t m_maxBodyBytes;
    std::string m_body;           // GET/POST body, or the body of an error answer to a download
    std::string m_statusLine;     // of the last answer ("HTTP/1.1 404 Not Found")
    std::string m_localError;     // why the body could not be kept (write failure, too large)
    bool m_saveFailed = false;    // the download file could not be written
    std::uint64_t m_fileBytes = 0;
    std::chrono::milliseconds m_stallTimeout;
    std::chrono::steady_clock::time_point m_lastActivity;
    bool m_connected = false;  // until then the connect time-out applies, not the stall one
    curl_off_t m_lastDown = 0;
    curl_off_t m_lastUp = 0;
    char m_errorBuffer[CURL_ERROR_SIZE] = {};
};

} // namespace zeko
