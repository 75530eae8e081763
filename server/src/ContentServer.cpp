/*
 * Serves a content folder over HTTP or HTTPS: POST bodies are answered as control or admin
 * requests, GET and HEAD requests as files. A scan loads the folder, updates the database index
 * and the search rows in one transaction and then publishes an immutable snapshot that requests
 * read without a lock. Create runs the first scan and Start opens the port, in that order, because
 * the handlers dereference the snapshot unchecked. Later scans come from a timer thread, the admin
 * endpoint or Rescan, and one that fails leaves the old snapshot in service. Per-request facts
 * travel from the front end to the handlers and the access log in a thread-local.
 */
#include "zeko/server/ContentServer.h"

#include <fcntl.h>
#include <httplib.h>
#include <spdlog/spdlog.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <thread>

#include "Answers.h"
#include "BufferedLogSink.h"
#include "ByteRange.h"
#include "ConnectionStream.h"
#include "ContentLoader.h"
#include "FileHash.h"
#include "FileIndex.h"
#include "Form.h"
#include "HttpFrontEnd.h"
#include "Paths.h"
#include "RequestTable.h"
#include "SearchIndex.h"
#include "TextRules.h"
#include "TlsContext.h"

namespace zeko::server {

std::string DefaultPathToken() { return ZEKO_SERVER_DEFAULT_PATH_TOKEN; }

namespace {

// Start uses this one limit for the front end, for httplib and for the body reader; with different
// values the smallest would decide and the 413 answer would no longer match the reader's own
// check.
constexpr size_t kMaxBody = 64 * 1024;
// Size of the read buffer that each worker thread keeps once it has sent a file by copying. A 600
// KiB piece is read as 256, 256 and 88 KiB when no read comes up short.
constexpr size_t kChunk = 256 * 1024;

// Start asks this to decide whether plain HTTP needs allowPlainHttpOnAnyHost. The text is compared
// as configured and no name is resolved; rfind with position 0 is a prefix test that does not
// search the rest of the string.
bool IsLoopbackHost(const std::string& host) {
    return host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0;
}

// Works on the peer's numeric address. The "::ffff:127." form is an IPv4 client as a dual-stack
// IPv6 socket reports it, so without it such local clients would be refused.
bool IsLoopbackPeer(const std::string& address) {
    return address == "::1" || address.rfind("127.", 0) == 0 || address.rfind("::ffff:127.", 0) == 0;
}

// A Host header that names this machine's loopback ("127.0.0.1:8080", "localhost", "[::1]:8080").
// Anything else reaching a loopback socket comes from a name that was made to point here (DNS
// rebinding).
bool IsLoopbackHostHeader(std::string_view host) {
    // HTTP/1.0 clients may send no Host at all; that counts as not loopback.
    if (host.empty()) return false;
    // IPv6 literals are bracketed because they contain colons themselves. For "[::1]:8080" close
    // is 4, rest is ":8080" and the name compared is the three characters "::1"; after the bracket
    // nothing but a colon and digits may follow.
    if (host.front() == '[') {
        const size_t close = host.find(']');
        if (close == std::string_view::npos) return false;
        const std::string_view rest = host.substr(close + 1);
        if (!rest.empty() && (rest.front() != ':' || rest.find_first_not_of("0123456789", 1) != std::string_view::npos)) return false;
        return host.substr(1, close - 1) == "::1";
    }
    // Without a colon find gives npos, so substr takes the whole header and the port check is
    // skipped. "localhost:8080" splits at 9 into the name and a port that must be all digits.
    const size_t colon = host.find(':');
    const std::string_view name = host.substr(0, colon);
    if (colon != std::string_view::npos && host.find_first_not_of("0123456789", colon + 1) != std::string_view::npos) return false;
    if (name == "localhost") return true;
    if (name.rfind("127.", 0) != 0) return false;
    // The prefix alone is not enough: "127.example.com" begins with "127." too, but its letters
    // fail this test.
    return name.find_first_not_of("0123456789.") == std::string_view::npos;
}

// The table holds lower-case extensions with their dot and is searched in order. An extension it
// lacks, or none, gives the generic binary type, which browsers usually download instead of
// showing.
std::string ContentType(std::string_view path) {
    const std::string ext = LowerExtension(path);
    static const std::pair<std::string_view, std::string_view> kTypes[] = {
        {".jpg", "image/jpeg"}, {".jpeg", "image/jpeg"}, {".png", "image/png"}, {".webp", "image/webp"}, {".gif", "image/gif"},
        {".svg", "image/svg+xml"}, {".mp4", "video/mp4"}, {".m4v", "video/mp4"}, {".webm", "video/webm"}, {".ogv", "video/ogg"},
        {".ogg", "audio/ogg"}, {".mp3", "audio/mpeg"}, {".m4a", "audio/mp4"}, {".wav", "audio/wav"}, {".pdf", "application/pdf"},
        {".txt", "text/plain; charset=utf-8"}, {".dat", "text/plain; charset=utf-8"}, {".json", "application/json"},
        {".html", "text/html; charset=utf-8"},
    };
    for (const auto& [e, type] : kTypes) {
        if (e == ext) return std::string(type);
    }
    return "application/octet-stream";
}

// Picks the state folder from XDG_STATE_HOME, then HOME, then the temporary directory; a variable
// that is set but empty counts as unset. The file name carries a hash of the content folder's
// path, so servers for different folders do not share an index.
std::string DefaultIndexPath(const std::filesystem::path& contentDir) {
    std::filesystem::path state;
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && *xdg) state = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home) state = std::filesystem::path(home) / ".local" / "state";
    else state = std::filesystem::temp_directory_path();
    std::error_code error;
    // Resolving links and dots first gives two spellings of one folder the same index. The weak
    // form also accepts a path whose last parts do not exist yet.
    const std::string absolute = std::filesystem::weakly_canonical(contentDir, error).string();
    return (state / "zeko-server" / ("index-" + HashBytes(absolute).substr(0, 16) + ".sqlite")).string();
}

