#pragma once
// The path record that GetPathWork() hands out: five strings, in this order (entry 0 to 4).
// Entries 1 and 4 are the local room and group folders below the persistent data folder, entry 2
// the room folder on the server; entries 0 and 3 are the drive-letter forms, copied along only.
#include <string>

namespace zeko {

struct PathRecord {
    std::string urlsave;                   // 0
    std::string urlsaveAndroid;            // 1
    std::string urlGetfromServerFTP;       // 2
    std::string urlsaveMultiRooms;         // 3
    std::string urlsaveAndroidMultiRooms;  // 4
};

} // namespace zeko
