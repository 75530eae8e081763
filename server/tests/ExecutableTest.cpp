// The zeko-server executable: serve with SIGHUP rescans and a clean stop, check, help.
#include <fcntl.h>
#include <openssl/ssl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "TestSupport.h"

namespace zeko::server::test {

namespace {

// A started process and the read end of its stdout. The test that spawned it has to call Wait on
// the pid and fclose on the stream. The defaults stand for a failed start, which is why tests
// check that pid is above 0.
struct Child {
    pid_t pid = -1;
    FILE* out = nullptr;
};

// Starts the executable with its stdout on a pipe; stderr stays the test's unless a file is given.
Child Spawn(const std::vector<std::string>& args, const std::filesystem::path& errorFile = {},
            const std::vector<std::pair<std::string, std::string>>& environment = {}, rlim_t maxFiles = 0) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        if (!errorFile.empty()) {
            // O_TRUNC empties the log at each start, so a test that spawns twice into one file
            // reads the lines of the latest process.
            const int fd = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, STDERR_FILENO);
        }
        for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
        if (maxFiles) {
            // Sets the hard limit along with the soft one. The server raises its soft limit at the
            // start, but no further than the hard one, so with 128 here it stays at 128.
            const rlimit files{maxFiles, maxFiles};
            setrlimit(RLIMIT_NOFILE, &files);
        }
        // Once stdout is a copy of the write end, the two original descriptors are closed so that
        // the executable does not inherit them.
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        std::vector<char*> argv;
        std::string exe = ZEKO_SERVER_EXE;
        argv.push_back(exe.data());
        // execv wants pointers to writable characters, while args is const. The copy is not
        // resized after the pointers are taken, so they stay valid.
        std::vector<std::string> copy = args;
        for (auto& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(exe.c_str(), argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and stdio buffers inherited
        // from the test process, which would otherwise run or be written a second time.
        _exit(127);
    }
    // As long as the parent held the write end, reading would not come to an end after the child
    // has exited, and ReadAll would hang.
    close(pipeFds[1]);
    return {pid, fdopen(pipeFds[0], "r")};
}

// Blocks until the process ends and folds both kinds of ending into one number: the exit code, or
// 128 plus the signal. SIGKILL is 9 and gives 137, so a killed process cannot pass for one that
// returned 0 or 1.
int Wait(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Reads until the other end is closed, so it suits commands that finish by themselves, such as
// check and --help. For a running server it would block; ReadBase takes one line there.
std::string ReadAll(FILE* file) {
    std::string out;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), file)) > 0) out.append(buffer.data(), n);
    return out;
}

// The base address from the executable's first line on stdout.
std::string ReadBase(FILE* out) {
    char line[512] = {};
    // Waits for the line the server flushes once it is listening. If the process ends before that,
    // fgets meets the end of the pipe and the empty result tells the caller that it did not start.
    if (!fgets(line, sizeof line, out)) return {};
    const std::string text = line;
    const std::string marker = "listening on ";
    if (text.find(marker) == std::string::npos) return {};
    std::string base = text.substr(text.find(marker) + marker.size());
    return base.substr(0, base.find_last_not_of("/\n") + 1);
}

std::string ReadFile(const std::filesystem::path& path) {
    // A file that does not exist yet reads as empty text, so tests can poll for a log before it is
    // there.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

size_t Count(const std::string& text, const std::string& piece) {
    size_t count = 0;
    // Steps on by one character after a hit, so overlapping matches count too. The log lines
    // counted here cannot overlap.
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++count;
    return count;
}

} // namespace

