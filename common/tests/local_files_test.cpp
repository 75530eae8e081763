/*
 * Runs the file helpers against real files, with a new TempFolder for nearly every test, so that
 * no test sees another's files. Inputs are laid down with PutFile and results read back with
 * FileBytes, which bypass the helpers under test and show the exact bytes, marks and line ends
 * included. Failures are tested as closely as successes: after a refused write or delete, the
 * tests look at what is left on disk.
 */
#include "common/local_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/tests/temp_folder.h"

namespace zeko {
namespace {

namespace fs = std::filesystem;
using testing::FileBytes;
using testing::PutFile;
using testing::TempFolder;

const std::string kBom = "\xEF\xBB\xBF";

// Names directly inside the folder, files and subfolders alike, without descending. The iterator's
// order is unspecified, so the names are sorted to be comparable with a fixed list.
std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Common, ReadTextDropsOnlyALeadingByteOrderMark) {
    TempFolder folder;
    const struct {
        std::string bytes, text;
    } cases[] = {
        {"", ""},
        {"abc", "abc"},
        {kBom + "Grüße", "Grüße"},
        {kBom, ""},
        {"a\r\nb\r\n", "a\r\nb\r\n"},
        {"x" + kBom, "x" + kBom},
        {kBom + kBom + "y", kBom + "y"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        // The same file is used for each case. PutFile truncates it, so nothing of a longer
        // earlier case remains.
        PutFile(folder / "t.dat", c.bytes);
        auto text = ReadText(folder / "t.dat");
        // An ASSERT leaves the test here, so the value below is read only from a successful
        // result.
        ASSERT_TRUE(text.ok()) << text.error();
        EXPECT_EQ(*text, c.text);
    }
    EXPECT_FALSE(ReadText(folder / "missing.txt").ok());
    // A folder is an error, not an empty text.
    EXPECT_FALSE(ReadText(folder.path()).ok());
}

TEST(Common, ReadFirstLineIsTrimmedAndAcceptsCrlf) {
    TempFolder folder;
    const struct {
        std::string bytes, line;
    } cases[] = {
        {"1.0.0", "1.0.0"}, {"1.0.0\n", "1.0.0"}, {" 1700000000 \r\nrest", "1700000000"},
        {kBom + "0\r\n", "0"}, {"", ""}, {"\n\nx", ""}, {"\t a b \t\n", "a b"},
    };
    // The line ends at the first '\n' and is trimmed afterwards, which also takes the '\r': "
    // 1700000000 \r\nrest" gives "1700000000". An empty first line counts as the line, so "\n\nx"
    // gives "" and not "x".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        PutFile(folder / "AppVersion.txt", c.bytes);
        auto line = ReadFirstLine(folder / "AppVersion.txt");
        ASSERT_TRUE(line.ok()) << line.error();
        EXPECT_EQ(*line, c.line);
    }
    EXPECT_FALSE(ReadFirstLine(folder / "missing.txt").ok());
}

TEST(Common, AtomicWriteReplacesTheFileWholeAndLeavesNoTemporaryFile) {
    TempFolder folder;
    const auto path = folder / "targets/TimeStampInfo.txt";
    ASSERT_TRUE(WriteLineFile(path, "1700000000").ok());  // creates the missing folder
    EXPECT_EQ(FileBytes(path), "1700000000\n");

    // A second name for the old file still shows the old bytes: the new file came in by rename,
    // the old one was never truncated and rewritten in place.
    fs::create_hard_link(path, folder / "old-link");
    ASSERT_TRUE(WriteFileAtomic(path, "0").ok());
    EXPECT_EQ(FileBytes(path), "0");
    EXPECT_EQ(FileBytes(folder / "old-link"), "1700000000\n");

    // After two writes the folder holds just the final name, so both temporary files were renamed
    // away.
    EXPECT_EQ(Entries(folder / "targets"), std::vector<std::string>{"TimeStampInfo.txt"});
    ASSERT_TRUE(WriteFileAtomic(folder / "empty.txt", "").ok());
    // FileBytes also gives "" for a missing file, so existence has to be checked on its own.
    EXPECT_TRUE(FileExists(folder / "empty.txt"));
    EXPECT_EQ(FileBytes(folder / "empty.txt"), "");
}

TEST(Common, FailedAtomicWriteKeepsTheOldFileAndLeavesNoTemporaryFile) {
    TempFolder folder;
    PutFile(folder / "AppVersion.txt", "1.0.0");
    // The rename onto a folder fails after the temporary file was written: it must go again.
    PutFile(folder / "room/targets/keep.txt", "k");
    EXPECT_FALSE(WriteLineFile(folder / "room/targets", "0").ok());
    // The parent is listed because a temporary file lies beside its target. The folder that
    // blocked the rename keeps its content.
    EXPECT_EQ(Entries(folder / "room"), std::vector<std::string>{"targets"});
    EXPECT_EQ(Entries(folder / "room/targets"), std::vector<std::string>{"keep.txt"});

    // A path whose folder is a file cannot be written; nothing appears and the file stays.
    EXPECT_FALSE(WriteLineFile(folder / "AppVersion.txt/x.txt", "0").ok());
    EXPECT_EQ(FileBytes(folder / "AppVersion.txt"), "1.0.0");
    EXPECT_EQ(Entries(folder.path()), (std::vector<std::string>{"AppVersion.txt", "room"}));
}

TEST(Common, TextsCarryExactlyOneByteOrderMark) {
    TempFolder folder;
    const struct {
        std::string text, bytes;
    } cases[] = {
        {"Die Römer", kBom + "Die Römer"},
        {"", kBom},
        {kBom + "schon markiert", kBom + "schon markiert"},
        {"Zeile 1\r\nZeile 2", kBom + "Zeile 1\r\nZeile 2"},
    };
    // The first case also has to create the folder "route". Later cases replace the same file, so
    // marks cannot pile up from one write to the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto path = folder / "route/R1.dat";
        ASSERT_TRUE(WriteTextWithBom(path, c.text).ok());
        EXPECT_EQ(FileBytes(path), c.bytes);
    }
}