// Generations are unique in the process, so a worker's cached snapshot can never be mistaken for
// the current one of another server.
std::uint64_t NextGeneration() {
    // Pre-increment makes the first number 1, which leaves 0 to mean that a server has published
    // nothing yet.
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

// What the access log needs of the request in flight on this worker thread.
struct RequestLog {
    std::chrono::steady_clock::time_point started;
    std::string_view requestClass = "-";  // names of static storage only
    // The Range header, which the front end takes out of the request (httplib's own range code
    // has no bounds checks), for the file handler to answer.
    bool hasRange = false;
    // Meaningful only while hasRange is true.
    std::string range;
};
// Filled by the onRequest hook in Start and read by Range and the logger, which relies on one
// request staying on one thread from the hook to the log line.
thread_local RequestLog t_requestLog;

} // namespace

// Holds the server's whole state and the handlers that httplib calls back with this pointer, so it
// must outlive the front end's threads. Three mutexes have separate jobs: rescanMutex makes scans
// run one at a time, snapshotMutex covers the short swap of the snapshot, and stopMutex guards the
// stopping flag.
struct ContentServer::Impl {
    ServerOptions options;
    std::string filePrefix;  // "/<path token>/"
    std::shared_ptr<spdlog::logger> log;
    // Declared before index and search, which are built on *db: members are destroyed in reverse
    // order, so the database goes last.
    std::unique_ptr<Database> db;
    std::unique_ptr<FileIndex> index;
    std::unique_ptr<SearchIndex> search;
    FaultInjector faults;

    // Guards snapshot together with the store to generation, so whoever holds it sees a matching
    // pair.
    std::mutex snapshotMutex;
    std::shared_ptr<const Snapshot> snapshot;
    std::atomic<std::uint64_t> generation{0};
    // Held for a whole Scan. The timer, the admin endpoint and Rescan can ask at the same moment;
    // the later one waits and then scans again.
    std::mutex rescanMutex;

    // Declared before http because the front end gets a raw pointer to this context and must be
    // destroyed first.
    TlsContext tlsContext;
    std::unique_ptr<HttpFrontEnd> http;
    std::thread rescanThread;
    // The port actually bound, taken from the front end's answer; 0 until Start has succeeded.
    int port = 0;
    bool tls = false;

    std::mutex stopMutex;
    std::condition_variable stopSignal;
    // Written and read under stopMutex. Once Stop has set it, nothing here sets it back.
    bool stopping = false;

    // Unix seconds. A clock given in the options replaces the system time for scans and control
    // answers alike.
    std::int64_t Now() const { return options.clock ? options.clock() : static_cast<std::int64_t>(std::time(nullptr)); }

    // The current snapshot. Worker threads keep their own reference and renew it only when a scan
    // has published a new one, so requests share no reference count and take no lock.
    const std::shared_ptr<const Snapshot>& Current() {
        // One cache per thread, shared by all servers in the process, because a thread_local in a
        // member function does not belong to an object. Generations that are unique in the process
        // keep two servers apart here.
        thread_local struct {
            std::uint64_t generation = 0;
            std::shared_ptr<const Snapshot> snapshot;
        } cached;
        const std::uint64_t now = generation.load(std::memory_order_acquire);
        if (cached.generation != now) {
            std::lock_guard lock(snapshotMutex);
            cached.snapshot = snapshot;
            // Read again under the lock, since a scan may have published between the first load
            // and the lock. Storing the older number with the newer snapshot would only cause a
            // needless renewal, but this way the pair matches.
            cached.generation = generation.load(std::memory_order_relaxed);
        }
        return cached.snapshot;
    }

