#pragma once
// The sync controller's settings, as scene assembly gives them.
#include <string>

namespace zeko {

class HttpClient;

struct SyncSettings {
    std::string scheme = "https://";             // urlServerSiteSSL
    std::string host = "zeko-demo.invalid";      // urlServerSite; also a folder name of the store
    std::string group = "26";                    // ARGrupeID
    std::string user = "376";                    // ARUserID
    std::string room = "122";                    // ARroomID
    std::string contentSource = "local_file_source";  // resources_files
    std::string pathToken;                       // the server's file folder; empty: the build's token
    // The CA file the HTTP client below verifies the server with (empty: the system's); kept here
    // so that the one settings struct says how the sync reaches its server.
    std::string caFile;
    HttpClient* http = nullptr;
    std::string dataFolder;                      // the persistent data folder; empty: the scene's
};

// The path token compiled in (CMake cache variable ZEKO_PATH_TOKEN).
const char* BuildPathToken();

} // namespace zeko