TEST_F(Server, ExecutableServesRescansOnHangUpAndStopsOnTerm) {
    WriteStandardContent();
    // Port 0 lets the system choose a free port, so the test does not collide with another server;
    // ReadBase then finds out which one it was.
    Child child = Spawn({"serve", "--content", Content().string(), "--port", "0", "--index", ":memory:", "--quiet", "--keep-alive", "1"});
    ASSERT_GT(child.pid, 0);
    const std::string base = ReadBase(child.out);
    ASSERT_FALSE(base.empty());

    EXPECT_EQ(m_http.PostForm(base + "/?module=users&class=vantoARgoVelmorFirstInitMultiRoomsCOUNT", {{"goVelmorARKey02", "26"}}).body, "0{0{1");

    // Taken before the file is written, because the request below asks for the files changed since
    // this moment.
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    Write("groups/26/rooms/122/files/thumbs/T2.jpg", "thumb T2");
    kill(child.pid, SIGHUP);
    // The standard content may have been written in the same second as `now`, so the list can
    // hold other files before the rescan: wait for the new one itself.
    std::string changed;
    // The signal returns at once while the rescan goes on in the server, so the test polls: up to
    // 50 rounds with a pause of 100 ms, about 5 seconds.
    for (int i = 0; i < 50 && changed.find("thumbs/T2.jpg}") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        changed = m_http.PostForm(base + "/?module=users&class=vantoARgoVelmorFilesUPDATEStreaming20",
                                  {{"TimeStampNEWUPDATE", std::to_string(now)}, {"roomID", "122"}}).body;
    }
    EXPECT_NE(changed.find("thumbs/T2.jpg}"), std::string::npos) << changed;

    kill(child.pid, SIGTERM);
    // 0 shows that SIGTERM was taken by the server's own loop; the default action would give 128 +
    // 15 = 143.
    EXPECT_EQ(Wait(child.pid), 0);
    fclose(child.out);
}

TEST_F(Server, ExecutableLogsEveryRequestSoonAndLosesNoneOnAStop) {
    WriteStandardContent();
    const std::filesystem::path log = m_folder.Path() / "server.log";
    Child child = Spawn({"serve", "--content", Content().string(), "--port", "0", "--index", ":memory:", "--keep-alive", "1"}, log);
    ASSERT_GT(child.pid, 0);
    const std::string base = ReadBase(child.out);
    ASSERT_FALSE(base.empty());
    const std::string files = base + "/" + std::string(kToken) + "/376/122/";

    EXPECT_EQ(m_http.Get(files + "targets/T1.jpg").status, 200);
    // bytes=9 is the length of "marker T1". The text stops at "ms=" because the time differs from
    // run to run.
    const std::string first = "GET /" + std::string(kToken) + "/376/122/targets/T1.jpg class=room-file status=200 bytes=9 ms=";
    bool seen = false;
    // Looks for the line while the server is still running, for about 2 seconds, so that the write
    // at shutdown cannot make up for a line held back too long.
    for (int i = 0; i < 40 && !seen; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        seen = ReadFile(log).find(first) != std::string::npos;
    }
    EXPECT_TRUE(seen) << "a request line waits at most a moment while the server runs:\n" << ReadFile(log);

    constexpr int kRequests = 200;
    for (int i = 0; i < kRequests; ++i) EXPECT_EQ(m_http.Get(files + "targets/T9.jpg").status, 404);
    // Sent right after the last answer, when lines may still be waiting in the buffer. The stop
    // has to write them out.
    kill(child.pid, SIGTERM);
    EXPECT_EQ(Wait(child.pid), 0);
    fclose(child.out);
    const std::string missing = "GET /" + std::string(kToken) + "/376/122/targets/T9.jpg class=room-file status=404 bytes=10 ms=";
    // An exact count, so a line written twice fails the test as much as a lost one. bytes=10 in
    // the searched text is the length of "not found\n".
    EXPECT_EQ(Count(ReadFile(log), missing), static_cast<size_t>(kRequests));
}

