/*
 * Checks how the client serves file addresses: what follows the scheme is used as a raw path,
 * outcomes are reported with HTTP status numbers, and a transfer finishes in a pump, not inside
 * the call that starts it. One test reads into memory; the other downloads to a destination and
 * then looks at what is left in the folders.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/http/curl_http_client.h"
#include "platform/http/tests/http_fixture.h"
#include "platform/http/tests/poll.h"

namespace zeko {
namespace {

namespace fs = std::filesystem;
using testing::FileBytes;
using testing::PumpUntilDone;
using testing::PutFile;

TEST_F(Http, FileAddressesReadRawLocalPaths) {
    CurlHttpClient client;
    PutFile(folder / "Design App//a%20b c.png", "picture");  // "%20" is part of the name
    PutFile(folder / "empty.txt", "");
    // The path below empty.txt runs through a regular file, which the system reports differently
    // from a missing name, yet it must give the same 404.
    const struct {
        std::string path;
        bool error;
        long status;
        std::string errorText, text;
    } cases[] = {
        {folder / "Design App//a%20b c.png", false, 200, "", "picture"},
        {folder / "empty.txt", false, 200, "", ""},
        {folder / "Design App/a b c.png", true, 404, "404 Not Found", ""},  // no decoding
        {folder / "missing.png", true, 404, "404 Not Found", ""},
        {folder / "empty.txt/below.png", true, 404, "404 Not Found", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto transfer = client.Get("file://" + c.path);
        EXPECT_FALSE(transfer->done());  // finished by the next pump, like any transfer
        ASSERT_TRUE(PumpUntilDone(client, *transfer));
        EXPECT_EQ(transfer->error(), c.error);
        EXPECT_EQ(transfer->status(), c.status);
        EXPECT_EQ(transfer->errorText(), c.errorText);
        EXPECT_EQ(transfer->text(), c.text);
    }
    // A folder exists and can be opened, but has no bytes to read, so it is checked apart from
    // missing paths. Only the error flag is fixed here, not the status or the wording.
    auto folderRead = client.Get("file://" + folder.path());
    ASSERT_TRUE(PumpUntilDone(client, *folderRead));
    EXPECT_TRUE(folderRead->error());
}

TEST_F(Http, FileAddressesDownloadThroughATemporaryFile) {
    CurlHttpClient client;
    PutFile(folder / "source/T1.jpg", "marker");
    // The old content differs from the source, so the later comparison shows that an existing
    // target is replaced.
    PutFile(folder / "store/targets/T2.jpg", "old");

    auto copy = client.Download("file://" + folder / "source/T1.jpg", folder / "store/targets/T1.jpg");
    auto replace = client.Download("file://" + folder / "source/T1.jpg", folder / "store/targets/T2.jpg");
    auto missing = client.Download("file://" + folder / "source/none.jpg", folder / "store/new/T3.jpg");
    // All three share one client, so pumping for one may finish the others; the wait then returns
    // at once for those.
    for (const auto& transfer : {copy, replace, missing}) ASSERT_TRUE(PumpUntilDone(client, *transfer));

    EXPECT_FALSE(copy->error()) << copy->errorText();
    EXPECT_EQ(copy->bytes(), 6u);
    EXPECT_EQ(FileBytes(folder / "store/targets/T1.jpg"), "marker");
    EXPECT_EQ(FileBytes(folder / "store/targets/T2.jpg"), "marker");
    EXPECT_TRUE(missing->error());
    EXPECT_EQ(missing->errorText(), "404 Not Found");
    EXPECT_FALSE(fs::exists(folder / "store/new"));  // nothing is created for a missing source
    // Exactly these two names may remain, so a leftover temporary file would fail the test.
    // Directory order is unspecified, hence the sort.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder / "store/targets")) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"T1.jpg", "T2.jpg"}));
}

}  // namespace
}  // namespace zeko
