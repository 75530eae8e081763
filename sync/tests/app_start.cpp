/*
 * Lays out server content for sync tests, runs the scene with its controllers against a server,
 * and checks the store that results. ContentFolder builds its fixture rooms through Write, which
 * also dates the files. AppStart loads the scene, binds and connects the controllers, then
 * advances client and scene together in Frame, on which the Run functions are built. CompareStore
 * derives the expected files from a room's content and sets them against the store as Tree reads
 * it. Content is therefore written first, the app run until ready or idle, and the folders
 * compared last.
 */
#include "app_start.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "engine/clock.h"
#include "engine/log.h"
#include "common/tests/temp_folder.h"
#include "engine/scenefile/scene_loader.h"

namespace zeko::synctest {

namespace fs = std::filesystem;

void ContentFolder::Write(const std::string& relative, std::string_view bytes) {
    const fs::path path = m_root / relative;
    fs::create_directories(path.parent_path());
    // The stream is a temporary, closed at the end of this statement. The date has to be set after
    // that, since a later flush of the data would change it again.
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    // Dates come from a counter, one second apart, so files written within the same instant still
    // differ and a rewritten file is newer than everything before it.
    const auto stamp = std::chrono::file_clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(m_nextMtime++)));
    fs::last_write_time(path, stamp);
}

// Takes a file or a whole folder. A path that does not exist is no error, and other failures are
// dropped with the error code.
void ContentFolder::Remove(const std::string& relative) {
    std::error_code ec;
    fs::remove_all(m_root / relative, ec);
}

std::string ContentFolder::Read(const std::string& relative) const { return zeko::testing::FileBytes((m_root / relative).string()); }

void ContentFolder::WriteSingleRoom() {
    const std::string f = kRoomFiles;
    Write(f + "targets/T1.jpg", "marker T1");
    Write(f + "targets/T2.jpg", "marker T2");
    Write(f + "targets/T1/audio/guide.mp3", std::string(200000, 'a'));
    Write(f + "targets/T1/audio/guide.txt", "Hören & Sehen");
    Write(f + "targets/T1/audio/TITLEguide.txt", "Audioführung");
    Write(f + "targets/T1/audio/AudioSumDescription.dat", "Zusammenfassung");
    Write(f + "targets/T1/pictures/p1.jpg", "picture 1");
    Write(f + "targets/T1/pictures/p2.jpg", "picture 2");
    Write(f + "targets/T2/video/intro.webm", "video bytes");
    // The one text here that already begins with a byte-order mark; the others have none, so both
    // cases pass through ExpectedRoomFiles.
    Write(f + "targets/T2/PreviewImage/text.dat", std::string(kBom) + "Ein Mosaik aus Köln");
    Write(f + "thumbs/T1.jpg", "thumb T1");
    Write(f + "route/r1.jpg", "route picture");
    Write(f + "route/R1.dat", "Der große Rundgang");
    Write(f + "Ausstellung Raum 2/Plan (neu).jpg", "a name with spaces and brackets");
    Write(f + "DesignApp/home.png", PngBytes(4, 3));
    Write(f + "DesignApp/ImpressumTextarea.dat", "Impressum");
    Write(std::string(kGroupFiles) + "DeviceImages/DatenschutzTextarea.dat", "Datenschutz & Impressum");
    Write("groups/26/group.yaml",
          "rooms:\n"
          "  - id: \"122\"\n"
          "    account: \"376\"\n"
          "    title: Stadtmuseum\n");
    Write("groups/26/design.yaml", "GDFormaColor: 164C73\n");
    Write("groups/26/rooms/122/design.yaml",
          "HomeFormaColor: 164C73\n"
          "Title: Stadtmuseum\n"
          "NavigationHome: 1\n"
          "NavigationHomeIconActiv: home.png\n");
    Write("groups/26/rooms/122/routes-and-pins.txt", "{\"pins\":[]}");
    Write("groups/26/rooms/122/room.yaml",
          "targets:\n"
          "  - id: T1\n"
          "    title: Römischer Helm\n"
          "    person: yes\n"
          "    audios: [ { file: guide.mp3 } ]\n"
          "    pictures: [ { file: p1.jpg }, { file: p2.jpg } ]\n"
          "  - id: T2\n"
          "    features: [video, text]\n"
          "    opens: text\n"
          "    title: Mosaik\n"
          "    videos: [ { file: intro.webm } ]\n"
          "routes:\n"
          "  - { id: R1, title: Rundgang, picture: r1.jpg, targets: [T2, T1] }\n");
}

