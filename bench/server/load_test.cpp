// A load test of zeko-server as clients on a real network would treat it: many well-behaved
// keep-alive clients (control requests and file fetches), while slow clients dribble their heads
// a byte at a time and hostile clients send ranges past the end and oversized heads. Reports
// the answers per second, latency percentiles and errors of the well-behaved clients.
//
// zeko_server_load --port P [--tls] [--seconds S] [--clients N] [--slow N] [--hostile N] [--token T]
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/ssl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Defaults that the command line can override. Port 0 stands for not given, and main ends with
// status 2 in that case.
struct Settings {
    int port = 0;
    bool tls = false;
    int seconds = 60;
    int clients = 1000;
    int slow = 200;
    int hostile = 50;
    std::string token = "Qm7TzLw40pHbVc1nRs8eYd";
};

// Set in main before the first thread starts and only read afterwards, so it needs no lock. Null
// makes each Connection plain TCP.
SSL_CTX* g_tls = nullptr;
// Raised once by main when the time is up. The client loops poll it, so a thread leaves after its
// current step and not in the middle of a blocking call.
std::atomic<bool> g_stop{false};

// One client connection, plain or TLS (no verification: the server is ours, on loopback).
class Connection {
public:
    // Connects, and with TLS also completes the handshake, before returning. Failure is not thrown
    // but shows in Ok(), which callers check.
    explicit Connection(int port) {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // Ten seconds for a single receive or send. Without a limit a silent server would block a
        // thread for good, and main would hang in its join.
        timeval timeout{10, 0};
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        ::setsockopt(m_fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
        // Sends small writes at once. With Nagle's algorithm the single bytes of Slow could be
        // held back and joined, and short requests could be delayed within the measured latency.
        const int yes = 1;
        ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_ok = ::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        if (m_ok && g_tls) {
            m_ssl = SSL_new(g_tls);
            SSL_set_fd(m_ssl, m_fd);
            m_ok = SSL_connect(m_ssl) == 1;
        }
    }
    // SSL_set_fd leaves the socket with its caller, so SSL_free does not close it; it is closed
    // here, after the TLS state that refers to it is gone.
    ~Connection() {
        if (m_ssl) SSL_free(m_ssl);
        ::close(m_fd);
    }
    bool Ok() const { return m_ok; }
    // Loops because one call may take only part of the bytes. After a failure the connection
    // counts as dead, and callers replace it instead of sending the rest.
    bool Send(const std::string& bytes) {
        size_t done = 0;
        while (done < bytes.size()) {
            // MSG_NOSIGNAL covers only the plain path. SSL_write has no such flag, which is why
            // main also ignores SIGPIPE.
            const ssize_t n = m_ssl ? SSL_write(m_ssl, bytes.data() + done, static_cast<int>(bytes.size() - done))
                                    : ::send(m_fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            // An assignment, not a comparison: it marks the connection dead and yields the false
            // that is returned. Receive does the same.
            if (n <= 0) return m_ok = false;
            done += static_cast<size_t>(n);
        }
        return true;
    }
    // The status of the next answer (its body read and dropped), 0 when none came.
    int Read() {
        size_t end;
        // The head may arrive in several pieces, or may already be buffered from the receive that
        // completed the answer before.
        while ((end = m_in.find("\r\n\r\n")) == std::string::npos) {
            if (!Receive()) return 0;
        }
        // Reads the number after the first space: "HTTP/1.1 206 Partial Content" gives 206, as
        // atoi stops at the next space.
        const int status = std::atoi(m_in.c_str() + m_in.find(' ') + 1);
        size_t length = 0;
        // Matches this exact spelling, whose length is the 16 skipped. The check against end
        // ignores a match inside the body. An answer without the header is taken to have no body.
        if (const size_t at = m_in.find("Content-Length: "); at != std::string::npos && at < end) length = std::strtoul(m_in.c_str() + at + 16, nullptr, 10);
        // The 4 is the blank line's "\r\n\r\n": with end at 120 and a body of 2048 bytes, the
        // answer takes 2172 bytes.
        const size_t total = end + 4 + length;
        while (m_in.size() < total) {
            if (!Receive()) return 0;
        }
        // Removes just this answer; bytes received beyond it belong to the next one on the same
        // connection.
        m_in.erase(0, total);
        return status;
    }

private:
    bool Receive() {
        char buffer[65536];
        const ssize_t n = m_ssl ? SSL_read(m_ssl, buffer, sizeof buffer) : ::recv(m_fd, buffer, sizeof buffer, 0);
        // 0 means the server closed the connection; a negative value is an error or the ten-second
        // timeout. Both end its use.
        if (n <= 0) return m_ok = false;
        m_in.append(buffer, static_cast<size_t>(n));
        return true;
    }

    int m_fd = -1;
    SSL* m_ssl = nullptr;
    bool m_ok = false;
    std::string m_in;
};

// The length is taken from the body, so the two cannot disagree: "goVelmorARKey02=26" is announced
// as 18 bytes.
std::string Post(const std::string& requestClass, const std::string& body) {
    return "POST /?module=users&class=" + requestClass + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Each line in headers must bring its own "\r\n", because the blank line that ends the head is
// added directly after them.
std::string Get(const std::string& path, const std::string& headers = {}) {
    return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers + "\r\n";
}

// Threads count in locals and merge here once, at their end, so the lock does not disturb the
// measured requests. Main reads it without the lock, after joining them.
struct Totals {
    std::mutex mutex;
    std::vector<float> latencies;  // microseconds
    long errors = 0;
    long reconnects = 0;
    std::map<int, long> hostileStatuses;
    long slowEnded = 0;
};

// Sends one random request at a time and waits for its answer. Only answers from 200 to 299 give a
// latency; other statuses, missing answers and failed connects count as errors. The seed fixes
// each client's order of requests.
void WellBehaved(const Settings& s, const std::vector<std::string>& requests, unsigned seed, Totals& totals) {
    std::vector<float> latencies;
    // Room for 2000 answers a second, so the list rarely grows during the run: 60 s make 120,000
    // floats, about 480 KB per client.
    latencies.reserve(s.seconds * 2000);
    long errors = 0, reconnects = 0;
    std::mt19937 random(seed);
    auto connection = std::make_unique<Connection>(s.port);
    if (!connection->Ok()) ++errors;
    while (!g_stop) {
        if (!connection->Ok()) {
            ++reconnects;
            connection = std::make_unique<Connection>(s.port);
            if (!connection->Ok()) {
                ++errors;
                // Keeps a client from spinning on a server that refuses connections.
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                continue;
            }
        }
        const std::string& request = requests[random() % requests.size()];
        const auto started = Clock::now();
        // A failed send and a missing answer both become status 0, so the check below counts
        // either as an error.
        const int status = connection->Send(request) ? connection->Read() : 0;
        const auto took = std::chrono::duration<float, std::micro>(Clock::now() - started).count();
        // A request that fails once the stop is raised is left out of the errors; an answer that
        // still arrives is counted as usual.
        if (g_stop && status == 0) break;
        if (status < 200 || status >= 300) ++errors;
        else latencies.push_back(took);
    }
    std::lock_guard lock(totals.mutex);
    totals.latencies.insert(totals.latencies.end(), latencies.begin(), latencies.end());
    totals.errors += errors;
    totals.reconnects += reconnects;
}

// A byte every second of a head that never ends; once the server gives up on it, again.
void Slow(const Settings& s, Totals& totals) {
    // The filler makes the head over 4000 bytes long, more than an hour at a byte a second, so it
    // is not complete within a run of ordinary length.
    const std::string head = Get("/" + s.token + "/376/122/targets/T1.jpg", "X-Slow: " + std::string(4000, 's') + "\r\n");
    long ended = 0;
    while (!g_stop) {
        Connection connection(s.port);
        // Ends when a send fails or the run stops. The second between bytes is slept in ten
        // slices, so a stop is noticed within about 0.1 s.
        for (size_t at = 0; at < head.size() && !g_stop && connection.Ok(); ++at) {
            if (!connection.Send(head.substr(at, 1))) break;
            for (int i = 0; i < 10 && !g_stop; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ++ended;
    }
    std::lock_guard lock(totals.mutex);
    totals.slowEnded += ended;
}

void Hostile(const Settings& s, unsigned seed, Totals& totals) {
    const std::string file = "/" + s.token + "/376/122/targets/T1.jpg";
    const std::string big = "/" + s.token + "/376/122/targets/T2.jpg";
    std::string manyLines;
    for (int i = 0; i < 300; ++i) manyLines += "X-" + std::to_string(i) + ": 1\r\n";
    // Ranges with far bounds, one start having more digits than 64 bits can hold; a header line of
    // 70 KiB; 300 header lines; a chunked body that also states a length; and a body announced as
    // 999,999,999 bytes of which three are sent.
    const std::vector<std::string> attacks = {
        Get(file, "Range: bytes=9000-99999\r\n"),
        Get(big, "Range: bytes=0-2000000000\r\n"),
        Get(big, "Range: bytes=99999999-\r\n"),
        Get(file, "Range: bytes=99999999999999999999999-\r\n"),
        Get(file, "X-Big: " + std::string(70 * 1024, 'h') + "\r\n"),
        Get(file, manyLines),
        "POST / HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\nContent-Length: 5\r\n\r\n0\r\n\r\n",
        "POST /?module=users&class=vantoARgoVelmorControl HTTP/1.1\r\nHost: x\r\nContent-Length: 999999999\r\n\r\nabc",
    };
    std::mt19937 random(seed);
    std::map<int, long> statuses;
    while (!g_stop) {
        Connection connection(s.port);
        if (!connection.Ok()) continue;
        for (int i = 0; i < 5 && !g_stop && connection.Ok(); ++i) {
            // The result of the send is not checked, because the server may refuse a request
            // before taking all of it, and Read can still fetch that answer. No answer is tallied
            // as status 0.
            connection.Send(attacks[random() % attacks.size()]);
            ++statuses[connection.Read()];
        }
    }
    std::lock_guard lock(totals.mutex);
    for (auto [status, count] : statuses) totals.hostileStatuses[status] += count;
}

} // namespace

int main(int argc, char** argv) {
    Settings s;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the following argument and moves i past it. A missing value gives an empty string,
        // which atoi turns into 0.
        const auto next = [&] { return i + 1 < argc ? std::string(argv[++i]) : std::string(); };
        if (arg == "--port") s.port = std::atoi(next().c_str());
        else if (arg == "--tls") s.tls = true;
        else if (arg == "--seconds") s.seconds = std::atoi(next().c_str());
        else if (arg == "--clients") s.clients = std::atoi(next().c_str());
        else if (arg == "--slow") s.slow = std::atoi(next().c_str());
        else if (arg == "--hostile") s.hostile = std::atoi(next().c_str());
        else if (arg == "--token") s.token = next();
        else {
            std::fprintf(stderr, "usage: zeko_server_load --port P [--tls] [--seconds S] [--clients N] [--slow N] [--hostile N] [--token T]\n");
            return 2;
        }
    }
    if (s.port <= 0) return 2;
    std::signal(SIGPIPE, SIG_IGN);  // a write to a connection the server closed is an error, not the end
    // Each client holds a socket: the defaults need 1000 + 200 + 50 = 1250 at once, more than the
    // common soft limit of 1024 files. The soft limit is raised as far as the hard one allows.
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
    if (s.tls) {
        g_tls = SSL_CTX_new(TLS_client_method());
        SSL_CTX_set_verify(g_tls, SSL_VERIFY_NONE, nullptr);
    }
    const std::string files1 = "/" + s.token + "/376/122/";
    // Each client picks evenly from these, so repeating an entry would raise its share. The last
    // asks for bytes 100 to 4195, 4096 in all, and a 206 counts as success.
    const std::vector<std::string> requests = {
        Post("vantoARgoVelmorFirstInitMultiRoomsCOUNT", "goVelmorARKey02=26"),
        Post("vantoARgoVelmorControl", "goVelmorARKey01=376&goVelmorARKey02=122"),
        Post("vantoARgoVelmorContentControlAllStreaming20Route", "goVelmorARKey02=122"),
        Post("vantoARgoVelmorFilesUPDATEStreaming20", "TimeStampNEWUPDATE=0&roomID=122"),
        Post("vantoARMultiRoomsSearch01", "ARGrupeID=26&goVelmorARKeyFlagSearch=SearchText&goSearchText=exponat%2042"),
        Get(files1 + "targets/T1.jpg"),
        Get(files1 + "targets/T3.jpg"),
        Get(files1 + "targets/T2.jpg"),
        Get(files1 + "targets/T1.jpg", "Range: bytes=100-4195\r\n"),
    };
    Totals totals;
    std::vector<std::thread> threads;
    // Slow and hostile clients get half a second's start, so the well-behaved ones meet a server
    // already under load. The threads hold references to s, requests and totals, which live in
    // main until after the join.
    for (int i = 0; i < s.slow; ++i) threads.emplace_back(Slow, std::cref(s), std::ref(totals));
    for (int i = 0; i < s.hostile; ++i) threads.emplace_back(Hostile, std::cref(s), 1000u + i, std::ref(totals));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const auto started = Clock::now();
    for (int i = 0; i < s.clients; ++i) threads.emplace_back(WellBehaved, std::cref(s), std::cref(requests), static_cast<unsigned>(i), std::ref(totals));
    std::this_thread::sleep_for(std::chrono::seconds(s.seconds));
    g_stop = true;
    // Taken before the join, so waiting for threads to finish does not lower the answers per
    // second.
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    for (auto& t : threads) t.join();

    auto& l = totals.latencies;
    std::sort(l.begin(), l.end());
    // Picks from the sorted list by position and turns microseconds into milliseconds: of 1000
    // values, p99 is the one at index 990. The clamp keeps a q near 1 inside the list, and an
    // empty list gives 0.
    const auto at = [&](double q) { return l.empty() ? 0.0 : l[std::min(l.size() - 1, static_cast<size_t>(q * l.size()))] / 1000.0; };
    std::printf("%s: %d clients, %d slow, %d hostile, %.0f s: %.0f answers/s, latency p50 %.2f ms, p99 %.2f ms, p99.9 %.2f ms, max %.2f ms, "
                "%ld errors, %ld reconnects\n",
                s.tls ? "https" : "http", s.clients, s.slow, s.hostile, seconds, l.size() / seconds, at(0.5), at(0.99), at(0.999),
                l.empty() ? 0.0 : l.back() / 1000.0, totals.errors, totals.reconnects);
    std::printf("  hostile answers:");
    for (auto [status, count] : totals.hostileStatuses) std::printf(" %d x%ld", status, count);
    std::printf("; slow clients' connections ended by the server: %ld\n", totals.slowEnded);
    // Only the well-behaved clients' errors decide the exit status; hostile answers and slow
    // connections are just printed.
    return totals.errors == 0 ? 0 : 1;
}
