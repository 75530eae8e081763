#pragma once
// HTTP requests and downloads as the tasks see them.
//
//   Task<> LoadList(HttpClient& http, std::string address, std::string room) {
//       const FormFields form = {{"goVelmorARKey02", room}};  // g++ 12 rejects a braced list
//       auto list = co_await http.Post(address, form);         // inside a co_await expression
//       if (list->error()) { LogError(list->errorText()); co_return; }
//       Use(list->text());
//   }
//
// Every operation returns at once with a shared transfer that the client fills in while it runs.
// `co_await` on it resumes the task once the transfer is done: in a later frame, or in one of the
// extra resume passes a frame runs for finished transfers (see TaskScheduler). "file://"
// addresses are read as raw local paths (nothing is percent-decoded).
#include <chrono>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/task.h"

namespace zeko {

// HTML form fields, sent form-URL-encoded in this order.
using FormFields = std::vector<std::pair<std::string, std::string>>;

struct HttpProgress {
    std::uint64_t received = 0;  // body bytes so far
    std::uint64_t total = 0;     // expected body bytes; 0 while unknown
};

// How a transfer ended, as the client reports it once.
struct HttpOutcome {
    bool error = false;
    long status = 0;
    std::string errorText;
    std::string text;
    std::uint64_t bytes = 0;
    // A download whose answer came whole but could not be stored (a full disk, a folder in the
    // file's place): a local failure, not one of the transfer.
    bool saveFailed = false;
};

// One request or download, shared between the client that runs it and the tasks that read it.
class HttpTransfer {
public:
    explicit HttpTransfer(std::string url) : m_url(std::move(url)) {}
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    const std::string& url() const { return m_url; }
    // Finished, with or without an error. A cancelled transfer never becomes done.
    bool done() const { return m_done; }
    bool cancelled() const { return m_cancelled; }
    // No connection, a broken or stalled one, an answer other than 200 (the protocol follows no
    // redirect and knows no other success), or a local failure (a download that could not be
    // written, see saveFailed).
    bool error() const { return m_outcome.error; }
    bool saveFailed() const { return m_outcome.saveFailed; }
    // The HTTP status of the last answer; 0 without one. Local "file://" reads give 200, or 404
    // for a missing file.
    long status() const { return m_outcome.status; }
    // For a status other than 200 the status line ("HTTP/1.1 404 Not Found"), for a missing local file
    // "404 Not Found", otherwise the transport's message.
    const std::string& errorText() const { return m_outcome.errorText; }
    // The body of a GET or POST, and of an error answer; empty for a successful download.
    const std::string& text() const { return m_outcome.text; }
    // Body bytes received (for a download: written to the file).
    std::uint64_t bytes() const { return m_outcome.bytes; }
    HttpProgress progress() const { return m_progress; }

    // Stops the transfer; a download leaves no file behind. Tasks waiting on it are not resumed:
    // whoever cancels a chain also stops its tasks.
    void Cancel() {
        if (m_done || m_cancelled) return;
        m_cancelled = true;
        if (auto handler = std::exchange(m_onCancel, nullptr)) handler();
    }

    // Called by the HttpClient that runs the transfer.
    void SetCancelHandler(std::function<void()> handler) { m_onCancel = std::move(handler); }
    void SetProgress(HttpProgress progress) { m_progress = progress; }
    void Finish(HttpOutcome outcome) {
        m_outcome = std::move(outcome);
        m_done = true;
        m_onCancel = nullptr;
    }

private:
    std::string m_url;
    HttpOutcome m_outcome;
    HttpProgress m_progress;
    std::function<void()> m_onCancel;
    bool m_done = false;
    bool m_cancelled = false;
};

using HttpTransferPtr = std::shared_ptr<HttpTransfer>;

// `co_await transfer` waits until it is done and gives the transfer back, so
// `auto t = co_await http.Get(url);` reads as one step.
struct HttpTransferAwaiter {
    HttpTransferPtr transfer;
    WaitCondition wait;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<> h) { return wait.await_suspend(h); }
    HttpTransferPtr await_resume() const { return transfer; }
};

inline HttpTransferAwaiter operator co_await(HttpTransferPtr transfer) {
    WaitCondition wait;
    wait.ready = [t = transfer] { return t->done(); };
    wait.transfer = true;
    return {std::move(transfer), std::move(wait)};
}

// The engine's HTTP client; platform/http implements it with libcurl.
class HttpClient {
public:
    virtual ~HttpClient() = default;

    // HTML-form POST: the fields form-URL-encoded in the given order.
    virtual HttpTransferPtr Post(const std::string& url, const FormFields& fields) = 0;
    virtual HttpTransferPtr Get(const std::string& url) = 0;
    // Streams the body into a temporary file beside finalPath (its name never ends in ".jpg") and
    // renames it into place when complete; creates missing folders. On any failure the temporary
    // file is removed and finalPath is left as it was. Memory stays bounded whatever the size.
    virtual HttpTransferPtr Download(const std::string& url, const std::string& finalPath) = 0;

    // Cancels every transfer in flight (a retry must never run two chains at once).
    virtual void CancelAll() = 0;
    // Advances the transfers without blocking and finishes the completed ones. Called once per
    // frame before the tasks resume, and from the scheduler's transfer pump.
    virtual void Pump() = 0;
    // Blocks until a transfer has something to do or `limit` has passed; returns at once when
    // nothing is in flight. Lets extra resume passes wait instead of spinning.
    virtual void WaitForActivity(std::chrono::milliseconds limit) = 0;
    // Transfers started and neither done nor cancelled (the driver's idle rule).
    virtual int InFlight() const = 0;
};

} // namespace zeko
