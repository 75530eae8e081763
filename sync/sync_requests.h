#pragma once
// The sync controller's request layer on the engine's HttpClient: HTML-form POSTs, GETs and
// downloads that it keeps track of, so that a retry can stop exactly the sync's own transfers
// (other controllers share the client) before a new chain starts.
#include <memory>
#include <string>
#include <vector>

#include "engine/http.h"

namespace zeko {

class SyncRequests {
public:
    explicit SyncRequests(HttpClient* http) : m_http(http) {}

    bool connected() const { return m_http != nullptr; }
    // A control request: the form fields URL-encoded in the given order.
    HttpTransferPtr Post(const std::string& url, const FormFields& fields);
    HttpTransferPtr Get(const std::string& url);
    // Streams into a temporary file beside savePath and renames it into place when complete.
    HttpTransferPtr Download(const std::string& url, const std::string& savePath);

    // Cancels every transfer started here that has not finished.
    void CancelAll();
    int InFlight() const;

private:
    HttpTransferPtr Track(HttpTransferPtr transfer);
    // Without a client every request fails at once, like a missing connection.
    static HttpTransferPtr Unreachable(const std::string& url);

    HttpClient* m_http;
    std::vector<std::weak_ptr<HttpTransfer>> m_started;
};

// A control answer's body as UTF-8 text, invalid bytes replaced (common/utf8_text.h): one stray
// Latin-1 byte in a label must not cost the whole design record.
std::string AnswerText(const HttpTransfer& transfer);

// "www : " + error text + " - " + the answer's text, as the download panel shows a failure.
std::string DownloadFailureText(const HttpTransfer& transfer);

} // namespace zeko
