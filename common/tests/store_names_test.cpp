/*
 * Checks which relative paths and target ids are refused because they would touch files the store
 * keeps for itself. The answer for a path depends on three things together: the kind of root, the
 * path, and whether it is to be written or deleted. Ids go through a separate check, as they
 * become parts of file names.
 */
#include <gtest/gtest.h>

#include "common/store_names.h"

namespace zeko {
namespace {

TEST(StoreNames, TheStoresOwnFilesAreRefused) {
    // One question to CheckNotStoreFile and its expected answer. The path is relative to the root,
    // and `refused` means that the check returns an error.
    struct Case {
        StoreRoot root;
        const char* path;
        StoreUse use;
        bool refused;
    };
    const auto R = StoreRoot::Room, G = StoreRoot::Group;
    const auto W = StoreUse::Write, D = StoreUse::Delete;
    // The same path can get different answers. "targets/T1.txt" is refused for a write in a room,
    // allowed for a delete there, and allowed for a write in a group. A reserved file is also
    // refused as a leading folder, as in "MyFavorites.txt/x.jpg".
    const Case cases[] = {
        {R, "AppVersion.txt", W, true},
        {R, "MyFavorites.txt", D, true},
        {R, "WebControl.txt", W, true},
        {R, "TimeStampInfoDesignApp.txt", D, true},
        {R, "targets/TimeStampInfo.txt", W, true},
        {R, "targets/TimeStampInfo.txt", D, true},
        {R, "targets//TimeStampInfo.txt", W, true},    // the file system reads "//" as "/"
        {R, "MyFavorites.txt/x.jpg", W, true},         // would make the favourites file a folder
        {R, "targets/T1.txt", W, true},                // control lines come from the control records
        {R, "targets/T1.txt/a", W, true},
        {R, "targets/T1.txt", D, false},               // a removed target's control line may go
        {R, "thumbs/x.jpg.0123abcd.zeko-tmp", W, true},
        {R, "targets/T1.jpg", W, false},
        {R, "targets/TimeStampInfo.jpg", W, true},     // a marker picture would list the stamp as a target
        {R, "targets/TimeStampInfo/video/a.webm", W, true},
        {R, "targets/TimeStampInfo.jpg", D, false},
        {R, "targets/T1/audio/guide.txt", W, false},
        {R, "targets/.txt", W, false},
        {R, "IAgreeDownloadFirstTime.txt", W, false},  // a group file, harmless in a room
        {R, "route/AppVersion.txt", W, false},
        {G, "IAgreeDownloadFirstTime.txt", W, true},
        {G, "TimeStampNotificationCount.txt", W, true},
        {G, "TimeStampFirstTimeInstall.txt", D, true},
        {G, "AppVersion.txt", W, true},
        {G, "TimeStampInfoDesignApp.txt", W, true},
        {G, "DeviceImages/DownloadPanelDesign.txt", W, true},
        {G, "DeviceImages//DownloadPanelDesign.txt/x", W, true},
        {G, "DeviceImages/logo.png", W, false},
        {G, "targets/T1.txt", W, false},
        {G, "MyFavorites.txt", W, false},
    };
    for (const Case& c : cases) {
        const auto checked = CheckNotStoreFile(c.root, c.path, c.use);
        // The result converts to true when the path is accepted, so its negation is compared with
        // `refused`.
        EXPECT_EQ(!checked, c.refused) << c.path << (c.root == R ? " in a room" : " in a group");
        if (!checked) {
            EXPECT_NE(checked.error().find("refused path"), std::string::npos) << checked.error();
        }
    }
}

TEST(StoreNames, TargetIdsThatNameTheStoresFilesAreRefused) {
    // Refused are the stamp file's own stem, the empty id, the parent folder, an id with a
    // separator, and one that ends like a temporary file.
    for (const char* id : {"TimeStampInfo", "", "..", "a/b", "x.zeko-tmp"}) EXPECT_FALSE(CheckTargetId(id)) << id;
    // The reserved stem is compared whole and by case, so a longer or lower-case variant is an
    // ordinary id.
    for (const char* id : {"T1", "TimeStampInfo2", "timestampinfo", "A-1_b"}) EXPECT_TRUE(CheckTargetId(id)) << id;
}

} // namespace
} // namespace zeko
