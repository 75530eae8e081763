/*
 * Checks that a download either puts the complete file in place or leaves the disk as it was.
 * ServeDownloads sets up good answers, error answers, a body that breaks off and a large patterned
 * one. The tests download into temporary folders, pump the client, and compare the full list of
 * files below the folder, so a left-over temporary file shows up whatever its name is. The large
 * download is also watched on disk while it arrives.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/http/curl_http_client.h"
#include "platform/http/tests/http_fixture.h"
#include "platform/http/tests/poll.h"

namespace zeko {
namespace {

namespace fs = std::filesystem;
using testing::FileBytes;
using testing::PumpUntilDone;
using testing::PutFile;
using testing::TempFolder;

// Sorted because directory iteration has no fixed order. Folders are left out, so a test that
// cares about an empty one has to look for it itself.
std::vector<std::string> FilesBelow(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (!e.is_directory()) names.push_back(fs::relative(e.path(), folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

// 251 does not divide the 64 KiB piece size, so neighbouring pieces differ: offset 0 gives 0 while
// offset 65536 gives 25. A lost, repeated or swapped piece therefore shows up as mismatches.
char PatternByte(std::size_t i) { return char(i % 251); }

// Serves `size` pattern bytes in 64 KiB pieces without holding them; stops after `cutAfter`
// bytes (closing the connection) when that is smaller.
void ServePattern(httplib::Response& response, std::size_t size, std::size_t cutAfter) {
    response.set_content_provider(size, "application/octet-stream",
                                  [cutAfter](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                      // The full size has already been announced as the length, so
                                      // breaking off here gives the client a body that is too
                                      // short instead of a smaller complete one.
                                      if (offset >= cutAfter) return false;
                                      std::string piece(std::min<std::size_t>(length, 65536), '\0');
                                      for (std::size_t i = 0; i < piece.size(); ++i) piece[i] = PatternByte(offset + i);
                                      sink.write(piece.data(), piece.size());
                                      return true;
                                  });
}

// 128 MiB is 2048 pieces of 64 KiB. The cancel and streaming tests rely on the body still arriving
// when they look at it.
constexpr std::size_t kBigSize = 128u << 20;

void ServeDownloads(testing::LoopbackServer& server) {
    server.server().Get("/ok", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("new bytes", "image/jpeg");
    });
    server.server().Get("/missing", [](const httplib::Request&, httplib::Response& response) {
        response.status = 404;
        response.set_content("no such file", "text/plain");
    });
    // Answers that are not the file: nothing, "not modified", a redirect without a place.
    server.server().Get(R"(/status/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
        response.status = std::stoi(request.matches[1]);
        if (response.status != 204 && response.status != 304) response.set_content("<html>page</html>", "text/html");
    });
    server.server().Get("/cut", [](const httplib::Request&, httplib::Response& response) {
        // Announces 1 MiB but stops at 256 KiB, by which time the client has a 200 status and part
        // of the body.
        ServePattern(response, 1 << 20, 256 * 1024);
    });
    server.server().Get("/big", [](const httplib::Request&, httplib::Response& response) {
        ServePattern(response, kBigSize, kBigSize);
    });
    server.Start();
}

TEST_F(Http, DownloadRenamesTheCompleteFileIntoPlace) {
    ServeDownloads(server);
    CurlHttpClient client;
    const auto target = folder / "room/targets/T1.jpg";  // the folders do not exist yet
    auto transfer = client.Download(server.Base() + "/ok", target);
    ASSERT_TRUE(PumpUntilDone(client, *transfer));
    ASSERT_FALSE(transfer->error()) << transfer->errorText();
    EXPECT_EQ(transfer->status(), 200);
    EXPECT_EQ(transfer->bytes(), 9u);
    // The body of a successful download goes to the file, so the text in memory stays empty.
    EXPECT_EQ(transfer->text(), "");
    EXPECT_EQ(FileBytes(target), "new bytes");

    PutFile(folder / "room/targets/T2.jpg", "old bytes");
    auto replace = client.Download(server.Base() + "/ok", folder / "room/targets/T2.jpg");
    ASSERT_TRUE(PumpUntilDone(client, *replace));
    EXPECT_EQ(FileBytes(folder / "room/targets/T2.jpg"), "new bytes");
    EXPECT_EQ(FilesBelow(folder.path()), (std::vector<std::string>{"room/targets/T1.jpg", "room/targets/T2.jpg"}));
}

TEST_F(Http, FailedDownloadLeavesTheFinalFileAsItWasAndNoTemporaryFile) {
    ServeDownloads(server);
    CurlHttpClient client;
    // An empty errorText here means that some message must exist, with its wording left open. The
    // cut-off case keeps status 200 because the headers came before the break, while the refused
    // one has 0. The body of an error answer is expected as text and must not reach the file.
    const struct {
        std::string name, url;
        bool existing;
        long status;
        std::string errorText, text;
    } cases[] = {
        {"404 over an old file", server.Base() + "/missing", true, 404, "HTTP/1.1 404 Not Found", "no such file"},
        {"404 without a file", server.Base() + "/missing", false, 404, "HTTP/1.1 404 Not Found", "no such file"},
        {"cut off mid-body", server.Base() + "/cut", true, 200, "", ""},
        {"204 over an old file", server.Base() + "/status/204", true, 204, "HTTP/1.1 204 No Content", ""},
        {"304 over an old file", server.Base() + "/status/304", true, 304, "HTTP/1.1 304 Not Modified", ""},
        {"302 without a place", server.Base() + "/status/302", true, 302, "HTTP/1.1 302 Found", "<html>page</html>"},
        {"302 without a file", server.Base() + "/status/302", false, 302, "HTTP/1.1 302 Found", "<html>page</html>"},
        {"201 over an old file", server.Base() + "/status/201", true, 201, "HTTP/1.1 201 Created", "<html>page</html>"},
        {"refused", "http://127.0.0.1:" + std::to_string(testing::ClosedPort()) + "/ok", true, 0, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new store for each case, so that what one case leaves behind cannot show up in the
        // listing of the next.
        TempFolder store;
        const auto target = store / "targets/T1.jpg";
        if (c.existing) PutFile(target, "old bytes");
        auto transfer = client.Download(c.url, target);
        ASSERT_TRUE(PumpUntilDone(client, *transfer));
        EXPECT_TRUE(transfer->error());
        EXPECT_EQ(transfer->status(), c.status);
        if (c.errorText.empty()) {
            EXPECT_FALSE(transfer->errorText().empty());
        } else {
            EXPECT_EQ(transfer->errorText(), c.errorText);
        }
        EXPECT_EQ(transfer->text(), c.text);
        EXPECT_EQ(FilesBelow(store.path()), c.existing ? std::vector<std::string>{"targets/T1.jpg"}
                                                       : std::vector<std::string>{});
        if (c.existing) {
            EXPECT_EQ(FileBytes(target), "old bytes");
        } else {
            EXPECT_FALSE(fs::exists(store / "targets"));  // no folder for a file that never came
        }
    }
}

TEST_F(Http, DownloadIntoAnUnwritablePlaceFailsAsASaveFailureAndCreatesNothing) {
    ServeDownloads(server);
    CurlHttpClient client;
    // Sets up two different failures. A plain file stands where the first target needs a folder,
    // so creating the folders fails; a folder stands at the second target itself, so the bytes can
    // be written but the final rename fails.
    PutFile(folder / "file", "x");
    fs::create_directories(folder / "folder/T1.jpg");
    for (const std::string& target : {folder / "file/T1.jpg", folder / "folder/T1.jpg"}) {
        SCOPED_TRACE(target);
        auto transfer = client.Download(server.Base() + "/ok", target);
        ASSERT_TRUE(PumpUntilDone(client, *transfer));
        EXPECT_TRUE(transfer->error());
        EXPECT_TRUE(transfer->saveFailed());
        // The message has to contain the local path, which sets it apart from a network error or a
        // status line.
        EXPECT_NE(transfer->errorText().find(folder.path()), std::string::npos) << transfer->errorText();
    }
    // The folder named T1.jpg is not listed, as it is no file. The temporary file of the failed
    // rename would be listed, so this also checks that it was removed.
    EXPECT_EQ(FilesBelow(folder.path()), std::vector<std::string>{"file"});
    // A failure of the transfer is no save failure.
    auto missing = client.Download(server.Base() + "/missing", folder / "new/T1.jpg");
    ASSERT_TRUE(PumpUntilDone(client, *missing));
    EXPECT_FALSE(missing->saveFailed());
}

TEST_F(Http, CancelledDownloadLeavesNoFile) {
    ServeDownloads(server);
    CurlHttpClient client;
    PutFile(folder / "T1.jpg", "old bytes");
    auto transfer = client.Download(server.Base() + "/big", folder / "T1.jpg");
    // Waits for the first bytes, because before them there is no temporary file and the cancel
    // would have nothing to remove.
    while (transfer->progress().received == 0) {
        client.WaitForActivity(std::chrono::milliseconds(10));
        client.Pump();
    }
    client.CancelAll();
    EXPECT_FALSE(transfer->done());
    // Checked straight after the cancel without another pump, so the temporary file must already
    // be gone when CancelAll returns.
    EXPECT_EQ(FilesBelow(folder.path()), std::vector<std::string>{"T1.jpg"});
    EXPECT_EQ(FileBytes(folder / "T1.jpg"), "old bytes");
}

TEST_F(Http, LargeDownloadStreamsToDiskAsItArrives) {
    ServeDownloads(server);
    CurlHttpClient client;
    const auto target = folder / "video/big.webm";
    auto transfer = client.Download(server.Base() + "/big", target);
    // While the body arrives, what was received is already in the temporary file but for a small
    // buffer: memory stays bounded however large the file is.
    std::uintmax_t largestLag = 0;
    int samples = 0;
    while (!transfer->done()) {
        client.WaitForActivity(std::chrono::milliseconds(10));
        client.Pump();
        const auto received = transfer->progress().received;
        // Samples count from 8 MiB on. A finished transfer is skipped because its temporary file
        // has been renamed by then.
        if (transfer->done() || received < (8u << 20)) continue;
        for (const auto& e : fs::directory_iterator(folder / "video")) {
            // The file may already hold more than the count read just before. Taking the smaller
            // value keeps the unsigned subtraction from wrapping: 9000000 received with 8950000 on
            // disk is a lag of 50000, and a file that is ahead gives 0.
            largestLag = std::max<std::uintmax_t>(largestLag, received - std::min(received, e.file_size()));
            ++samples;
        }
    }
    ASSERT_FALSE(transfer->error()) << transfer->errorText();
    // Without samples the largest lag would stay 0 and the next check would pass without having
    // measured anything.
    EXPECT_GT(samples, 10);
    // The lag must stay below 1 MiB of the 128; a body collected in memory first would exceed that
    // by far.
    EXPECT_LT(largestLag, 1u << 20);
    EXPECT_EQ(transfer->text(), "");
    EXPECT_EQ(transfer->bytes(), kBigSize);
    EXPECT_EQ(transfer->progress().received, kBigSize);
    EXPECT_EQ(transfer->progress().total, kBigSize);

    std::ifstream in(target, std::ios::binary);
    std::string piece(1 << 20, '\0');
    std::size_t offset = 0, mismatches = 0;
    // A read that hits the end sets the stream's fail state but may still have delivered bytes,
    // which gcount reports. Here 128 full pieces are read and the next read gives 0, which ends
    // the loop.
    while (in.read(piece.data(), piece.size()) || in.gcount() > 0) {
        // The pattern follows the position in the whole file, so the offset of the piece is added
        // to the index.
        for (std::streamsize i = 0; i < in.gcount(); ++i) mismatches += piece[i] != PatternByte(offset + i);
        offset += std::size_t(in.gcount());
    }
    EXPECT_EQ(offset, kBigSize);
    EXPECT_EQ(mismatches, 0u);
}

}  // namespace
}  // namespace zeko
