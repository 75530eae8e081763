#pragma once
// The sync's integration fixture: a content folder written by the test, the real server in-process
// on loopback, app starts against it, and the log captured.
#include <gtest/gtest.h>

#include "app_start.h"
#include "common/tests/temp_folder.h"
#include "zeko/server/ContentServer.h"

namespace zeko::synctest {

class SyncTest : public ::testing::Test {
protected:
    SyncTest();
    ~SyncTest() override;

    void StartServer(server::ServerOptions options = {});
    // A new app start against the server, with the test's data folder.
    std::unique_ptr<AppStart> Launch(StartOptions options = {});
    // Changes made to the content after this are newer than everything before.
    void Rescan();

    std::string DataDir() const { return m_folder.path() + "/data"; }
    std::string StoreRoot(const std::string& host = "zeko-test.invalid") const { return DataDir() + "/zekoContent/" + host + "/"; }
    std::string RoomRoot(const std::string& host = "zeko-test.invalid") const { return StoreRoot(host) + "376_122/"; }
    std::string GroupRoot(const std::string& group = "26") const { return StoreRoot() + "Grupe/" + group + "/"; }
    std::string Local(const std::string& relativeToRoom) const { return zeko::testing::FileBytes(RoomRoot() + relativeToRoom); }

    // What a complete store of room 376/122 holds for the content folder's files.
    std::map<std::string, std::string> ExpectedRoomFiles() const {
        return synctest::ExpectedRoomFiles(m_content.root() / kRoomFiles);
    }
    // Every line logged as an error that contains `part`.
    int ErrorsContaining(const std::string& part) const;

    zeko::testing::TempFolder m_folder;
    ContentFolder m_content;
    std::atomic<std::int64_t> m_now{1'800'000'000};
    std::unique_ptr<server::ContentServer> m_server;
    std::vector<std::string> m_lines;
    std::vector<std::string> m_errors;

private:
    int m_sink = 0;
};

} // namespace zeko::synctest