    // Loads the folder, writes index and search rows in one transaction, builds the next snapshot
    // and swaps it in. Any error returns before the swap, so requests go on with the old snapshot.
    Result<RescanReport> Scan() {
        std::lock_guard scanLock(rescanMutex);
        const auto started = std::chrono::steady_clock::now();
        // A copy, not the reference Current returns, so the old content stays alive while
        // LoadContent takes unchanged hashes and texts from it. It is null on the first scan, and
        // every file is read then.
        const std::shared_ptr<const Snapshot> previous = Current();
        auto content = LoadContent(options.contentDir, previous ? &previous->content : nullptr);
        if (!content) return Error{content.error()};
        for (const auto& warning : content->warnings) log->warn("{}", warning);
        // The index, the search items and the snapshot change together: readers see the committed
        // index of the old snapshot until the new snapshot is published right after the commit.
        auto writer = db->Write();
        // IMMEDIATE takes SQLite's write lock at once. A competing writer is met here, where
        // nothing needs undoing, and not halfway through the changes.
        if (auto r = writer.Exec("BEGIN IMMEDIATE"); !r) return Error{"index: " + r.error()};
        // The exit for errors after BEGIN. The rollback's own result is dropped because the first
        // error is the one worth reporting.
        const auto abandon = [&](const std::string& error) -> Result<RescanReport> {
            (void)writer.Exec("ROLLBACK");
            return Error{error};
        };
        const std::int64_t now = Now();
        auto report = index->Apply(writer, *content, now);
        if (!report) return abandon(report.error());
        // Asked through the same writer inside the transaction, so the stamps take in the rows
        // Apply has just changed but not yet committed.
        const Stamps stamps = index->StampsOf(writer, *content, now);
        if (auto r = search->Replace(writer, *content, stamps.roomContent); !r) return abandon(r.error());
        // Moves the content out; nothing below may read *content. The report is a separate object
        // and stays usable.
        auto next = BuildSnapshot(std::move(*content), stamps);
        if (auto r = writer.Exec("COMMIT"); !r) return abandon("index: " + r.error());
        {
            std::lock_guard lock(snapshotMutex);
            snapshot = std::move(next);
            // Stored after the snapshot and under the same lock, so a worker that notices the new
            // number finds the new snapshot when it takes the lock.
            generation.store(NextGeneration(), std::memory_order_release);
        }
        // Covers loading, hashing and the database work, but not the wait for rescanMutex, because
        // started is read after that lock is taken.
        report->seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        return report;
    }

    // Waits up to delay; returns early when the server stops.
    void Sleep(std::chrono::milliseconds delay) {
        // The predicate makes the wait ignore spurious wake-ups and return at once when stopping
        // is already set, so an injected delay does not hold up Stop.
        std::unique_lock lock(stopMutex);
        stopSignal.wait_for(lock, delay, [&] { return stopping; });
    }

    // Replaces a finished answer by an injected fault. Any kind other than Status is treated as a
    // cut, so callers check for None first.
    void AnswerFault(const FaultAction& action, httplib::Response& res, std::string body, const std::string& contentType) {
        if (action.kind == FaultAction::Kind::Status) {
            res.status = action.status;
            res.set_content("fault injected\n", "text/plain");
            return;
        }
        // A cut: announce the whole length, send half, then drop the connection.
        auto shared = std::make_shared<std::string>(std::move(body));
        // Returning false tells httplib that the provider failed, and it closes the connection.
        // For a body of 10 bytes the client is told 10, gets 5 and sees the transfer end early.
        // The shared pointer keeps the body alive, as the provider runs after the handler has
        // returned.
        res.set_content_provider(shared->size(), contentType, [shared](size_t offset, size_t, httplib::DataSink& sink) {
            const size_t half = shared->size() / 2;
            if (offset < half) sink.write(shared->data() + offset, half - offset);
            return false;
        });
    }

    // Checks path, query, content type, encoding and form fields in that order, then lets the
    // request kind's own handler build the reply. Until the kind is known the log shows the class
    // "control".
    void HandleControl(const httplib::Request& req, const std::string& body, httplib::Response& res) {
        t_requestLog.requestClass = "control";
        if (req.path != "/") return Plain(res, 404, "not found");
        const size_t question = req.target.find('?');
        // The query is cut from the raw target and parsed by ParseForm, so it follows the same
        // rules as the body instead of httplib's own parameter parsing.
        const std::string_view query = question == std::string::npos ? std::string_view{} : std::string_view(req.target).substr(question + 1);
        auto queryFields = ParseForm(query, 2);
        if (!queryFields) return Plain(res, 400, queryFields.error());
        std::string module, requestClass;
        for (const auto& field : *queryFields) {
            if (field.name == "module") module = field.value;
            else if (field.name == "class") requestClass = field.value;
            else return Plain(res, 400, "unknown query parameter");
        }
        // With any module but "users" the class is not even looked up, and both cases give the
        // same 404.
        const RequestKind* kind = module == "users" ? FindRequestByClass(requestClass) : nullptr;
        if (!kind) return Plain(res, 404, "unknown request class");
        t_requestLog.requestClass = kind->shortName;

        const std::string type = req.get_header_value("Content-Type");
        // A missing Content-Type is accepted. The prefix test lets parameters such as ";
        // charset=UTF-8" follow the type.
        if (!type.empty() && type.rfind("application/x-www-form-urlencoded", 0) != 0) return Plain(res, 400, "the body must be an HTML form");
        if (!IsValidUtf8(body)) return Plain(res, 400, "the body is not UTF-8");
        auto form = ParseForm(body, MaxFormFields());
        if (!form) return Plain(res, 400, form.error());
        if (std::string problem = CheckForm(*kind, *form); !problem.empty()) return Plain(res, 400, problem);

        const FaultAction fault = faults.Decide(kind->shortName, false);
        if (fault.delay.count() > 0) Sleep(fault.delay);
        // Taken after the delay, so a delayed request answers from the content current at its end.
        // The one reference then serves the whole request: a scan publishing meanwhile does not
        // mix old and new content in one reply.
        const auto& current = Current();
        const RequestContext context{*current, *index, *search, Now(), *form};
        Reply reply = kind->handler(context);
        // Faults replace successful replies only; an error from the handler goes out unchanged.
        // The handler has run in either case.
        if (fault.kind != FaultAction::Kind::None && reply.status == 200) {
            return AnswerFault(fault, res, std::move(reply.body), "text/plain; charset=utf-8");
        }
        res.status = reply.status;
        res.set_content(std::move(reply.body), "text/plain; charset=utf-8");
    }

