#pragma once
// The fixture of every Http test: a loopback server (handlers are added by the test before
// Start) and a temporary folder.
#include <gtest/gtest.h>

#include "common/tests/temp_folder.h"
#include "platform/http/tests/loopback_server.h"

namespace zeko {

class Http : public ::testing::Test {
protected:
    testing::LoopbackServer server;
    testing::TempFolder folder;
};

} // namespace zeko