// The count includes the marker: files = 3 writes T1.jpg, p2.jpg and p3.jpg and lists "[ { file:
// p2.jpg }, { file: p3.jpg } ]". With 1 the marker stands alone and the pictures line is left out.
void ContentFolder::WritePlainRoom(int files, const std::string& design) {
    std::string yaml = "targets:\n  - id: T1\n";
    Write(std::string(kRoomFiles) + "targets/T1.jpg", "marker T1");
    for (int i = 2; i <= files; ++i)
        Write(std::string(kRoomFiles) + "targets/T1/pictures/p" + std::to_string(i) + ".jpg", "picture " + std::to_string(i));
    if (files > 1) {
        yaml += "    pictures: [";
        for (int i = 2; i <= files; ++i) yaml += (i > 2 ? ", " : " ") + std::string("{ file: p") + std::to_string(i) + ".jpg }";
        yaml += " ]\n";
    }
    Write("groups/26/group.yaml", "rooms:\n  - { id: \"122\", account: \"376\", title: Raum }\n");
    Write("groups/26/rooms/122/design.yaml", design);
    Write("groups/26/rooms/122/room.yaml", yaml);
}

// A group with one filled and one empty room: 200 has a target, a picture and a news entry
// pointing at it, while 201 has neither targets nor a picture.
void ContentFolder::WriteMultiRoom() {
    Write("groups/27/files/DeviceImages/logo.png", PngBytes(2, 2));
    Write("groups/27/files/Rooms/200.jpg", "room picture");
    Write("groups/27/files/DeviceImages/ImpressumTextarea.dat", "Impressum & Datenschutz");
    Write("groups/27/rooms/200/files/targets/T5.jpg", "marker T5");
    Write("groups/27/rooms/200/room.yaml", "targets:\n  - id: T5\n    published: 2024-05-02 10:00\n");
    Write("groups/27/rooms/201/room.yaml", "targets: []\n");
    Write("groups/27/design.yaml", "GDFormaColor: 336699\nGDFormaPictureFLAG: 1\nGDFormaPicture: logo.png\n");
    Write("groups/27/group.yaml",
          "categories:\n"
          "  - { id: museen, label: Museen }\n"
          "  - { id: parks, label: Parks }\n"
          "rooms:\n"
          "  - { id: \"200\", account: \"400\", title: Schatzkammer, description: Gold, picture: Rooms/200.jpg, category: museen }\n"
          "  - { id: \"201\", account: \"400\", title: Stadtpark, description: Grün, category: parks }\n"
          "topnews:\n"
          "  - { target: T5, room: \"200\", picture: Rooms/200.jpg, text: Neu im Museum }\n");
}

std::string PngBytes(int width, int height) {
    platform::SdlImageCodec codec;
    auto texture = Texture::Create(width, height, "test");
    // A fixed pattern that wraps at 256, so byte 7 holds 259 - 256 = 3. The same size gives the
    // same pixels on each call.
    for (std::size_t i = 0; i < texture->rgba.size(); ++i) texture->rgba[i] = std::uint8_t(i * 37);
    auto png = codec.EncodePng(*texture);
    if (!png) throw std::runtime_error("cannot encode a PNG: " + png.error());
    return std::string(png->begin(), png->end());
}

