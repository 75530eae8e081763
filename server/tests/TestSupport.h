#pragma once
// The server test fixture: a content folder made by the test itself in a temporary folder, the
// server started in-process on a free loopback port, and an HTTP client (libcurl) to talk to it.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "zeko/server/ContentServer.h"

namespace zeko::server::test {

struct HttpReply {
    long status = 0;
    std::string body;
    int curlCode = 0;  // CURLcode; 0 when the transfer completed
    double seconds = 0;
};

using FormFields = std::vector<std::pair<std::string, std::string>>;

// One libcurl easy handle, reused so requests share a keep-alive connection like the app's.
class HttpClient {
public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    void SetCaFile(const std::string& path) { m_caFile = path; }
    HttpReply PostForm(const std::string& url, const FormFields& fields);
    HttpReply PostRaw(const std::string& url, const std::string& body, const std::string& contentType = "application/x-www-form-urlencoded");
    // pathAsIs keeps "." and ".." segments as written instead of letting curl squash them.
    HttpReply Get(const std::string& url, bool pathAsIs = false, const std::string& range = {});

private:
    HttpReply Perform();
    void* m_curl;
    std::string m_caFile;
};

std::string FormBody(const FormFields& fields);

struct Answer {
    int status = 0;
    std::string head;
    std::string body;
};

// One client connection over a raw loopback socket (TLS without verification when asked), that
// sends bytes as given and reads answers framed by their Content-Length.
class RawConnection {
public:
    explicit RawConnection(int port, bool tls = false, int maxTlsVersion = 0);
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool Connected() const { return m_connected; }
    // False once the server has closed the connection or refuses bytes.
    bool Send(const std::string& bytes);
    // The next answer; status 0 when the connection closed or went silent first.
    Answer Read(bool head = false);
    // True when the server closes the connection with nothing more sent.
    bool ClosedByServer();

private:
    bool Receive();

    int m_socket = -1;
    void* m_tlsContext = nullptr;
    void* m_tls = nullptr;
    bool m_connected = false;
    std::string m_pending;
};

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Bytes that differ at every offset, so a piece from the wrong place shows.
std::string Pattern(size_t size);

// Makes a self-signed certificate and key (cert.pem, key.pem; SANs 127.0.0.1 and localhost) in
// dir; false when openssl is missing.
bool MakeTestCertificate(const std::filesystem::path& dir);

inline constexpr std::string_view kToken = "Qm7TzLw40pHbVc1nRs8eYd";

class Server : public ::testing::Test {
protected:
    // Writes the standard fixture: group 26 with the single room 376/122, and group 27 with two
    // room categories, two rooms and a top-news page.
    void WriteStandardContent();
    void Write(const std::string& relative, const std::string& bytes);
    void Remove(const std::string& relative);
    std::filesystem::path Content() const { return m_folder.Path() / "content"; }

    ServerOptions Options();
    void Start(ServerOptions options);
    void Start() { Start(Options()); }
    void Rescan();

    std::string Base() const;  // "http://127.0.0.1:PORT"
    HttpReply Control(const std::string& queryClass, const FormFields& fields);
    HttpReply File(const std::string& pathBelowToken, bool pathAsIs = false);

    std::atomic<std::int64_t> m_now{1'700'000'000};
    TempFolder m_folder;
    std::unique_ptr<ContentServer> m_server;
    HttpClient m_http;
};

} // namespace zeko::server::test

namespace zeko::server::test {

// A '}'-ended list split into records of '{'-separated fields (empty pieces skipped, as the app does).
std::vector<std::vector<std::string>> Records(const std::string& body);
// Split at every occurrence of the separator, keeping empty parts.
std::vector<std::string> SplitParts(const std::string& text, const std::string& separator);
// Unix seconds of a UTC date written "YYYY-MM-DD HH:MM".
std::int64_t Utc(const std::string& text);

} // namespace zeko::server::test