TEST_F(Server, ExecutableCheckNamesTheFileAndFieldAtFault) {
    WriteStandardContent();
    // Replaces one room file with a version whose title holds braces, and check has to end with 1
    // for it.
    Write("groups/27/rooms/200/room.yaml", "targets:\n  - { id: T5, title: \"Schatz {1}\" }\n");
    Child child = Spawn({"check", "--content", Content().string()});
    ASSERT_GT(child.pid, 0);
    // stdout is read to its end before Wait; a child blocked on a full pipe would not exit.
    ReadAll(child.out);
    fclose(child.out);
    EXPECT_EQ(Wait(child.pid), 1);

    // Writing the standard content again has to replace the changed room file, otherwise the
    // second run would not return 0 either.
    WriteStandardContent();
    child = Spawn({"check", "--content", Content().string()});
    const std::string out = ReadAll(child.out);
    fclose(child.out);
    EXPECT_EQ(Wait(child.pid), 0);
    // check prints rooms as account/id, so this is room 122 of account 376.
    EXPECT_NE(out.find("room 376/122"), std::string::npos) << out;
}

TEST_F(Server, ExecutableHelpListsTheCommands) {
    Child child = Spawn({"--help"});
    const std::string out = ReadAll(child.out);
    fclose(child.out);
    // CLI11 treats a request for help as a success, so the code is 0 although no subcommand was
    // given.
    EXPECT_EQ(Wait(child.pid), 0);
    EXPECT_NE(out.find("serve"), std::string::npos);
    EXPECT_NE(out.find("check"), std::string::npos);
}

TEST_F(Server, ExecutableLogsRefusedRequestsAsTheirOwnAndEscapesWhatClientsSend) {
    WriteStandardContent();
    const std::filesystem::path log = m_folder.Path() / "server.log";
    Child child = Spawn({"serve", "--content", Content().string(), "--port", "0", "--index", ":memory:", "--keep-alive", "1"}, log);
    ASSERT_GT(child.pid, 0);
    const std::string base = ReadBase(child.out);
    ASSERT_FALSE(base.empty());
    // The port follows the last colon; the first one belongs to "http:".
    const int port = std::atoi(base.substr(base.rfind(':') + 1).c_str());

    EXPECT_EQ(m_http.Get(base + "/" + std::string(kToken) + "/376/122/targets/T1.jpg").status, 200);
    // Puts a gap of 300 ms between the good request and the refused one. A time counted from the
    // previous request would be at least that long and miss the 250 ms limit below.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    {
        // httplib refuses this request line itself, before any handler of the server runs.
        RawConnection client(port);
        client.Send("GET / HTTP/9.9\r\nHost: 127.0.0.1\r\n\r\n");
        EXPECT_EQ(client.Read().status, 400);
    }
    {
        RawConnection client(port);
        // Once decoded, the path holds a line break followed by text that looks like a log entry,
        // and an escape character that a terminal would obey.
        client.Send("GET /%0aGET%20/forged%20class=room-file%20status=200%1b[31m HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        EXPECT_EQ(client.Read().status, 404);
    }
    kill(child.pid, SIGTERM);
    EXPECT_EQ(Wait(child.pid), 0);
    fclose(child.out);
    const std::string text = ReadFile(log);
    // The request was refused before it had a path or class, so the log shows "-" for both.
    const size_t refused = text.find("GET - class=- status=400 bytes=");
    ASSERT_NE(refused, std::string::npos) << text;
    // Searches for "ms=" from the refused entry onwards, so the time of the earlier request is not
    // taken by mistake; the 3 skips "ms=" itself.
    const double ms = std::atof(text.c_str() + text.find("ms=", refused) + 3);
    EXPECT_LT(ms, 250.0) << "timed from its own start, not the previous request's";
    // In the log the control characters have to appear as visible text, a backslash followed by
    // x0a or x1b, which keeps the entry on one line.
    EXPECT_NE(text.find("GET /\\x0aGET /forged class=room-file status=200\\x1b[31m class=file status=404"), std::string::npos) << text;
    EXPECT_EQ(text.find('\x1b'), std::string::npos);
    // The forged text may stand inside an entry, but must not begin a line of its own.
    EXPECT_EQ(text.find("\nGET /forged"), std::string::npos);
}

