/*
 * Checks how temporary files are named and how leftovers are swept. TempPathBeside makes the
 * names, IsTempFileName recognises them, and SweepTempFiles deletes the files that bear them, so
 * the three have to agree on one ending. The sweep test makes its leftovers with TempPathBeside
 * itself and would notice if they drifted apart.
 */
#include "common/temp_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "common/tests/temp_folder.h"

namespace zeko {
namespace {

namespace fs = std::filesystem;
using testing::PutFile;
using testing::TempFolder;

TEST(Common, TemporaryNamesLieBesideTheTargetAndNeverEndInJpg) {
    std::set<std::string> seen;
    // The first target comes again at the end: its second name must differ from the first, or the
    // insert into `seen` returns false.
    for (std::string target : {"/store/targets/T1.jpg", "/store/a b/x", "relative.jpg", "/store/targets/T1.jpg"}) {
        SCOPED_TRACE(target);
        const auto temp = TempPathBeside(target);
        EXPECT_EQ(fs::path(temp).parent_path(), fs::path(target).parent_path());
        EXPECT_TRUE(temp.starts_with(target + "."));
        EXPECT_FALSE(temp.ends_with(".jpg"));
        EXPECT_TRUE(IsTempFileName(temp));
        EXPECT_TRUE(seen.insert(temp).second);
    }
    EXPECT_FALSE(IsTempFileName("T1.jpg"));
    // The bare ending with nothing before it is not a temporary name.
    EXPECT_FALSE(IsTempFileName("zeko-tmp"));
}

TEST(Common, SweepRemovesLeftoverTemporaryFilesOnly) {
    TempFolder folder;
    // The last name has the mark in the middle only, so it must survive.
    const std::string keep[] = {"targets/T1.jpg", "targets/T1/video/a.webm", "AppVersion.txt", "x.zeko-tmp.jpg"};
    for (const auto& name : keep) PutFile(folder / name, "k");
    PutFile(TempPathBeside(folder / "targets/T2.jpg"), "partial");
    PutFile(TempPathBeside(folder / "targets/T1/video/b.webm"), "partial");
    PutFile(TempPathBeside(folder / "AppVersion.txt"), "0");
    fs::create_directory(folder / "dir.zeko-tmp");  // a folder is never swept

    auto removed = SweepTempFiles(folder.path());
    ASSERT_TRUE(removed.ok()) << removed.error();
    // One leftover lies in the root, one in "targets" and one deeper in "video", so a count of 3
    // shows that the sweep descends. The folder with the matching name is not counted.
    EXPECT_EQ(*removed, 3);
    for (const auto& name : keep) EXPECT_TRUE(fs::exists(folder / name)) << name;
    EXPECT_TRUE(fs::is_directory(folder / "dir.zeko-tmp"));
    for (const auto& e : fs::recursive_directory_iterator(folder.path()))
        if (!e.is_directory()) {
            EXPECT_FALSE(IsTempFileName(e.path().string())) << e.path();
        }

    // A missing folder has nothing to sweep, which is zero and not an error.
    EXPECT_EQ(SweepTempFiles(folder / "missing").value(), 0);
}

}  // namespace
}  // namespace zeko