    static void Plain(httplib::Response& res, int status, const std::string& text) {
        res.status = status;
        res.set_content(text + "\n", "text/plain; charset=utf-8");
    }

    // Resolves "/<token>/Grupe/<group>/<path>" or "/<token>/<account>/<room>/<path>" through the
    // snapshot's maps and sends the file from memory or disk. The request path is never joined to
    // a folder: only a file the scan has listed can be found, and its stored absolute path is the
    // one opened.
    void HandleFile(const httplib::Request& req, httplib::Response& res) {
        t_requestLog.requestClass = "file";
        if (req.path.rfind(filePrefix, 0) != 0) return Plain(res, 404, "not found");
        const std::string_view rest = std::string_view(req.path).substr(filePrefix.size());
        const auto& current = Current();
        const Content& content = current->content;

        // Puts the part before the first slash into first and returns what follows: "a/b/c" gives
        // "a" and "b/c". No slash gives nullopt. The results are views into req.path, which lives
        // as long as the request.
        const auto split = [](std::string_view text, std::string_view& first) -> std::optional<std::string_view> {
            const size_t slash = text.find('/');
            if (slash == std::string_view::npos) return std::nullopt;
            first = text.substr(0, slash);
            return text.substr(slash + 1);
        };
        std::string_view first, second;
        auto afterFirst = split(rest, first);
        if (!afterFirst) return Plain(res, 404, "not found");
        auto afterSecond = split(*afterFirst, second);
        if (!afterSecond) return Plain(res, 404, "not found");

        const ContentFile* file = nullptr;
        std::string_view shortName;
        if (first == "Grupe") {
            shortName = "group-file";
            t_requestLog.requestClass = shortName;
            // Checked before any lookup, so a malformed path answers 400 even when the group does
            // not exist.
            if (auto problem = RequestPathProblem(*afterSecond)) return Plain(res, 400, *problem);
            const Group* group = content.FindGroup(second);
            if (!group) return Plain(res, 404, "not found");
            const std::string_view path = *afterSecond;
            if (auto it = group->fileByPath.find(path); it != group->fileByPath.end()) {
                file = &group->files[it->second];
            } else if (auto source = group->roomPictureSource.find(path); source != group->roomPictureSource.end()) {
                // The group may also offer a picture that lies in one of its rooms; the entry
                // names the room and the path there. The room is used unchecked below, so
                // roomPictureSource may name only rooms of the same Content.
                const Room* room = content.FindRoom(source->second.first);
                if (auto rit = room->fileByPath.find(source->second.second); rit != room->fileByPath.end()) file = &room->files[rit->second];
            }
        } else {
            const Room* room = content.FindRoom(second);
            // The account in the path must be the room's own; a wrong one looks the same to the
            // client as an unknown room.
            if (!room || room->account != first) return Plain(res, 404, "not found");
            std::string_view path = *afterSecond;
            // Both spellings occur because a doubled slash after the room leaves one at the front
            // of the rest.
            const bool design = path.rfind("/DeviceImages/", 0) == 0 || path.rfind("DeviceImages/", 0) == 0;
            shortName = design ? "design-picture" : "room-file";
            t_requestLog.requestClass = shortName;
            // Searching from index 1 skips a leading slash. "/DeviceImages/a.png" has its next
            // slash at 13 and loses 14 characters, "DeviceImages/a.png" has it at 12 and loses 13;
            // both leave "a.png".
            if (design) path.remove_prefix(path.find('/', 1) + 1);
            if (auto problem = RequestPathProblem(path)) return Plain(res, 400, *problem);
            if (design) {
                if (auto it = room->designPictureByName.find(path); it != room->designPictureByName.end()) file = &room->files[it->second];
            } else if (auto it = room->fileByPath.find(path); it != room->fileByPath.end()) {
                file = &room->files[it->second];
            }
        }
        // The maps should hold served classes only; this keeps record files from going out even if
        // one were entered.
        if (!file || (file->cls != FileClass::Content && file->cls != FileClass::Text && file->cls != FileClass::DesignPicture)) {
            return Plain(res, 404, "not found");
        }

        // Reached only for a file that was found, so a 404 takes no fault decision. The file
        // pointer stays valid through the delay because this thread's snapshot is renewed only by
        // its next call to Current.
        const FaultAction fault = faults.Decide(shortName, true);
        if (fault.delay.count() > 0) Sleep(fault.delay);
        if (fault.kind == FaultAction::Kind::Status) return AnswerFault(fault, res, {}, {});

        const std::string type = ContentType(file->path);
        const bool cut = fault.kind == FaultAction::Kind::Cut;
        if (file->cls == FileClass::Text) {
            // Served as the app writes an inline text: UTF-8 with a byte-order mark.
            std::string body = std::string(kByteOrderMark) + file->text;
            if (cut) return AnswerFault(fault, res, std::move(body), type);
            return ServeBytes(req, res, std::make_shared<const std::string>(std::move(body)), type);
        }
        // A cut passes over the kept bytes because the halving is done in the disk branch below.
        if (file->bytes && !cut) return ServeBytes(req, res, file->bytes, type);
        // O_NOFOLLOW refuses a symbolic link put in the file's place since the scan, and O_CLOEXEC
        // keeps the descriptor out of child processes.
        const int fd = ::open(file->absolute.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) return Plain(res, 404, "not found");
        struct stat st {};
        // Asks the open descriptor, not the path, so type and size belong to the very file that
        // will be read even if the path is replaced meanwhile.
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            return Plain(res, 404, "not found");
        }
        const auto size = static_cast<size_t>(st.st_size);
        // A cut announces the whole file and sends its first half, whatever range was asked for.
        const ByteRange range = cut ? ByteRange{} : Range(req, res, size);
        // Range has already written the 416 answer. The descriptor must be closed here because no
        // provider has taken it over.
        if (range.kind == ByteRange::Kind::Unsatisfiable) {
            ::close(fd);
            return;
        }
        // from is the place in the file, while the provider's offsets count from the start of the
        // answer. For bytes 100 to 149 from is 100 and length 50, and offset 0 reads file position
        // 100.
        const size_t from = range.kind == ByteRange::Kind::Part ? range.first : 0;
        const size_t length = range.kind == ByteRange::Kind::Part ? range.length : size;
        res.set_content_provider(
            length, type.c_str(),
            [fd, from, length, cut](size_t offset, size_t count, httplib::DataSink& sink) {
                // httplib asks for pieces of [0, length); anything else is refused, never read.
                if (offset > length || count > length - offset) return false;
                // A cut of a 1,000-byte file stops at 500 although 1,000 were announced. The first
                // test above rules out overflow in offset + count.
                const size_t end = cut ? std::min(offset + count, length / 2) : offset + count;
                if (ConnectionStream* connection = ConnectionStream::Current(); connection && connection->CanSendFile() && end > offset) {
                    // The connection is told which part of the file to send, and the write that
                    // follows carries just a length and no buffer. The two calls belong together,
                    // with no other write between them.
                    connection->SendFileOnNextWrite(fd, static_cast<off_t>(from + offset), end - offset);
                    return sink.write(nullptr, end - offset) && !cut;
                }
                // One buffer per worker thread: a fresh one per answer costs more than the copy.
                thread_local const std::unique_ptr<char[]> buffer(new char[kChunk]);
                while (offset < end) {
                    const size_t want = std::min(kChunk, end - offset);
                    // pread takes its own position and leaves the descriptor's alone. A result of
                    // 0 before end means the file has shrunk since fstat; the answer is then
                    // broken off, as its announced length can no longer be met.
                    const ssize_t n = ::pread(fd, buffer.get(), want, static_cast<off_t>(from + offset));
                    if (n <= 0) return false;
                    if (!sink.write(buffer.get(), static_cast<size_t>(n))) return false;
                    offset += static_cast<size_t>(n);
                }
                return !cut;
            },
            [fd](bool) { ::close(fd); });
    }

    // The request's Range against a file of size: sets the 206 or 416 status and headers.
    static ByteRange Range(const httplib::Request& req, httplib::Response& res, size_t size) {
        res.set_header("Accept-Ranges", "bytes");
        // The default value means the whole file: callers act only on Part and Unsatisfiable.
        if (!t_requestLog.hasRange || (req.method != "GET" && req.method != "HEAD")) return {};
        const ByteRange range = ResolveRange(t_requestLog.range, size);
        if (range.kind == ByteRange::Kind::Unsatisfiable) {
            res.set_header("Content-Range", "bytes */" + std::to_string(size));
            // Sets status and body, so a caller that gets Unsatisfiable must return without adding
            // content of its own.
            Plain(res, 416, "range not satisfiable");
        } else if (range.kind == ByteRange::Kind::Part) {
            res.status = 206;
            // The last position is inclusive, hence the minus one: first 100 and length 50 of a
            // 1,000-byte file give "bytes 100-149/1000".
            res.set_header("Content-Range", "bytes " + std::to_string(range.first) + "-" + std::to_string(range.first + range.length - 1) +
                                                "/" + std::to_string(size));
        }
        return range;
    }

    // A file whose bytes are in memory: a small file read by the scan (no file system call, and
    // the bytes are those the index hashed) or a text.
    static void ServeBytes(const httplib::Request& req, httplib::Response& res, std::shared_ptr<const std::string> bytes, const std::string& type) {
        const ByteRange range = Range(req, res, bytes->size());
        if (range.kind == ByteRange::Kind::Unsatisfiable) return;
        const size_t first = range.kind == ByteRange::Kind::Part ? range.first : 0;
        const size_t length = range.kind == ByteRange::Kind::Part ? range.length : bytes->size();
        // The lambda shares ownership of the bytes, so they survive a new snapshot replacing the
        // old one during a slow transfer. The length was read before the move leaves the parameter
        // empty.
        res.set_content_provider(length, type.c_str(), [bytes = std::move(bytes), first, length](size_t offset, size_t count, httplib::DataSink& sink) {
            if (offset > length || count > length - offset) return false;
            return sink.write(bytes->data() + first + offset, count);
        });
    }

    // Answers the rescan and fault commands, after tests of the option, the peer address, Host,
    // Origin and content type. All of them come before the path is looked at, so nothing is
    // changed for a caller that fails one.
    void HandleAdmin(const httplib::Request& req, const std::string& body, httplib::Response& res) {
        t_requestLog.requestClass = "admin";
        if (!options.adminEndpoint) return Plain(res, 404, "not found");
        if (!IsLoopbackPeer(req.remote_addr)) return Plain(res, 403, "the admin endpoint answers loopback clients only");
        // A web page in a browser on this machine reaches loopback too: by a cross-site form (its
        // Origin names another site) or by a name rebound to 127.0.0.1 (its Host is that name).
        // A page can send neither a loopback Host nor, without a preflight, another content type.
        const std::string host = req.get_header_value("Host");
        if (!IsLoopbackHostHeader(host)) return Plain(res, 403, "the admin endpoint answers requests for a loopback host only");
        if (req.has_header("Origin") && req.get_header_value("Origin") != (tls ? "https://" : "http://") + host) {
            return Plain(res, 403, "the admin endpoint answers no cross-site requests");
        }
        if (req.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) != 0) {
            return Plain(res, 415, "the admin endpoint takes HTML forms only");
        }
        if (req.path == "/_zeko/rescan") {
            auto report = Scan();
            // The content on disk was refused or the index could not be written; the server goes
            // on with its last snapshot.
            if (!report) return Plain(res, 409, report.error());
            return Plain(res, 200, "added " + std::to_string(report->added) + " changed " + std::to_string(report->changed) +
                                       " deleted " + std::to_string(report->deleted));
        }
        if (req.path != "/_zeko/faults") return Plain(res, 404, "not found");
        auto form = ParseForm(body, 5);
        if (!form) return Plain(res, 400, form.error());
        // The defaults make a short form enough: mode=status with a class injects a 500.
        std::string mode, cls, status = "500", ms = "0", n = "0";
        for (const auto& f : *form) {
            if (f.name == "mode") mode = f.value;
            else if (f.name == "class") cls = f.value;
            else if (f.name == "status") status = f.value;
            else if (f.name == "ms") ms = f.value;
            else if (f.name == "n") n = f.value;
            else return Plain(res, 400, "unknown form field " + f.name);
        }
        // Text that does not start with a number becomes 0, because strtol's end pointer is not
        // asked for.
        const auto number = [](const std::string& text) { return static_cast<int>(std::strtol(text.c_str(), nullptr, 10)); };
        // Only the modes that take a class can clear this; nth-file and clear have no class to get
        // wrong.
        bool ok = true;
        if (mode == "status") ok = faults.SetStatus(cls, number(status));
        else if (mode == "cut") ok = faults.SetCut(cls);
        else if (mode == "delay") ok = faults.SetDelay(cls, std::chrono::milliseconds(number(ms)));
        else if (mode == "nth-file") faults.FailNthFile(number(n), number(status));
        else if (mode == "clear") faults.Clear();
        else return Plain(res, 400, "mode is one of status, cut, delay, nth-file, clear");
        if (!ok) return Plain(res, 400, "unknown request class '" + cls + "'");
        Plain(res, 200, "ok");
    }

    // Settles TLS and limits, installs the hooks and handlers, then opens the port and last starts
    // the rescan thread. The handlers must be in place before http->Start, since requests can
    // arrive as soon as it listens.
    Result<void> Start() {
        FrontEndOptions frontEnd;
        if (!options.tlsCertFile.empty() || !options.tlsKeyFile.empty()) {
            // One half of the pair is an error and not a reason to fall back to plain HTTP.
            if (options.tlsCertFile.empty() || options.tlsKeyFile.empty()) return Error{"TLS needs both a certificate and a key"};
            auto context = MakeServerTlsContext(options.tlsCertFile, options.tlsKeyFile);
            if (!context) return Error{context.error()};
            tlsContext = std::move(*context);
            frontEnd.tls = tlsContext.get();
            tls = true;
        } else if (!IsLoopbackHost(options.host) && !options.allowPlainHttpOnAnyHost) {
            return Error{"plain HTTP is for loopback hosts only; give --tls-cert and --tls-key to serve " + options.host};
        }
        frontEnd.host = options.host;
        frontEnd.port = options.port;
        frontEnd.threads = std::max(1, options.threads);
        frontEnd.headTimeout = options.headTimeout;
        // The lower bounds keep a zero or negative setting usable: a keepAliveTimeout of 0 gives
        // 100 ms here and 1 in the header value below.
        frontEnd.idleTimeout = std::max<std::chrono::milliseconds>(std::chrono::milliseconds(100), options.keepAliveTimeout);
        frontEnd.maxConnections = std::max<size_t>(1, options.maxConnections);
        frontEnd.limits.maxBody = kMaxBody;
        http = std::make_unique<HttpFrontEnd>();
        http->set_payload_max_length(kMaxBody);
        // Only for the Keep-Alive header of answers: the front end closes idle connections itself.
        http->set_keep_alive_max_count(1'000'000);
        http->set_keep_alive_timeout(std::max<time_t>(1, options.keepAliveTimeout.count()));
        // Runs before a request is handled and overwrites the thread's leftovers from the one
        // before; otherwise a Range could carry over to the next request.
        http->onRequest = [](const Frame& frame) {
            t_requestLog.started = std::chrono::steady_clock::now();
            t_requestLog.requestClass = "-";
            t_requestLog.hasRange = frame.hasRange;
            t_requestLog.range = frame.range;
        };
        if (options.logRequests) {
            // Requests the front end turns away itself get their log line here, with fixed values
            // for class, bytes and time because no handler ran.
            http->onRefused = [this](std::string_view method, std::string_view target, int status) {
                log->info("{} {} class=- status={} bytes=0 ms=0.0", method, target, status);
            };
        }
        // Files are answered before routing: httplib reads no body for GET and HEAD, and its
        // route patterns are regular expressions matched against every path.
        http->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
            if (req.method != "GET" && req.method != "HEAD") return httplib::Server::HandlerResponse::Unhandled;
            HandleFile(req, res);
            return httplib::Server::HandlerResponse::Handled;
        });
        // Bodies are read here rather than by httplib, which would parse form bodies itself and
        // refuse those over 8 KiB; the one limit is the payload limit (413 past kMaxBody).
        http->Post(".*", [this](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
            std::string body;
            const bool read = reader([&](const char* data, size_t length) {
                body.append(data, length);
                // Returning false stops the reading once the limit is passed. A body of 65,536
                // bytes is accepted; one more makes it too long, and the size test below turns
                // that into 413 while other read failures give 400.
                return body.size() <= kMaxBody;
            });
            if (!read) return Plain(res, res.status == 413 || body.size() > kMaxBody ? 413 : 400, "the body cannot be read or is too long");
            if (req.path.rfind("/_zeko/", 0) == 0) return HandleAdmin(req, body, res);
            HandleControl(req, body, res);
        });
        http->set_exception_handler([this](const httplib::Request&, httplib::Response& res, std::exception_ptr error) {
            try {
                if (error) std::rethrow_exception(error);
            } catch (const std::exception& e) {
                log->error("request failed: {}", e.what());
            }
            // The client gets a fixed text; the exception's message goes to the log only.
            Plain(res, 500, "internal error");
        });
        if (options.logRequests) {
            http->set_logger([this](const httplib::Request& req, const httplib::Response& res) {
                const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t_requestLog.started).count();
                // Answers sent by a provider have an empty body, so their announced length is
                // logged. For a cut that is the whole length, not the half that was sent.
                const size_t bytes = res.content_length_ ? res.content_length_ : res.body.size();
                // A request httplib refused may have no method or path yet.
                log->info("{} {} class={} status={} bytes={} ms={:.1f}", req.method.empty() ? "-" : req.method, req.path.empty() ? "-" : req.path,
                          t_requestLog.requestClass, res.status, bytes, ms);
            });
        }
        auto bound = http->Start(frontEnd);
        if (!bound) return Error{bound.error()};
        port = *bound;
        if (options.rescanInterval.count() > 0) {
            rescanThread = std::thread([this] {
                std::unique_lock lock(stopMutex);
                // wait_for returns the predicate: false means the interval has passed, true that
                // the server is stopping. The first pass comes one interval after Start, as Create
                // has already scanned.
                while (!stopSignal.wait_for(lock, options.rescanInterval, [&] { return stopping; })) {
                    // Released during the scan so that Stop can set the flag and delayed requests
                    // can wait without being held up by disk work.
                    lock.unlock();
                    if (auto report = Scan(); !report) log->error("rescan refused, still serving the last good content: {}", report.error());
                    else if (report->added + report->changed + report->deleted > 0) {
                        log->info("rescan: {} added, {} changed, {} deleted", report->added, report->changed, report->deleted);
                    }
                    lock.lock();
                }
            });
        }
        log->info("serving {} on {}://{}:{}/ (path token {}...)", options.contentDir.string(), tls ? "https" : "http", options.host, port,
                  options.pathToken.substr(0, 4));
        return {};
    }

    // Sets the flag, wakes the sleepers, then stops the front end and joins the timer thread. The
    // wake-up comes first so that workers inside an injected delay can finish. It also works when
    // Start was never called: http is null and the thread is not joinable then.
    void Stop() {
        {
            // Changing the flag under the lock closes the gap between a waiter's test and its
            // sleep, in which a notification would be lost.
            std::lock_guard lock(stopMutex);
            stopping = true;
        }
        stopSignal.notify_all();
        if (http) http->Stop();
        if (rescanThread.joinable()) rescanThread.join();
        log->flush();
    }
};

