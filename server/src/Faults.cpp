/*
 * Holds faults armed per request class and turns them into an action for a request. The setters
 * map a class name to one short name and change its entry under the mutex; Decide looks up the
 * same short names and merges what it finds. While nothing is armed, Decide returns before it
 * takes the lock.
 */
#include "zeko/server/Faults.h"

#include "RequestTable.h"

namespace zeko::server {

namespace {

constexpr std::string_view kFileClasses[] = {"room-file", "design-picture", "group-file", "file"};

// The short name of a class as the setters accept it, or empty when it names nothing.
std::string Canonical(std::string_view requestClass) {
    if (const RequestKind* kind = FindRequestByShortName(requestClass)) return std::string(kind->shortName);
    if (const RequestKind* kind = FindRequestByClass(requestClass)) return std::string(kind->shortName);
    for (auto name : kFileClasses) {
        if (name == requestClass) return std::string(name);
    }
    return {};
}

} // namespace

bool FaultInjector::Set(std::string_view requestClass, const std::function<void(Entry&)>& change) {
    const std::string name = Canonical(requestClass);
    // An unknown name changes nothing and arms nothing; the caller learns of it from the false.
    if (name.empty()) return false;
    std::lock_guard lock(m_mutex);
    change(m_byClass[name]);
    m_armed = true;
    return true;
}

bool FaultInjector::SetStatus(std::string_view requestClass, int status) {
    return Set(requestClass, [&](Entry& e) {
        e.status = status;
        e.cut = false;
    });
}

bool FaultInjector::SetCut(std::string_view requestClass) {
    return Set(requestClass, [](Entry& e) {
        e.cut = true;
        e.status.reset();
    });
}

bool FaultInjector::SetDelay(std::string_view requestClass, std::chrono::milliseconds delay) {
    return Set(requestClass, [&](Entry& e) { e.delay = delay; });
}

// Each call starts the count anew. An n of 0 or less turns the counted fault off but leaves the
// faults set per class armed.
void FaultInjector::FailNthFile(int n, int status) {
    std::lock_guard lock(m_mutex);
    m_nthFile = n;
    m_nthFileStatus = status;
    m_filesSeen = 0;
    m_armed = m_armed || n > 0;
}

void FaultInjector::Clear() {
    std::lock_guard lock(m_mutex);
    m_byClass.clear();
    m_nthFile = 0;
    m_filesSeen = 0;
    m_armed = false;
}

FaultAction FaultInjector::Decide(std::string_view shortName, bool isFile) {
    if (!m_armed) return {};
    std::lock_guard lock(m_mutex);
    FaultAction action;
    const auto apply = [&](std::string_view name) {
        auto it = m_byClass.find(name);
        if (it == m_byClass.end()) return;
        const Entry& e = it->second;
        // The longest delay wins, even when an earlier entry has already chosen the kind: 100 ms
        // for room-file and 300 ms for file give 300 ms.
        action.delay = std::max(action.delay, e.delay);
        if (action.kind != FaultAction::Kind::None) return;
        if (e.cut) action.kind = FaultAction::Kind::Cut;
        else if (e.status) {
            action.kind = FaultAction::Kind::Status;
            action.status = *e.status;
        }
    };
    apply(shortName);
    if (isFile) {
        apply("file");
        if (m_nthFile > 0 && ++m_filesSeen == m_nthFile) {
            // Fires once: with n = 3 two files pass, the third gets the fault, and the zero stops
            // the count. It replaces a kind taken from the class entries but keeps their delay.
            m_nthFile = 0;
            if (m_nthFileStatus == 0) {
                action.kind = FaultAction::Kind::Cut;
            } else {
                action.kind = FaultAction::Kind::Status;
                action.status = m_nthFileStatus;
            }
        }
    }
    return action;
}

} // namespace zeko::server