// Failures to load, find or bind throw std::runtime_error, so a test never goes on with a
// half-built scene.
AppStart::AppStart(StartOptions options)
    : m_options(std::move(options)), m_clock(m_options.clock ? m_options.clock : &m_simulated) {
    CurlHttpSettings http = m_options.http;
    // The option's CA file replaces the one inside the HTTP settings, so the client and the sync
    // settings below name the same file.
    http.caFile = m_options.caFile;
    m_http = std::make_unique<CurlHttpClient>(http);
    Services services;
    services.text = &m_text;
    services.sprites = &m_sprites;
    services.images = &m_codec;
    m_scene = std::make_unique<Scene>(services);
    m_scene->application().persistentDataPath = m_options.dataDir;
    m_scene->application().version = m_options.version;
    auto loaded = LoadSceneFile(*m_scene, fs::path(ZEKO_SYNC_ASSETS_DIR) / "scene/main.yaml");
    if (!loaded) throw std::runtime_error(loaded.error());

    Element* systems = m_scene->Find("Systems");
    if (!systems) throw std::runtime_error("the scene has no Systems element");
    SyncSettings settings;
    settings.scheme = m_options.scheme;
    settings.host = m_options.host;
    settings.group = m_options.group;
    settings.caFile = m_options.caFile;
    settings.http = m_http.get();
    // The controllers in the order the scene starts them: the sync controller first.
    m_sync = systems->AddComponent<PrepareTargetFeatures>(settings);
    m_modal = systems->AddComponent<ModalWindow>();
    m_person = systems->AddComponent<PersonTargetPanel>();
    m_panel = systems->AddComponent<PanelMultiApp>();
    m_swiper = systems->AddComponent<HomePageSwiper>();
    // Both Bind calls run while the list is built, before either result is looked at.
    for (auto bound : {m_sync->Bind(m_scene->root()), m_panel->Bind(m_scene->root())})
        if (!bound) throw std::runtime_error(bound.error());
    // Controllers are linked only now because each link needs a pointer to one that already
    // exists.
    m_sync->Connect({m_modal, m_panel, m_person, m_swiper});
    m_modal->Connect(m_sync);
    m_panel->Connect(m_sync);
    m_pacer = std::make_unique<FramePacer>(*m_clock, m_scene->tasks(), m_http.get());
}

AppStart::~AppStart() {
    // Tasks hold transfers of the client; they go before it.
    m_scene->tasks().StopAll();
    // The sync controller in the scene holds a plain pointer to the client, so the scene has to be
    // destroyed while the client still exists.
    m_scene.reset();
    m_http.reset();
}

Element& AppStart::Find(std::string_view name) {
    Element* e = m_scene->Find(name);
    if (!e) throw std::runtime_error("no element " + std::string(name));
    return *e;
}

void AppStart::Frame() {
    // The client is pumped ahead of the scene, so what it delivers can be taken up in this same
    // frame.
    m_http->Pump();
    m_scene->Frame(m_pacer->BeginFrame(m_scene->application().targetFrameRate));
    m_pacer->EndFrame(m_scene->application().targetFrameRate);
}

void AppStart::Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
}

// The limit is real time, whatever clock the scene runs on. It is checked only between frames, so
// a long frame can overrun it; a limit of zero returns false without running a frame or asking
// pred.
bool AppStart::RunUntil(const std::function<bool()>& pred, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        Frame();
        if (pred()) return true;
    }
    return false;
}

bool AppStart::RunUntilReady(std::chrono::milliseconds limit) {
    return RunUntil([&] { return m_sync->ReadyTargets && m_modal->ReadyFilesModalWindows; }, limit);
}

bool AppStart::RunUntilIdle(std::chrono::milliseconds limit) {
    int quiet = 0;
    return RunUntil(
        [&] {
            // Between two steps of a chain there can be a frame with nothing pending, so one quiet
            // frame proves little. Ten in a row are required, and a busy frame after nine quiet
            // ones starts the count at 0 again.
            const bool busy = m_http->InFlight() > 0 || m_scene->tasks().HasTimedWaits() || m_scene->tasks().HasTransferWaits();
            quiet = busy ? 0 : quiet + 1;
            return quiet >= 10;
        },
        limit);
}

