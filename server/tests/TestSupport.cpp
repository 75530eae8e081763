/*
 * Runs a content server inside the test process and gives tests the means to feed it and talk to
 * it. A test writes content below a temporary folder, starts the server, and then sends requests
 * through libcurl or, where exact bytes and connection state matter, through a raw socket. Start
 * has to come before Rescan, Base, Control and File, since they go through m_server. The server's
 * clock reads the shared atomic m_now, so a test moves the server's time by storing a new value
 * there.
 */
#include "TestSupport.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>

namespace zeko::server::test {

namespace {

size_t Collect(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

} // namespace

HttpClient::HttpClient() : m_curl(curl_easy_init()) {}
HttpClient::~HttpClient() { curl_easy_cleanup(static_cast<CURL*>(m_curl)); }

// Nothing is thrown when a step fails: m_connected stays false and the test reads it through
// Connected(). A maxTlsVersion of 0 leaves OpenSSL's own version and cipher policy in place.
RawConnection::RawConnection(int port, bool tls, int maxTlsVersion) {
    m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
    timeval timeout{5, 0};
    ::setsockopt(m_socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(m_socket, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    m_connected = ::connect(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (!tls || !m_connected) return;
    SSL_CTX* context = SSL_CTX_new(TLS_client_method());
    m_tlsContext = context;
    if (maxTlsVersion) {
        // An old client: the test lowers its own policy so that only the server's can refuse it.
        SSL_CTX_set_security_level(context, 0);
        SSL_CTX_set_cipher_list(context, "DEFAULT:@SECLEVEL=0");
        SSL_CTX_set_min_proto_version(context, 0);
        SSL_CTX_set_max_proto_version(context, maxTlsVersion);
    }
    SSL* ssl = SSL_new(context);
    m_tls = ssl;
    SSL_set_fd(ssl, m_socket);
    // From here on m_connected stands for a finished handshake, so a server that refuses the
    // protocol version shows as not connected even though TCP connected.
    m_connected = SSL_connect(ssl) == 1;
}

RawConnection::~RawConnection() {
    if (m_tls) SSL_free(static_cast<SSL*>(m_tls));
    if (m_tlsContext) SSL_CTX_free(static_cast<SSL_CTX*>(m_tlsContext));
    ::close(m_socket);
}

// A write may take part of the bytes, so the loop goes on from the offset reached: if 60000 of
// 100000 are taken, the next call gets the last 40000. An empty string sends nothing and gives
// true.
bool RawConnection::Send(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        // On the plain path MSG_NOSIGNAL turns a write to a closed peer into an error return;
        // without it SIGPIPE would end the whole test process.
        const ssize_t n = m_tls ? SSL_write(static_cast<SSL*>(m_tls), bytes.data() + done, static_cast<int>(bytes.size() - done))
                                : ::send(m_socket, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Takes one answer off the front of m_pending and leaves whatever follows it, so pipelined answers
// can be read by successive calls. Pass head for the answer to a HEAD request, whose
// Content-Length announces a body that is not sent.
Answer RawConnection::Read(bool head) {
    Answer answer;
    size_t end;
    while ((end = m_pending.find("\r\n\r\n")) == std::string::npos) {
        if (!Receive()) return answer;
    }
    answer.head = m_pending.substr(0, end + 4);
    m_pending.erase(0, end + 4);
    // For "HTTP/1.1 200 OK" the first space is at 8, so parsing starts at 9 and atoi stops after
    // 200.
    answer.status = std::atoi(answer.head.c_str() + answer.head.find(' ') + 1);
    if (head) return answer;
    size_t length = 0;
    if (const size_t at = answer.head.find("Content-Length: "); at != std::string::npos) {
        // 16 is the length of "Content-Length: ". The header is matched in exactly this spelling;
        // without it the length stays 0 and the body empty.
        length = std::strtoul(answer.head.c_str() + at + 16, nullptr, 10);
    }
    while (m_pending.size() < length) {
        // A body cut short gives a blank answer, so a test sees status 0 rather than a 200 with
        // part of the content.
        if (!Receive()) return Answer{};
    }
    answer.body = m_pending.substr(0, length);
    m_pending.erase(0, length);
    return answer;
}

// Bytes left over from an earlier read give false before the socket is touched, and bytes that
// arrive now give false and stay in m_pending for Read.
bool RawConnection::ClosedByServer() { return m_pending.empty() && !Receive() && m_pending.empty(); }

bool RawConnection::Receive() {
    char buffer[65536];
    const ssize_t n = m_tls ? SSL_read(static_cast<SSL*>(m_tls), buffer, sizeof buffer) : ::recv(m_socket, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    m_pending.append(buffer, static_cast<size_t>(n));
    return true;
}

// Neighbouring bytes lie 7 letters apart, and i / 251 shifts the sequence by one letter per
// 251-byte block: offsets 0, 1 and 2 give A, H and O, and offset 251 gives Q where the plain
// sequence would have P.
std::string Pattern(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('A' + (i * 7 + i / 251) % 26);
    return bytes;
}

// Success is judged by the exit status alone, as the tool's output is discarded. -nodes leaves the
// key without a passphrase, and the IP entry lets a client verify a URL that uses 127.0.0.1.
bool MakeTestCertificate(const std::filesystem::path& dir) {
    const std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=zeko-test"
                                " -addext subjectAltName=IP:127.0.0.1,DNS:localhost"
                                " -keyout '" + (dir / "key.pem").string() + "' -out '" + (dir / "cert.pem").string() + "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

std::string FormBody(const FormFields& fields) {
    std::string body;
    for (const auto& [name, value] : fields) {
        // Names and values are escaped before joining, so separators inside them survive: a field
        // a with value x&y becomes a=x%26y. The escaped strings come from libcurl and go back
        // through curl_free.
        char* n = curl_easy_escape(nullptr, name.c_str(), static_cast<int>(name.size()));
        char* v = curl_easy_escape(nullptr, value.c_str(), static_cast<int>(value.size()));
        if (!body.empty()) body += "&";
        body += std::string(n) + "=" + v;
        curl_free(n);
        curl_free(v);
    }
    return body;
}

// Expects the caller to have reset the handle, which is why the options here are set anew for
// every request. A failed transfer is reported in curlCode, not thrown, and status stays 0 if no
// response came.
HttpReply HttpClient::Perform() {
    CURL* curl = static_cast<CURL*>(m_curl);
    HttpReply reply;
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    if (!m_caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, m_caFile.c_str());
    const auto started = std::chrono::steady_clock::now();
    reply.curlCode = curl_easy_perform(curl);
    reply.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
    return reply;
}

HttpReply HttpClient::PostForm(const std::string& url, const FormFields& fields) { return PostRaw(url, FormBody(fields)); }

HttpReply HttpClient::PostRaw(const std::string& url, const std::string& body, const std::string& contentType) {
    CURL* curl = static_cast<CURL*>(m_curl);
    // Clears the previous request's options but keeps the handle's open connections, which is what
    // lets requests share one.
    curl_easy_reset(curl);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // The size has to be set before COPYPOSTFIELDS, which otherwise measures the body with strlen
    // and would cut it at a zero byte.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    curl_easy_setopt(curl, CURLOPT_COPYPOSTFIELDS, body.c_str());
    struct curl_slist* headers = curl_slist_append(nullptr, ("Content-Type: " + contentType).c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    HttpReply reply = Perform();
    // The handle does not copy the list, so it is detached before the list is freed.
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
    curl_slist_free_all(headers);
    return reply;
}

HttpReply HttpClient::Get(const std::string& url, bool pathAsIs, const std::string& range) {
    CURL* curl = static_cast<CURL*>(m_curl);
    curl_easy_reset(curl);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    if (pathAsIs) curl_easy_setopt(curl, CURLOPT_PATH_AS_IS, 1L);
    if (!range.empty()) curl_easy_setopt(curl, CURLOPT_RANGE, range.c_str());
    return Perform();
}

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zeko-server-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    m_path = pattern;
}

TempFolder::~TempFolder() {
    std::error_code error;
    std::filesystem::remove_all(m_path, error);
}

void Server::Write(const std::string& relative, const std::string& bytes) {
    const auto path = Content() / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

void Server::Remove(const std::string& relative) { std::filesystem::remove_all(Content() / relative); }

void Server::WriteStandardContent() {
    const std::string g26 = "groups/26/";
    const std::string r122 = g26 + "rooms/122/";
    Write(g26 + "group.yaml",
          "rooms:\n"
          "  - id: \"122\"\n"
          "    account: \"376\"\n"
          "    title: Stadtmuseum\n"
          "    description: Geschichte der Stadt\n");
    Write(g26 + "design.yaml", "GDFormaColor: 164C73\n");
    Write(r122 + "design.yaml",
          "HomeFormaColor: 164C73\n"
          "Themen: 1\n"
          "Routhe: 1\n"
          "NavigationHome: 1\n"
          "NavigationHomeIconActiv: home.png\n"
          "HamburgerMenu: 1\n");
    Write(r122 + "routes-and-pins.txt", "{\"pins\":[]}");
    Write(r122 + "room.yaml",
          "targets:\n"
          "  - id: T1\n"
          "    title: Römischer Helm\n"
          "    description: Ein Helm aus dem 2. Jahrhundert\n"
          "    published: 2024-03-07 14:05\n"
          "    home: yes\n"
          "    person: yes\n"
          "    secret: { word: geheim, title: Geschützt }\n"
          "    links: [ \"https://example.org/helm\" ]\n"
          "    audios: [ { file: guide.mp3 } ]\n"
          "    pictures: [ { file: p1.jpg }, { file: p2.jpg, storage: server } ]\n"
          "  - id: T2\n"
          "    features: [video, text]\n"
          "    opens: text\n"
          "    title: Mosaik\n"
          "    published: 2024-04-01 09:30\n"
          "    pdfList: yes\n"
          "    pdfs: [ { file: targets/T2/PreviewImage/katalog.pdf, title: Katalog } ]\n"
          "    videos:\n"
          "      - { file: intro.webm, display: greenscreen }\n"
          "      - { address: \"https://example.org/v.mp4\", storage: web }\n"
          "routes:\n"
          "  - id: R1\n"
          "    title: Rundgang\n"
          "    picture: r1.jpg\n"
          "    targets: [T2, T1]\n"
          "categories:\n"
          "  - id: C1\n"
          "    title: Antike\n"
          "    targets: [T2]\n");
    const std::string f = r122 + "files/";
    Write(f + "targets/T1.jpg", "marker T1");
    Write(f + "targets/T2.jpg", "marker T2");
    Write(f + "targets/T1/audio/guide.mp3", std::string(100000, 'a'));
    Write(f + "targets/T1/audio/guide.txt", "Hören & Sehen");
    Write(f + "targets/T1/audio/TITLEguide.txt", "Audioführung");
    Write(f + "targets/T1/audio/AudioSumDescription.dat", "Zusammenfassung");
    Write(f + "targets/T1/pictures/p1.jpg", "picture 1");
    Write(f + "targets/T1/pictures/p2.jpg", "picture 2");
    Write(f + "targets/T2/video/intro.webm", "video bytes");
    // The literal is split after the byte-order mark because the E of "Ein" is a hex digit and
    // would be read as part of the last escape.
    Write(f + "targets/T2/PreviewImage/text.dat", "\xEF\xBB\xBF" "Ein Mosaik aus Köln");
    Write(f + "targets/T2/PreviewImage/katalog.pdf", "%PDF-1.4");
    Write(f + "thumbs/T1.jpg", "thumb T1");
    Write(f + "route/r1.jpg", "route picture");
    Write(f + "route/R1.dat", "Der große Rundgang");
    Write(f + "DesignApp/home.png", "png home");
    Write(f + "DesignApp/ImpressumTextarea.dat", "Impressum");

    const std::string g27 = "groups/27/";
    Write(g27 + "group.yaml",
          "categories:\n"
          "  - { id: museen, label: Museen }\n"
          "  - { id: parks, label: Parks }\n"
          "rooms:\n"
          "  - { id: \"200\", account: \"400\", title: Schatzkammer, description: Gold und Silber, picture: Rooms/200.jpg,"
          " category: museen, published: 2024-05-01 09:00 }\n"
          "  - { id: \"201\", account: \"400\", title: Stadtpark, description: Grün, category: parks }\n"
          "topnews:\n"
          "  - { target: T5, room: \"200\", picture: News/t5.jpg, text: Neu im Museum }\n");
    Write(g27 + "design.yaml", "GDFormaColor: 336699\nGDFormaPicture: logo.png\n");
    Write(g27 + "files/DeviceImages/logo.png", "logo");
    Write(g27 + "files/DeviceImages/ImpressumTextarea.dat", "Impressum & Datenschutz");
    Write(g27 + "files/Rooms/200.jpg", "room 200");
    Write(g27 + "files/News/t5.jpg", "news");
    Write(g27 + "rooms/200/room.yaml",
          "targets:\n"
          "  - { id: T5, title: Goldener Schatz, description: Eine Krone, published: 2024-05-02 10:00 }\n");
    Write(g27 + "rooms/200/files/targets/T5.jpg", "marker T5");
    Write(g27 + "rooms/201/room.yaml",
          "targets:\n"
          "  - { id: T6, title: Der Park, description: Alte Bäume, published: 2024-06-10 12:00, place: Am Teich }\n");
    Write(g27 + "rooms/201/files/targets/T6.jpg", "marker T6");
    Write(g27 + "rooms/201/files/thumbs/T6.jpg", "thumb T6");
}

ServerOptions Server::Options() {
    ServerOptions options;
    options.contentDir = Content();
    options.indexPath = ":memory:";
    options.logRequests = false;
    options.threads = 16;
    // m_now and m_folder are declared before m_server and so are destroyed after it, which keeps
    // this captured pointer and the content folder valid while the server exists.
    options.clock = [this] { return m_now.load(); };
    return options;
}

// A failed assertion returns from this helper only, not from the test that called it; after a
// Create error m_server is left as it was and the test goes on.
void Server::Start(ServerOptions options) {
    auto server = ContentServer::Create(std::move(options));
    ASSERT_TRUE(server.ok()) << server.error();
    m_server = std::move(*server);
    auto started = m_server->Start();
    ASSERT_TRUE(started.ok()) << started.error();
}

void Server::Rescan() {
    auto report = m_server->Rescan();
    ASSERT_TRUE(report.ok()) << report.error();
}

std::string Server::Base() const { return m_server->BaseUrl(); }

HttpReply Server::Control(const std::string& queryClass, const FormFields& fields) {
    return m_http.PostForm(Base() + "/?module=users&class=" + queryClass, fields);
}

HttpReply Server::File(const std::string& pathBelowToken, bool pathAsIs) {
    return m_http.Get(Base() + "/" + std::string(kToken) + "/" + pathBelowToken, pathAsIs);
}

} // namespace zeko::server::test

#include "Dates.h"

namespace zeko::server::test {

// n separators give n + 1 parts, so "a{b{" becomes a, b and an empty part, and empty text gives
// one empty part. The separator must not be empty, or start would never advance.
std::vector<std::string> SplitParts(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        if (at == std::string::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
}

// For "1{x}2{y}" the split at '}' gives "1{x", "2{y" and an empty tail; the tail is dropped,
// leaving the records 1, x and 2, y.
std::vector<std::vector<std::string>> Records(const std::string& body) {
    std::vector<std::vector<std::string>> records;
    for (const auto& piece : SplitParts(body, "}")) {
        if (piece.empty()) continue;
        records.push_back(SplitParts(piece, "{"));
    }
    return records;
}

std::int64_t Utc(const std::string& text) { return *ParseContentDate(text); }

} // namespace zeko::server::test
