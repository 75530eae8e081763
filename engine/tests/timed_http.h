#pragma once
// An HttpClient stand-in whose transfers finish a set time after they start, as on a fast network:
// Pump finishes the ones that are due, and WaitForActivity sleeps until the next one is (as curl
// sleeps on its sockets).
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/http.h"

namespace zeko::test {

class TimedHttp final : public HttpClient {
public:
    using SteadyClock = std::chrono::steady_clock;

    explicit TimedHttp(SteadyClock::duration each) : m_each(each) {}

    HttpTransferPtr Post(const std::string& url, const FormFields&) override { return Add(url); }
    HttpTransferPtr Get(const std::string& url) override { return Add(url); }
    HttpTransferPtr Download(const std::string& url, const std::string&) override { return Add(url); }
    void CancelAll() override {
        for (auto& p : m_pending) p.transfer->Cancel();
        m_pending.clear();
    }
    void Pump() override {
        ++pumps;
        const auto now = SteadyClock::now();
        std::erase_if(m_pending, [now](const Pending& p) {
            if (p.due > now) return false;
            p.transfer->Finish({});
            return true;
        });
    }
    void WaitForActivity(std::chrono::milliseconds limit) override {
        if (m_pending.empty()) return;
        auto until = SteadyClock::now() + limit;
        for (const auto& p : m_pending) until = std::min(until, p.due);
        std::this_thread::sleep_until(until);
    }
    int InFlight() const override { return int(m_pending.size()); }

    int pumps = 0;

private:
    struct Pending {
        HttpTransferPtr transfer;
        SteadyClock::time_point due;
    };
    HttpTransferPtr Add(const std::string& url) {
        auto transfer = std::make_shared<HttpTransfer>(url);
        m_pending.push_back({transfer, SteadyClock::now() + m_each});
        return transfer;
    }

    SteadyClock::duration m_each;
    std::vector<Pending> m_pending;
};

} // namespace zeko::test