TEST(Common, AppendCreatesAndExtends) {
    TempFolder folder;
    const auto path = folder / "room/MyFavorites.txt";
    // Appending nothing still creates the file, along with its missing folder.
    ASSERT_TRUE(AppendText(path, "").ok());
    EXPECT_TRUE(FileExists(path));
    ASSERT_TRUE(AppendText(path, "T1{x}").ok());
    ASSERT_TRUE(AppendText(path, "T2{y}").ok());
    EXPECT_EQ(FileBytes(path), "T1{x}T2{y}");
}

TEST(Common, DeleteFileAndFolder) {
    TempFolder folder;
    PutFile(folder / "targets/T1.jpg", "jpg");
    PutFile(folder / "targets/T1/video/a.webm", "v");
    PutFile(folder / "outside/keep.txt", "keep");
    // A link to a folder outside the one to be deleted. A delete that followed it would remove
    // keep.txt as well.
    fs::create_directory_symlink(folder / "outside", folder / "targets/T1/link");

    // Deleting a file that is not there counts as success, since the wanted state already holds,
    // while a folder is refused and stays in place for the steps below.
    EXPECT_TRUE(DeleteFile(folder / "missing.txt").ok());
    EXPECT_FALSE(DeleteFile(folder / "targets").ok());
    ASSERT_TRUE(DeleteFile(folder / "targets/T1.jpg").ok());
    EXPECT_FALSE(FileExists(folder / "targets/T1.jpg"));

    ASSERT_TRUE(DeleteFolder(folder / "targets/T1").ok());
    EXPECT_FALSE(FolderExists(folder / "targets/T1"));
    EXPECT_EQ(FileBytes(folder / "outside/keep.txt"), "keep");  // the link went, not its target
    EXPECT_TRUE(DeleteFolder(folder / "targets/T1").ok());      // already gone
    // The counterpart of DeleteFile on a folder: a plain file is refused here.
    EXPECT_FALSE(DeleteFolder(folder / "outside/keep.txt").ok());
}

TEST(Common, DeleteFolderRefusesPathsThatCouldWipeTooMuch) {
    // The absolute paths all come down to the root once "." and ".." are resolved. The relative
    // ones would depend on the current folder, and the empty one names nothing.
    for (std::string path : {"", "/", "//", "/..", "/./", "relative/folder", ".", ".."}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(DeleteFolder(path).ok());
    }
}

TEST(Common, CreateFoldersMakesTheWholeChain) {
    TempFolder folder;
    ASSERT_TRUE(CreateFolders(folder / "a/b/c").ok());
    EXPECT_TRUE(FolderExists(folder / "a/b/c"));
    // Repeating the call on an existing chain is no error.
    ASSERT_TRUE(CreateFolders(folder / "a/b/c").ok());
    PutFile(folder / "file", "x");
    // A file in the middle of the chain cannot become a folder, so this must fail.
    EXPECT_FALSE(CreateFolders(folder / "file/sub").ok());
}

TEST(Common, ListFilesMatchesCaseSensitivelyAndSortsByName) {
    TempFolder folder;
    for (auto name : {"b.jpg", "a.jpg", "C.JPG", "c.Jpg", "T10.jpg", "T2.jpg", "x.jpg.0a1b2c3d.zeko-tmp", "d.jpgx",
                      "e.txt", "Ä.jpg"})
        PutFile(folder / name, "x");
    // Its name matches the pattern, but it is a folder and must not be listed.
    fs::create_directory(folder / "f.jpg");
    auto names = ListFiles(folder.path(), "*.jpg");
    ASSERT_TRUE(names.ok()) << names.error();
    // The order is by bytes, not by language or number: 'T' (0x54) comes before 'a' (0x61), "T10"
    // before "T2" because '1' is less than '2', and "Ä" last because its UTF-8 form starts with
    // 0xC3.
    EXPECT_EQ(*names, (std::vector<std::string>{"T10.jpg", "T2.jpg", "a.jpg", "b.jpg", "Ä.jpg"}));
    EXPECT_FALSE(ListFiles(folder / "missing", "*.jpg").ok());
}

}  // namespace
}  // namespace zeko