TEST_F(Server, ExecutableKilledLeavesNoIndexAndCrashedLosesNoLogLine) {
    WriteStandardContent();
    // The server gets a temporary folder of its own, so whatever turns up there was put there by
    // the server.
    const std::filesystem::path temporary = m_folder.Path() / "tmp";
    std::filesystem::create_directories(temporary);
    const std::filesystem::path log = m_folder.Path() / "server.log";
    // SIGKILL cannot be caught, so nothing can be tidied up at that point; SIGSEGV leaves a
    // handler the chance to write. Both rounds expect an empty folder, but the log is checked for
    // SIGSEGV alone.
    for (const int signal : {SIGKILL, SIGSEGV}) {
        SCOPED_TRACE(signal == SIGKILL ? "SIGKILL" : "SIGSEGV");
        Child child = Spawn({"serve", "--content", Content().string(), "--port", "0", "--index", ":memory:"}, log, {{"TMPDIR", temporary.string()}});
        ASSERT_GT(child.pid, 0);
        const std::string base = ReadBase(child.out);
        ASSERT_FALSE(base.empty());
        EXPECT_EQ(m_http.Get(base + "/" + std::string(kToken) + "/376/122/targets/T1.jpg").status, 200);
        EXPECT_TRUE(std::filesystem::is_empty(temporary)) << "the index is unlinked as soon as it is open";
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        kill(child.pid, signal);
        // Under AddressSanitizer its own handler reports the SIGSEGV and exits with 1.
        const int exit = Wait(child.pid);
        // A death by signal shows as 128 plus its number: 137 for SIGKILL, 139 for SIGSEGV.
        if (signal == SIGKILL) EXPECT_EQ(exit, 128 + signal);
        else EXPECT_TRUE(exit == 128 + signal || exit == 1) << exit;
        fclose(child.out);
        EXPECT_TRUE(std::filesystem::is_empty(temporary));
        if (signal == SIGSEGV) {
            // Spawn emptied the log for this round, so the line found here comes from the crashed
            // process and not from the one killed before.
            EXPECT_NE(ReadFile(log).find("targets/T1.jpg class=room-file status=200"), std::string::npos) << "the buffered line is written before the crash";
        }
    }
}

TEST_F(Server, ExecutableRefusesWeakTlsWhateverTheSystemPolicy) {
    WriteStandardContent();
    ASSERT_TRUE(MakeTestCertificate(m_folder.Path()));
    // A system policy that would let TLS 1.0 and 1.1 through.
    const std::filesystem::path weak = m_folder.Path() / "weak.cnf";
    // Level 0 and TLS 1.0 are the laxest values the file can ask for here, so a refusal below has
    // to come from the server's own settings. Spawn sets OPENSSL_CONF in the child, and the test's
    // own OpenSSL is unaffected.
    std::ofstream(weak) << "openssl_conf = c\n[c]\nssl_conf = s\n[s]\nsystem_default = d\n[d]\nMinProtocol = TLSv1\nCipherString = DEFAULT@SECLEVEL=0\n";
    Child child = Spawn({"serve", "--content", Content().string(), "--port", "0", "--index", ":memory:", "--quiet", "--tls-cert",
                         (m_folder.Path() / "cert.pem").string(), "--tls-key", (m_folder.Path() / "key.pem").string()},
                        {}, {{"OPENSSL_CONF", weak.string()}});
    ASSERT_GT(child.pid, 0);
    const std::string base = ReadBase(child.out);
    ASSERT_FALSE(base.empty());
    const int port = std::atoi(base.substr(base.rfind(':') + 1).c_str());
    // A failed connection proves little by itself, since the server might not be answering at all.
    // The two that follow have to succeed against the same port, which pins the refusal on the
    // protocol version.
    EXPECT_FALSE(RawConnection(port, true, TLS1_1_VERSION).Connected());
    EXPECT_TRUE(RawConnection(port, true, TLS1_2_VERSION).Connected());
    EXPECT_TRUE(RawConnection(port, true).Connected());
    kill(child.pid, SIGTERM);
    EXPECT_EQ(Wait(child.pid), 0);
    fclose(child.out);

    // A key too weak for security level 2 is refused at the start, under that policy too.
    const std::string weakKey = "openssl req -x509 -newkey rsa:1024 -nodes -days 2 -subj /CN=weak -keyout '" + (m_folder.Path() / "weak-key.pem").string() +
                                "' -out '" + (m_folder.Path() / "weak-cert.pem").string() + "' >/dev/null 2>&1";
    // Needs the openssl command on the machine. The key has 1,024 bits, half of the 2,048 that
    // level 2 asks for in RSA.
    ASSERT_EQ(std::system(weakKey.c_str()), 0);
    child = Spawn({"serve", "--content", Content().string(), "--port", "0", "--index", ":memory:", "--quiet", "--tls-cert",
                   (m_folder.Path() / "weak-cert.pem").string(), "--tls-key", (m_folder.Path() / "weak-key.pem").string()},
                  m_folder.Path() / "weak.log", {{"OPENSSL_CONF", weak.string()}});
    // The refused server exits without printing its address, so this meets the end of the pipe and
    // returns empty text.
    const std::string served = ReadBase(child.out);
    // Had the server started after all, Wait below would block for good, so it is stopped first
    // and the test can report the failure.
    if (!served.empty()) kill(child.pid, SIGTERM);
    EXPECT_TRUE(served.empty()) << "served with a 1024-bit key on " << served;
    fclose(child.out);
    EXPECT_EQ(Wait(child.pid), served.empty() ? 1 : 0);
    // Ties the exit code to its cause: 1 alone could come from some other failure at the start.
    EXPECT_NE(ReadFile(m_folder.Path() / "weak.log").find("cannot load the TLS certificate"), std::string::npos);
}

