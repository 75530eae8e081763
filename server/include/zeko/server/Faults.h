#pragma once
// Fault injection for tests: make a request class answer with an HTTP status, cut the connection
// half-way through the answer, delay the answer, or fail the Nth file download.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace zeko::server {

// What the server does to one request instead of (or before) answering it normally.
struct FaultAction {
    enum class Kind { None, Status, Cut };
    Kind kind = Kind::None;
    int status = 0;
    std::chrono::milliseconds delay{0};
};

class FaultInjector {
public:
    // Classes are the short request names ("first-init", "changed-files", ...), the query class
    // names, the file classes "room-file", "design-picture", "group-file", or "file" for any file.
    // Unknown class names are refused, so a typo in a test fails loudly.
    bool SetStatus(std::string_view requestClass, int status);
    bool SetCut(std::string_view requestClass);
    bool SetDelay(std::string_view requestClass, std::chrono::milliseconds delay);
    // The nth file download from now (1-based) fails once: with the status, or with a cut when status is 0.
    void FailNthFile(int n, int status = 500);
    void Clear();

    // The server asks this for every request; isFile counts the request towards FailNthFile.
    FaultAction Decide(std::string_view shortName, bool isFile);

private:
    struct Entry {
        std::optional<int> status;
        bool cut = false;
        std::chrono::milliseconds delay{0};
    };
    bool Set(std::string_view requestClass, const std::function<void(Entry&)>& change);

    std::mutex m_mutex;
    // Set while anything is set: requests then go by the lock; otherwise they pass without it.
    std::atomic<bool> m_armed{false};
    std::map<std::string, Entry, std::less<>> m_byClass;
    int m_nthFile = 0;
    int m_nthFileStatus = 500;
    int m_filesSeen = 0;
};

} // namespace zeko::server
