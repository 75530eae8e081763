#pragma once
// A loopback server with canned answers, for what the reference server never sends: names that
// try to leave their folder. It answers the control requests by query class and serves files
// from a map, and records every file path it was asked for.
#include <httplib.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zeko::synctest {

class CannedServer {
public:
    CannedServer();
    ~CannedServer();

    // The answer to POST /?module=users&class=<queryClass>; classes without one get 404.
    void Answer(const std::string& queryClass, std::string body);
    // A file at its decoded path ("/<token>/376/122/targets/T1.jpg").
    void File(const std::string& path, std::string bytes);
    int port() const { return m_port; }
    std::vector<std::string> requestedFiles();

private:
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    std::mutex m_mutex;
    std::map<std::string, std::string> m_answers;
    std::map<std::string, std::string> m_files;
    std::vector<std::string> m_requested;
};

} // namespace zeko::synctest
