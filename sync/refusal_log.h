#pragma once
// Refused names of one list, logged as errors: the first ones each on a line, the rest counted in
// one line at the end, so that a hostile answer of millions of refused pieces cannot flood the log.
#include <string>

#include "engine/log.h"

namespace zeko {

class RefusalLog {
public:
    explicit RefusalLog(std::string list) : m_list(std::move(list)) {}
    RefusalLog(const RefusalLog&) = delete;
    RefusalLog& operator=(const RefusalLog&) = delete;
    ~RefusalLog() {
        if (m_count > kLines)
            LogError(m_list + ": " + std::to_string(m_count - kLines) + " more refused names not shown");
    }

    void Refused(const std::string& why) {
        if (++m_count <= kLines) LogError(m_list + ": " + why);
    }

private:
    static constexpr int kLines = 50;
    std::string m_list;
    int m_count = 0;
};

} // namespace zeko
