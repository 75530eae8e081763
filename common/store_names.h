#pragma once
// The store's own files, which no name from the server may write over or delete: the control
// files of the room and group roots, the content stamp and the control lines in targets/, and the
// temporary files of downloads and atomic writes. The same list the content server refuses in
// content (its README), checked here again so that a server with other content, or a hostile
// one, cannot reach them either. Refusals read like the other refused paths of confined_path.h.
#include <string_view>

#include "engine/result.h"

namespace zeko {

enum class StoreRoot { Room, Group };

// What a server-given path relative to a room or group root is used for.
enum class StoreUse {
    Write,   // a downloaded file, a text, a design picture
    Delete,  // a deleted-file record: the control line of a removed target may go
};

// Refuses a path that names one of the store's own files, or a folder in place of one of them
// ("MyFavorites.txt/x" would make the favourites file a folder); written files may also not be a
// control line or belong to a target "TimeStampInfo" (its marker picture would list the content
// stamp as a target's control line). Empty segments count as one
// separator, as the file system reads them. Run it after CheckRelativePath.
Result<void> CheckNotStoreFile(StoreRoot root, std::string_view relativePath, StoreUse use);

// root joined with a server-given path: confined to the root (JoinConfined) and naming none of
// the store's own files.
Result<std::string> JoinStorePath(StoreRoot kind, std::string_view root, std::string_view path, StoreUse use);

// A target id used in file names (targets/<id>.txt, .jpg, <id>/): a name segment, and not one
// whose control line would be the content stamp "targets/TimeStampInfo.txt".
Result<void> CheckTargetId(std::string_view id);

} // namespace zeko
