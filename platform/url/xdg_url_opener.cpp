#include "platform/url/xdg_url_opener.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/log.h"
#include "platform/url/address_check.h"

namespace zeko::platform {
namespace {

// Only async-signal-safe calls may follow fork() in a process with threads. `keep` is the pipe
// that reports a failed exec.
void CloseInheritedFiles(int keep) {
#ifdef SYS_close_range
    bool closed = (keep <= 3 || syscall(SYS_close_range, 3u, unsigned(keep - 1), 0u) == 0) &&
                  syscall(SYS_close_range, unsigned(keep + 1), ~0u, 0u) == 0;
    if (closed) return;
#endif
    long last = sysconf(_SC_OPEN_MAX);
    for (long fd = 3; fd < (last > 0 ? last : 1024); ++fd)
        if (fd != keep) close(int(fd));
}

// The address as a log line can show it: control characters become '?', so a hostile address
// cannot forge further log lines.
std::string Printable(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return out;
}

} // namespace

XdgUrlOpener::XdgUrlOpener(UrlOpenMode mode, std::string program) : m_mode(mode), m_program(std::move(program)) {}

bool XdgUrlOpener::Open(std::string_view address) {
    std::string text(address);
    if (!IsOpenableAddress(address)) {
        LogError("Address opener: ignored \"" + Printable(text) + "\"; only http, https and mailto addresses are opened");
        return false;
    }
    if (m_mode == UrlOpenMode::DryRun) {
        Log("Address opener: would open " + text);
        m_opened.push_back(text);
        return true;
    }
    if (!Launch(text)) return false;
    Log("Address opener: opening " + text);
    m_opened.push_back(text);
    return true;
}

// The address is one argument of the handler and never passes through a shell. The handler runs
// in a grandchild, so it can outlive us without leaving a zombie and without blocking the frame;
// a pipe closed by a successful exec tells whether the handler started.
bool XdgUrlOpener::Launch(const std::string& address) {
    std::string program = m_program;
    std::string argument = address;
    char* argv[] = {program.data(), argument.data(), nullptr};

    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        LogError(std::string("Address opener: cannot start ") + m_program + ": " + std::strerror(errno));
        return false;
    }
    pid_t child = fork();
    if (child < 0) {
        int error = errno;
        close(report[0]);
        close(report[1]);
        LogError(std::string("Address opener: cannot start ") + m_program + ": " + std::strerror(error));
        return false;
    }
    if (child == 0) {
        close(report[0]);
        pid_t grandchild = fork();
        if (grandchild == 0) {
            CloseInheritedFiles(report[1]);
            execvp(argv[0], argv);
            int error = errno;
            if (write(report[1], &error, sizeof error) < 0) _exit(126);
            _exit(127);
        }
        _exit(grandchild < 0 ? 1 : 0);
    }
    close(report[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int execError = 0;
    ssize_t got = 0;
    while ((got = read(report[0], &execError, sizeof execError)) < 0 && errno == EINTR) {
    }
    close(report[0]);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || got > 0) {
        LogError("Address opener: cannot start " + m_program + (got > 0 ? std::string(": ") + std::strerror(execError) : ""));
        return false;
    }
    return true;
}

} // namespace zeko::platform