TEST_F(Server, ExecutableOutOfFileHandlesWaitsAndServesAgain) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers' runtime fails on its own without file handles";
#endif
    WriteStandardContent();
    // The last argument caps the server at 128 open files, fewer than the connections opened
    // below.
    Child child = Spawn({"serve", "--content", Content().string(), "--port", "0", "--index", ":memory:", "--quiet", "--threads", "4"}, {}, {}, 128);
    ASSERT_GT(child.pid, 0);
    const std::string base = ReadBase(child.out);
    ASSERT_FALSE(base.empty());
    const int port = std::atoi(base.substr(base.rfind(':') + 1).c_str());
    // Processor time the server has used so far, in seconds. The loop skips 13 fields of the stat
    // line and leaves the stream at user and system ticks; at 100 ticks a second, 100 + 20 ticks
    // are 1.2 s. It counts on a command name without spaces, since that is the second field.
    const auto cpuSeconds = [&] {
        std::ifstream stat("/proc/" + std::to_string(child.pid) + "/stat");
        std::string field;
        for (int i = 1; i < 14 && stat >> field;) ++i;  // fields 14 and 15: user and system ticks
        long user = 0, system = 0;
        stat >> user >> system;
        return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
    };
    {
        // Holds the 200 connections open until the end of the block, more than the server has
        // handles for, so the rest wait in the backlog.
        std::vector<std::unique_ptr<RawConnection>> flood;
        for (int i = 0; i < 200; ++i) flood.push_back(std::make_unique<RawConnection>(port));
        // Lets the burst of accepting settle, so that its cost is not counted in the measurement.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const double before = cpuSeconds();
        std::this_thread::sleep_for(std::chrono::seconds(1));
        // A listening socket that keeps reporting a connection it cannot take would spin a worker.
        EXPECT_LT(cpuSeconds() - before, 0.5) << "the server spins while out of file handles";
    }
    bool served = false;
    // The flood is gone by now, but the server needs time to notice the closed connections and
    // free their handles, so the request is tried again for some seconds.
    for (int i = 0; i < 50 && !served; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        served = m_http.Get(base + "/" + std::string(kToken) + "/376/122/targets/T1.jpg").status == 200;
    }
    EXPECT_TRUE(served) << "the connections waiting in the backlog are taken once handles are free";
    kill(child.pid, SIGTERM);
    // Running out of handles must not have damaged the server either: it still stops in order.
    EXPECT_EQ(Wait(child.pid), 0);
    fclose(child.out);
}

} // namespace zeko::server::test
