/*
 * Spawns a program with its stdout and stderr sent to two files in a fresh temporary folder, waits
 * for it to end, then reads the files back and removes the folder. The wait has no time limit, so
 * a child that hangs also hangs the caller.
 */
#include "app/tests/process_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

namespace zeko::testing {

namespace {

// A file that cannot be opened gives an empty string.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

ProcessResult RunProcess(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv) {
    // Output goes to files rather than pipes, so a chatty child can never block on a full pipe.
    char dirTemplate[] = "/tmp/zeko_process_XXXXXX";
    std::filesystem::path dir = mkdtemp(dirTemplate);
    const std::string outPath = (dir / "out").string(), errPath = (dir / "err").string();

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) envStrings.emplace_back(*e);
    for (auto& e : extraEnv) envStrings.push_back(e);
    std::vector<char*> envp;
    // Pointers are taken only once envStrings is complete; a later push_back could move the
    // strings and leave them dangling.
    for (auto& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);

    ProcessResult result;
    pid_t pid = 0;
    // posix_spawn does not search PATH, so args[0] must be a path. If the spawn fails, exitCode
    // keeps its -1.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        // A child ended by a signal has no exit code and also leaves -1.
        if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    result.out = ReadAll(outPath);
    result.err = ReadAll(errPath);
    std::filesystem::remove_all(dir);
    return result;
}

} // namespace zeko::testing
