#pragma once
// Where the sounds of the server are kept: one file per address in the cache folder's "sounds"
// folder. The name is made of a hash of the whole address and the address's last segment with
// every byte outside [A-Za-z0-9._-] replaced, so nothing in an address can reach outside the folder.
#include <string>

namespace zeko {

std::string SoundCachePath(const std::string& cacheFolder, const std::string& address);
// Whether a source names a server address (http or https) rather than a local file.
bool IsServerAddress(const std::string& source);
// The local path of a local source ("file://" taken raw).
std::string LocalSoundPath(const std::string& source);

} // namespace zeko
