#include "platform/http/curl_transfer.h"

#include "common/text_trim.h"

namespace zeko {

namespace {
// An error answer to a download is kept for the progress text, not written to the file; a short
// excerpt is all anyone reads of it.
constexpr std::uint64_t kMaxErrorBodyBytes = 64 * 1024;
// libcurl's default of 16 KiB costs a read and a write call per 16 KiB of a large download.
constexpr long kDownloadBufferBytes = 256 * 1024;

long ResponseCode(CURL* easy) {
    long code = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
    return code;
}
}  // namespace

CurlTransfer::CurlTransfer(HttpTransferPtr transfer, const CurlHttpSettings& settings, curl_slist* connectTo,
                           std::unique_ptr<DownloadFile> file)
    : m_transfer(std::move(transfer)), m_file(std::move(file)), m_easy(curl_easy_init()),
      m_maxBodyBytes(settings.maxBodyBytes), m_stallTimeout(settings.stallTimeout) {
    curl_easy_setopt(m_easy, CURLOPT_URL, m_transfer->url().c_str());
    curl_easy_setopt(m_easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // The protocol uses no redirect; following one could lead from https to another host in the
    // clear. A 3xx is an answer other than 200 and fails like any other.
    curl_easy_setopt(m_easy, CURLOPT_FOLLOWLOCATION, 0L);
    // HTTP/1.1 always carries the reason phrase that error texts quote.
    curl_easy_setopt(m_easy, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(m_easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(m_easy, CURLOPT_USERAGENT, settings.userAgent.c_str());
    curl_easy_setopt(m_easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(m_easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings.caFile.empty()) curl_easy_setopt(m_easy, CURLOPT_CAINFO, settings.caFile.c_str());
    if (connectTo) curl_easy_setopt(m_easy, CURLOPT_CONNECT_TO, connectTo);
    curl_easy_setopt(m_easy, CURLOPT_CONNECTTIMEOUT_MS, long(settings.connectTimeout.count()));
    curl_easy_setopt(m_easy, CURLOPT_ERRORBUFFER, m_errorBuffer);
    curl_easy_setopt(m_easy, CURLOPT_WRITEFUNCTION, &CurlTransfer::OnBody);
    curl_easy_setopt(m_easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(m_easy, CURLOPT_HEADERFUNCTION, &CurlTransfer::OnHeader);
    curl_easy_setopt(m_easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(m_easy, CURLOPT_XFERINFOFUNCTION, &CurlTransfer::OnProgress);
    curl_easy_setopt(m_easy, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(m_easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(m_easy, CURLOPT_PREREQFUNCTION, &CurlTransfer::OnConnected);
    curl_easy_setopt(m_easy, CURLOPT_PREREQDATA, this);
    curl_easy_setopt(m_easy, CURLOPT_PRIVATE, this);
    if (m_file) curl_easy_setopt(m_easy, CURLOPT_BUFFERSIZE, kDownloadBufferBytes);
}

CurlTransfer::~CurlTransfer() {
    curl_easy_cleanup(m_easy);
    curl_slist_free_all(m_headers);
}

void CurlTransfer::SetFormBody(const std::string& body) {
    curl_easy_setopt(m_easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
    curl_easy_setopt(m_easy, CURLOPT_COPYPOSTFIELDS, body.c_str());
    // No "Expect: 100-continue" round trip before a larger form.
    m_headers = curl_slist_append(m_headers, "Expect:");
    curl_easy_setopt(m_easy, CURLOPT_HTTPHEADER, m_headers);
}

std::size_t CurlTransfer::OnBody(char* data, std::size_t size, std::size_t count, void* self) {
    return static_cast<CurlTransfer*>(self)->Body(data, size * count);
}

std::size_t CurlTransfer::Body(const char* data, std::size_t size) {
    // Only a 200 answer is the file; any other body (a 204's nothing, a redirect's HTML page) is
    // kept as an excerpt for the error text and never reaches the file.
    if (m_file && ResponseCode(m_easy) == 200) {
        if (auto written = m_file->Write(data, size); !written) {
            m_localError = written.error();
            m_saveFailed = true;
            return 0;  // aborts the transfer
        }
        m_fileBytes += size;
        return size;
    }
    const auto limit = m_file ? kMaxErrorBodyBytes : m_maxBodyBytes;
    if (m_body.size() + size > limit) {
        if (m_file) return size;  // the excerpt is enough; the error status decides the outcome
        m_localError = "answer larger than " + std::to_string(limit) + " bytes";
        return 0;
    }
    m_body.append(data, size);
    return size;
}

std::size_t CurlTransfer::OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
    auto* transfer = static_cast<CurlTransfer*>(self);
    const std::string_view line(data, size * count);
    // Each answer (a redirect, then its target) starts with its status line; the last one counts.
    if (line.starts_with("HTTP/")) transfer->m_statusLine = std::string(Trim(line));
    return size * count;
}

int CurlTransfer::OnProgress(void* self, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t, curl_off_t ulNow) {
    auto* transfer = static_cast<CurlTransfer*>(self);
    transfer->m_transfer->SetProgress({std::uint64_t(dlNow), std::uint64_t(dlTotal)});
    return transfer->Stalled(dlNow, ulNow) ? 1 : 0;  // non-zero aborts the transfer
}

int CurlTransfer::OnConnected(void* self, char*, char*, int, int) {
    auto* transfer = static_cast<CurlTransfer*>(self);
    transfer->m_connected = true;
    transfer->m_lastActivity = std::chrono::steady_clock::now();
    return CURL_PREREQFUNC_OK;
}

// libcurl's own low-speed check averages over a window of about five seconds, so it fires that
// much later than "no byte for N seconds"; counting from the last byte in either direction is
// exact. libcurl calls the progress function at least once a second while pumped.
bool CurlTransfer::Stalled(curl_off_t dlNow, curl_off_t ulNow) {
    if (!m_connected) return false;
    const auto now = std::chrono::steady_clock::now();
    if (dlNow != m_lastDown || ulNow != m_lastUp) {
        m_lastDown = dlNow;
        m_lastUp = ulNow;
        m_lastActivity = now;
        return false;
    }
    if (now - m_lastActivity < m_stallTimeout) return false;
    m_localError = "Operation timed out: no data for " + std::to_string(m_stallTimeout.count()) + " ms";
    return true;
}

long CurlTransfer::NewConnections() const {
    long connects = 0;
    curl_easy_getinfo(m_easy, CURLINFO_NUM_CONNECTS, &connects);
    return connects;
}

void CurlTransfer::Complete(CURLcode result) {
    auto outcome = Outcome(result);
    // The partial file goes before anyone can see the transfer as done.
    if (outcome.error) m_file.reset();
    m_transfer->Finish(std::move(outcome));
}

HttpOutcome CurlTransfer::Outcome(CURLcode result) {
    HttpOutcome outcome;
    outcome.status = ResponseCode(m_easy);
    outcome.text = std::move(m_body);
    outcome.bytes = m_file ? m_fileBytes : outcome.text.size();
    if (result != CURLE_OK) {
        outcome.error = true;
        outcome.saveFailed = m_saveFailed;
        if (!m_localError.empty()) outcome.errorText = m_localError;
        else if (m_errorBuffer[0]) outcome.errorText = m_errorBuffer;
        else outcome.errorText = curl_easy_strerror(result);
        return outcome;
    }
    if (outcome.status != 200) {
        outcome.error = true;
        outcome.errorText = m_statusLine.empty() ? "HTTP " + std::to_string(outcome.status) : m_statusLine;
        return outcome;
    }
    if (m_file) {
        if (auto committed = m_file->Commit(); !committed) {
            outcome.error = true;
            outcome.saveFailed = true;
            outcome.errorText = committed.error();
        }
    }
    return outcome;
}

} // namespace zeko