ContentServer::ContentServer(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

// Stop must run before the members go: destroying a std::thread that is still joinable ends the
// process.
ContentServer::~ContentServer() { Stop(); }

// Prepares everything short of listening: log, index, search tables and the first scan. If that
// scan fails there is no server at all, because there is no earlier content to fall back on.
Result<std::unique_ptr<ContentServer>> ContentServer::Create(ServerOptions options) {
    auto impl = std::make_unique<Impl>();
    impl->log = std::make_shared<spdlog::logger>("zeko-server", std::make_shared<BufferedLogSink>(STDERR_FILENO, std::chrono::milliseconds(250)));
    // HandleFile splits the path at slashes after the prefix "/<token>/", so the token must be
    // exactly one non-empty segment.
    if (options.pathToken.empty() || options.pathToken.find('/') != std::string::npos) return Error{"the path token must be one path segment"};
    if (options.indexPath.empty()) options.indexPath = DefaultIndexPath(options.contentDir);
    if (options.indexPath != ":memory:") {
        std::error_code error;
        // The error is not looked at here; if the folder is missing afterwards, opening the
        // database fails and reports it.
        std::filesystem::create_directories(std::filesystem::path(options.indexPath).parent_path(), error);
    }
    // options is moved from here on; the lines below must use impl->options.
    impl->options = std::move(options);
    impl->filePrefix = "/" + impl->options.pathToken + "/";
    auto db = Database::Open(impl->options.indexPath);
    if (!db) return Error{db.error()};
    impl->db = std::move(*db);
    impl->index = std::make_unique<FileIndex>(*impl->db);
    impl->search = std::make_unique<SearchIndex>(*impl->db);
    if (auto r = impl->index->Init(); !r) return Error{"index: " + r.error()};
    if (auto r = impl->search->Init(); !r) return Error{"search index: " + r.error()};
    auto report = impl->Scan();
    if (!report) return Error{report.error()};
    impl->log->info("content {}: {} groups, {} rooms; index {} ({} files new, {} changed, {} deleted) in {:.3f} s",
                    impl->options.contentDir.string(), impl->Current()->content.groups.size(), impl->Current()->content.rooms.size(),
                    impl->options.indexPath, report->added, report->changed, report->deleted, report->seconds);
    return std::unique_ptr<ContentServer>(new ContentServer(std::move(impl)));
}

Result<void> ContentServer::Start() { return m_impl->Start(); }
void ContentServer::Stop() { m_impl->Stop(); }
int ContentServer::Port() const { return m_impl->port; }

std::string ContentServer::BaseUrl() const {
    std::string host = m_impl->options.host.find(':') != std::string::npos ? "[" + m_impl->options.host + "]" : m_impl->options.host;
    return std::string(m_impl->tls ? "https://" : "http://") + host + ":" + std::to_string(m_impl->port);
}

// Runs the same scan as the timer on the caller's thread, and both logs and returns a refusal.
Result<RescanReport> ContentServer::Rescan() {
    auto report = m_impl->Scan();
    if (!report) m_impl->log->error("rescan refused, still serving the last good content: {}", report.error());
    return report;
}

// The reference is to a member of the server and must not be kept longer than the server lives.
FaultInjector& ContentServer::Faults() { return m_impl->faults; }

// Creates and starts a server in one call. It fills in only what the options leave empty, so a
// host or index path that was given is kept; by default the index lives in memory and leaves no
// file behind.
Result<std::unique_ptr<ContentServer>> StartOnLoopback(const std::filesystem::path& contentDir, ServerOptions options) {
    options.contentDir = contentDir;
    if (options.host.empty()) options.host = "127.0.0.1";
    if (options.indexPath.empty()) options.indexPath = ":memory:";
    auto server = ContentServer::Create(std::move(options));
    if (!server) return server;
    // On failure the half-started server is destroyed on return, and its destructor runs Stop.
    if (auto r = (*server)->Start(); !r) return Error{r.error()};
    return server;
}

} // namespace zeko::server
