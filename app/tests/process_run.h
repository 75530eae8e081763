#pragma once
// Runs a program as a child process and collects its exit code and output, for tests of the real binary.
#include <string>
#include <vector>

namespace zeko::testing {

struct ProcessResult {
    int exitCode = -1;     // -1 when it did not exit normally
    std::string out;
    std::string err;
};

// args[0] is the program's path. extraEnv entries ("NAME=value") are added to the environment.
ProcessResult RunProcess(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv = {});

} // namespace zeko::testing
