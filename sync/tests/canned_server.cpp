/*
 * Serves canned answers from an httplib server on a loopback port, running in its own thread. A
 * POST is matched by its "class" parameter and a GET by its path, and both give 404 when the map
 * holds no entry. One mutex guards the maps and the request list, because the handlers run on the
 * server's threads while a test fills or reads them.
 */
#include "canned_server.h"

namespace zeko::synctest {

CannedServer::CannedServer() {
    m_server.set_tcp_nodelay(true);
    m_server.set_keep_alive_max_count(1000);
    m_server.Post("/", [this](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(m_mutex);
        const auto it = m_answers.find(req.get_param_value("class"));
        if (it == m_answers.end()) {
            res.status = 404;
            return;
        }
        res.set_content(it->second, "text/plain; charset=utf-8");
    });
    m_server.Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(m_mutex);
        // Recorded before the lookup, so a path that ends in 404 is listed too.
        m_requested.push_back(req.path);
        const auto it = m_files.find(req.path);
        if (it == m_files.end()) {
            res.status = 404;
            res.set_content("no such file", "text/plain");
            return;
        }
        res.set_content(it->second, "application/octet-stream");
    });
    m_port = m_server.bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    while (!m_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

CannedServer::~CannedServer() {
    // Ends listen_after_bind(); without it the join would never return.
    m_server.stop();
    m_thread.join();
}

void CannedServer::Answer(const std::string& queryClass, std::string body) {
    std::lock_guard lock(m_mutex);
    m_answers[queryClass] = std::move(body);
}

void CannedServer::File(const std::string& path, std::string bytes) {
    std::lock_guard lock(m_mutex);
    m_files[path] = std::move(bytes);
}

std::vector<std::string> CannedServer::requestedFiles() {
    std::lock_guard lock(m_mutex);
    return m_requested;
}

} // namespace zeko::synctest