// Measured in the scene's own time, unlike RunUntil. Nothing else ends the loop, so the scene's
// time has to advance from frame to frame.
void AppStart::RunAppSeconds(float seconds) {
    const double end = m_scene->preciseTime() + double(seconds);
    while (m_scene->preciseTime() < end) Frame();
}

// Maps relative paths with forward slashes to file contents. A missing folder gives an empty map,
// and empty subfolders leave no trace, so they cannot show up as a difference.
std::map<std::string, std::string> Tree(const std::string& folder) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), folder).generic_string()] = zeko::testing::FileBytes(entry.path().string());
    return files;
}

std::map<std::string, std::string> ExpectedRoomFiles(const fs::path& room) {
    std::map<std::string, std::string> files;
    for (const auto& [path, bytes] : Tree(room.string())) {
        const bool text = path.ends_with(".dat") || path.ends_with(".txt");
        if (!text) {
            files[path] = bytes;
            continue;
        }
        // Drops the mark's three bytes if present, so that the next line leaves exactly one mark
        // whether the server's text had one or not.
        const std::string_view body = std::string_view(bytes).starts_with(kBom) ? std::string_view(bytes).substr(3) : bytes;
        files[path] = kBom + std::string(body);
    }
    return files;
}

// Works by elimination: each file accounted for is erased from the copy of the store, whether
// right or wrong, and what is left at the end is extra. An empty result means the two sides agree.
std::vector<std::string> CompareStore(const fs::path& roomFiles, const std::string& roomRoot, const std::string& version) {
    std::vector<std::string> differences;
    auto store = Tree(roomRoot);
    for (const auto& [path, bytes] : ExpectedRoomFiles(roomFiles)) {
        const auto it = store.find(path);
        if (it == store.end()) differences.push_back("missing " + path);
        else if (it->second != bytes) differences.push_back("different " + path);
        if (it != store.end()) store.erase(it);
    }
    // For files the app writes itself, which have no counterpart in the room's content; they are
    // checked by a predicate and erased like the others.
    const auto control = [&](const std::string& path, const std::function<bool(const std::string&)>& ok) {
        const auto it = store.find(path);
        if (it == store.end()) differences.push_back("missing " + path);
        else if (!ok(it->second)) differences.push_back("wrong " + path + ": \"" + it->second + "\"");
        if (it != store.end()) store.erase(it);
    };
    const auto stampLine = [](const std::string& b) {
        // Digits and one closing newline: in "123\n" the first non-digit is at 3, which is size 4
        // - 1. A lone newline fails on the size.
        return b.size() > 1 && b.back() == '\n' && b.find_first_not_of("0123456789") == b.size() - 1;
    };
    control("AppVersion.txt", [&](const std::string& b) { return b == version; });
    control("TimeStampInfoDesignApp.txt", stampLine);
    control("targets/TimeStampInfo.txt", stampLine);
    control("MyFavorites.txt", [](const std::string& b) { return b.empty(); });
    control("WebControl.txt", [](const std::string& b) { return b == "0\n"; });
    for (const auto& [path, bytes] : ExpectedRoomFiles(roomFiles)) {
        // Picks the markers directly in targets/, whose name is 8 characters long with the slash.
        // "targets/T1.jpg" passes and asks for "targets/T1.txt"; "targets/T1/pictures/p1.jpg" has
        // another slash at 10 and is skipped.
        if (!path.starts_with("targets/") || !path.ends_with(".jpg") || path.find('/', 8) != std::string::npos) continue;
        control(path.substr(0, path.size() - 4) + ".txt", [](const std::string& b) {
            // Eight semicolons separate nine fields; only this shape is checked, not what the
            // fields say.
            return std::count(b.begin(), b.end(), ';') == 8 && b.back() == '\n';
        });
    }
    for (const auto& [path, bytes] : store) differences.push_back("extra " + path);
    return differences;
}

} // namespace zeko::synctest
