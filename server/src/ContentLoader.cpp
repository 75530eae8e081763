/*
 * Reads a content folder (groups, their rooms, YAML files and media) into one Content, stopping at
 * the first problem. Loader::Load goes through the groups by name; LoadGroup indexes the group's
 * files, checks group.yaml and hands each listed room to LoadRoom, which parses room.yaml, indexes
 * the room's files and then builds the protocol records and search items. The steps depend on that
 * order, because later ones check names against what earlier ones collected. Problems travel as
 * exceptions, which LoadContent turns into an Error. Files unchanged since the previous Content
 * keep their hash and text.
 */
#include "ContentLoader.h"

#include <sys/stat.h>
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <set>
#include <unordered_set>

#include "Dates.h"
#include "DesignFields.h"
#include "FileHash.h"
#include "Paths.h"
#include "TextRules.h"
#include "YamlDoc.h"

namespace zeko::server {

// LoadGroup cuts this prefix off again by its length to find the file inside the room, so the two
// must change together.
std::string RoomFilePathInGroup(const std::string& roomId, const std::string& pathInRoom) {
    return std::string(kRoomFilesFolder) + roomId + "/" + pathInRoom;
}

namespace {

namespace fs = std::filesystem;

// Decides which files are read, checked for UTF-8 and separators, and kept as text; other files
// are hashed as plain bytes.
bool IsTextPath(std::string_view path) {
    const std::string ext = LowerExtension(path);
    return ext == ".dat" || ext == ".txt";
}

// substr clamps its count, so a text shorter than the prefix compares unequal instead of being
// read past its end.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// One item of a target's media lists. ParseRoomYaml fills address, display and forceGreenScreen
// for videos only; for the other kinds they stay empty.
struct MediaEntry {
    // A bare file name without folders; BuildRoomRecords puts the target's own folder in front. It
    // may be empty for a web entry.
    std::string file;
    std::string storage;  // "0" local, "1" web, "2" server
    std::string address;
    // Holds the protocol's code after parsing, not the word from the YAML: "0" for plain, "30" for
    // greenscreen, "1" for 3d, or the number as written.
    std::string display;
    std::string forceGreenScreen;
    std::string field;  // where it was written, for messages
};

// Unlike a media entry, a PDF names its file by the path below the room's files/ folder, so it may
// lie in a folder.
struct PdfEntry {
    std::string file;
    std::string title;
    std::string field;
};

// A target as room.yaml writes it, before the records are built.
struct TargetSource {
    Target target;
    // Empty means that room.yaml did not say, and BuildRoomRecords derives the features from the
    // media present. A single empty string means that no feature is wanted.
    std::vector<std::string> features;
    // A code from "1" to "4", or empty until BuildRoomRecords picks the first feature that is on.
    std::string opens;
    std::string previewUploaded;
    std::string audioPictureUploaded;
    // The flags are kept as the strings that go into the TARGET record. An empty homePicture
    // stands for <id>.jpg.
    std::string home, homePicture, about, person, pdfList;
    std::optional<std::pair<std::string, std::string>> secret;  // word, title
    std::vector<std::string> links, shops;
    std::vector<PdfEntry> pdfs;
    std::vector<MediaEntry> videos, videoPictures, videoTexts, videoTitles, audios, pictures;
    std::string field;
    // Kept so that BuildRoomRecords, which runs after parsing, can still report a missing file at
    // its place in the YAML.
    YAML::Node node;
};

struct ListSource {  // a route or a category of a room
    std::string id, title, picture;
    std::vector<std::string> targets;
    std::string field;
    YAML::Node node;
};

// Holds the state of one load. Load moves the finished content out, so a Loader serves for a
// single call.
class Loader {
public:
    // Indexes the files of the previous content, those of rooms and groups alike, so that
    // Fingerprint can reuse their results. Without a previous content the index stays empty and
    // each file is read.
    Loader(fs::path root, const Content* previous) : m_root(std::move(root)) {
        if (previous) {
            for (const auto& room : previous->rooms) Remember(room.files);
            for (const auto& group : previous->groups) Remember(group.files);
        }
    }

    Content Load() {
        m_content.root = m_root;
        const fs::path groupsDir = m_root / "groups";
        if (!fs::is_directory(m_root)) Refuse(m_root.string() + ": not a folder");
        if (!fs::is_directory(groupsDir)) Refuse(m_root.string() + ": holds no groups/ folder");
        // Sorted names make the order of groups, and with it the indexes stored in groupById, the
        // same from one load to the next.
        for (const auto& name : SortedEntries(groupsDir, "groups")) {
            if (!fs::is_directory(groupsDir / name)) Refuse("groups/" + name + ": only group folders belong in groups/");
            LoadGroup(name);
        }
        // Maps ids to positions, not pointers. It is filled once the list of groups is complete.
        for (size_t i = 0; i < m_content.groups.size(); ++i) m_content.groupById[m_content.groups[i].id] = i;
        return std::move(m_content);
    }

private:
    // Stores pointers into the previous content instead of copies, so that content must outlive
    // the Loader. The absolute path is the key because the relative paths of different rooms may
    // be equal.
    void Remember(const std::vector<ContentFile>& files) {
        for (const auto& file : files) m_previous.emplace(file.absolute.string(), &file);
    }

    // Names in a folder, sorted, without hidden entries and editor notes (*.md).
    std::vector<std::string> SortedEntries(const fs::path& dir, const std::string& display) {
        std::vector<std::string> names;
        std::error_code error;
        // The loop is written out so that errors while stepping end up in the error code too; the
        // check after it then covers both opening and reading the folder.
        for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
            const std::string name = it->path().filename().string();
            if (name.empty() || name.front() == '.') continue;
            names.push_back(name);
        }
        if (error) Refuse(display + ": cannot read the folder: " + error.message());
        // The file system gives names in no particular order.
        std::sort(names.begin(), names.end());
        return names;
    }

    // LoadGroup and LoadRoom use this to let editor notes through their check for unknown entries.
    static bool IsNote(const std::string& name) { return LowerExtension(name) == ".md"; }

    // Stat, and hash or reuse; texts are read, checked and kept.
    ContentFile Fingerprint(const fs::path& absolute, std::string path, FileClass cls, const std::string& display) {
        ContentFile file;
        file.absolute = absolute;
        file.path = std::move(path);
        file.cls = cls;
        struct stat st {};
        // lstat looks at the link itself. With stat a symbolic link would show up as its target,
        // and the next check could not see it.
        if (::lstat(absolute.c_str(), &st) != 0) Refuse(display + ": cannot read the file");
        if (S_ISLNK(st.st_mode)) Refuse(display + ": symbolic links are not allowed in a content folder");
        // Keeps out folders, pipes and devices, whose reading could fail or block.
        if (!S_ISREG(st.st_mode)) Refuse(display + ": not a regular file");
        file.size = static_cast<std::uint64_t>(st.st_size);
        // Seconds and nanoseconds are joined into one number, so two writes within the same second
        // can still be told apart: 5 s and 7 ns give 5000000007.
        file.mtimeNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
        const bool keepsText = cls == FileClass::Text;
        auto cached = m_previous.find(file.absolute.string());
        // Equal size and modification time are taken to mean equal contents, and the file is not
        // opened again. The text check keeps an entry stored without its text from being reused
        // where the text is needed.
        if (cached != m_previous.end() && cached->second->size == file.size && cached->second->mtimeNs == file.mtimeNs &&
            (cached->second->cls == FileClass::Text) == keepsText) {
            file.hash = cached->second->hash;
            // The checks for UTF-8 and separators are not repeated here: the text passed them when
            // it was first read.
            file.text = cached->second->text;
            // A shared pointer, so the old and the new content hold the same bytes in memory while
            // both exist.
            file.bytes = cached->second->bytes;
            // Reused bytes count against this load's budget as well; otherwise the total kept
            // could grow past it over several loads.
            if (file.bytes) m_keptBytes += file.size;
            return file;
        }
        if (keepsText) {
            auto bytes = ReadWholeFile(absolute);
            if (!bytes) Refuse(display + ": cannot read the file");
            // The hash covers the file as it lies on disk, with a byte order mark if there is one;
            // the mark is dropped only from the text that is kept.
            file.hash = HashBytes(*bytes);
            const std::string_view text = StripByteOrderMark(*bytes);
            if (!IsValidUtf8(text)) Refuse(display + ": a text file must be UTF-8");
            // Texts are sent inside answers that are split at separators, so one within a text
            // would be taken for the end of a piece.
            if (auto separator = FindSeparator(text)) Refuse(display + ": holds " + *separator + ", a separator of the protocol");
            file.text = std::string(text);
        } else if (cls == FileClass::Content && file.size <= kKeptFileSize && m_keptBytes + file.size <= kKeptBytesBudget) {
            // Small content files stay in memory as long as the budget lasts. Which files get in
            // depends on the load order, since the budget is used up first come, first served.
            auto bytes = ReadWholeFile(absolute);
            // A size that differs from the one lstat gave means the file changed in between, and
            // the recorded size would not fit the bytes.
            if (!bytes || bytes->size() != file.size) Refuse(display + ": cannot read the file");
            // Hashed before the move on the next line empties the buffer.
            file.hash = HashBytes(*bytes);
            file.bytes = std::make_shared<const std::string>(std::move(*bytes));
            m_keptBytes += file.size;
        } else {
            // The remaining files (large ones, design pictures, YAML records, or content beyond
            // the budget) are recorded by hash alone, without their bytes.
            auto hash = HashFile(absolute);
            if (!hash) Refuse(display + ": cannot read the file");
            file.hash = std::move(*hash);
        }
        return file;
    }

    // Every file below a files/ folder, sorted by path; classify gives each its class.
    std::vector<ContentFile> WalkFiles(const fs::path& dir, const std::string& display,
                                       const std::function<FileClass(const std::string&, bool isText, const std::string& display)>& classify) {
        std::vector<std::pair<std::string, fs::path>> found;
        // The files/ folder is optional: without it the result is an empty list.
        if (fs::exists(dir)) {
            std::error_code error;
            fs::recursive_directory_iterator it(dir, fs::directory_options::none, error), end;
            for (; !error && it != end; it.increment(error)) {
                const std::string name = it->path().filename().string();
                if (!name.empty() && name.front() == '.') {
                    // Skipping the hidden folder's own entry is not enough: the iterator would
                    // still go down into it and report the files there, whose names need not start
                    // with a dot.
                    if (it->is_directory()) it.disable_recursion_pending();
                    continue;
                }
                // Must come before the folder test, because is_directory follows links: a link to
                // a folder would be passed over silently instead of refused.
                if (it->is_symlink()) Refuse(display + "/" + it->path().lexically_relative(dir).generic_string() + ": symbolic links are not allowed in a content folder");
                if (it->is_directory()) continue;
                found.emplace_back(it->path().lexically_relative(dir).generic_string(), it->path());
            }
            if (error) Refuse(display + ": cannot read the folder: " + error.message());
        }
        // Sorts by the path below dir. Lists in the answers and texts joined from several files
        // take their order from here.
        std::sort(found.begin(), found.end());
        std::vector<ContentFile> files;
        files.reserve(found.size());
        for (auto& [path, absolute] : found) {
            const std::string fileDisplay = display + "/" + path;
            // The path is checked before classify sees it, so the classifiers can rely on its form
            // when they cut it up.
            if (auto problem = ContentPathProblem(path)) Refuse(fileDisplay + ": " + *problem);
            const bool isText = IsTextPath(path);
            // classify may also refuse the file, for instance for a reserved name. That happens
            // before the file is read.
            const FileClass cls = classify(path, isText, fileDisplay);
            files.push_back(Fingerprint(absolute, path, cls, fileDisplay));
        }
        return files;
    }

    std::vector<std::string> LoadDesign(const fs::path& file, const std::string& display, std::span<const std::string_view> fields,
                                        const std::function<bool(const std::string&)>& pictureExists) {
        // One slot per known field, in record order, so a field that the file leaves out stays an
        // empty string at its own place.
        std::vector<std::string> values(fields.size());
        // A missing design.yaml is no error, nor is an empty one: both give empty values.
        if (!fs::exists(file)) return values;
        YamlDoc doc(file, display);
        if (!doc.Root().IsDefined() || doc.Root().IsNull()) return values;
        if (!doc.Root().IsMap()) doc.Fail(doc.Root(), "(top level)", "must be a map of design fields");
        for (auto it = doc.Root().begin(); it != doc.Root().end(); ++it) {
            const std::string key = it->first.Scalar();
            const auto found = std::find(fields.begin(), fields.end(), key);
            // An unknown key stops the load, so a misspelt field name cannot pass as an unset one.
            if (found == fields.end()) doc.Fail(it->first, key, "not a field of the design record");
            std::string value = it->second.IsNull() ? std::string() : doc.Value(it->second, key);
            // The design answer joins its parts with "|||", so a value that held it would split
            // the answer in the wrong place.
            if (value.find("|||") != std::string::npos) doc.Fail(it->second, key, "holds '|||'");
            // The three tab switches of the group design carry "Icon" in their names but hold "0" or "1".
            static const std::set<std::string, std::less<>> kSwitches = {"GDBottomNaviIconNeu", "GDBottomNaviIconSearch", "GDBottomNaviIconTermine"};
            // Guesses from the field's name whether the value is a picture. Label and flag fields,
            // and the three switches above, are taken out again because their names contain such
            // words while their values name no file.
            const bool namesPicture = (key.find("Icon") != std::string::npos || key.find("Picture") != std::string::npos ||
                                       key.find("Photo") != std::string::npos) &&
                                      key.find("Label") == std::string::npos && key.find("FLAG") == std::string::npos &&
                                      key.find("Flag") == std::string::npos && !kSwitches.count(key);
            // A missing design picture is a warning, not an error. Spaces around the name are
            // ignored for the test, but the value is stored as written.
            if (namesPicture && !Trim(value).empty() && !pictureExists(std::string(Trim(value)))) {
                m_content.warnings.push_back(display + ": " + key + ": picture '" + value + "' is not in the design folder");
            }
            // The distance from the start of fields is the field's position in the record.
            values[static_cast<size_t>(found - fields.begin())] = std::move(value);
        }
        return values;
    }

    // Works in a fixed order: files first, since design, rooms and news refer to pictures among
    // them; then room categories and room listings; then the rooms themselves; and top news last,
    // since its entries name targets of loaded rooms.
    void LoadGroup(const std::string& id) {
        const std::string display = "groups/" + id;
        // The id becomes part of paths and answers, so its characters are checked before anything
        // is read from the folder.
        if (!IsValidId(id)) Refuse(display + ": '" + id + "' is not an id (1-64 of A-Z a-z 0-9 _ -)");
        const fs::path dir = m_root / "groups" / id;
        for (const auto& name : SortedEntries(dir, display)) {
            // A misspelt name such as group.yml is reported here instead of being ignored.
            if (name != "group.yaml" && name != "design.yaml" && name != "files" && name != "rooms" && !IsNote(name)) {
                Refuse(display + "/" + name + ": unknown entry (a group holds group.yaml, design.yaml, files/, rooms/)");
            }
        }
        if (!fs::exists(dir / "group.yaml")) Refuse(display + "/group.yaml: missing");

        Group group;
        group.id = id;
        static const std::set<std::string, std::less<>> kReserved = {
            "AppVersion.txt", "TimeStampInfoDesignApp.txt", "TimeStampNotificationCount.txt", "TimeStampFirstTimeInstall.txt",
            "IAgreeDownloadFirstTime.txt", "DeviceImages/DownloadPanelDesign.txt"};
        group.files = WalkFiles(dir / "files", display + "/files", [&](const std::string& path, bool isText, const std::string& where) {
            if (kReserved.count(path)) Refuse(where + ": reserved, the app writes this file itself");
            if (StartsWith(path, kRoomFilesFolder)) Refuse(where + ": RoomFiles/ is reserved for the rooms' search pictures");
            return isText ? FileClass::Text : FileClass::Content;
        });
        // Built before design.yaml and group.yaml are appended, so those two cannot be found by
        // path. The positions stay valid because later code only appends to files.
        for (size_t i = 0; i < group.files.size(); ++i) group.fileByPath[group.files[i].path] = i;
        // A path counts as a picture when it names a file of class Content; a .txt or .dat file
        // does not qualify.
        const auto groupPicture = [&](const std::string& path) {
            auto it = group.fileByPath.find(path);
            return it != group.fileByPath.end() && group.files[it->second].cls == FileClass::Content;
        };

        // The design names its pictures without a folder; they are looked up in
        // files/DeviceImages/.
        group.design = LoadDesign(dir / "design.yaml", display + "/design.yaml", DesignMultiAppFields(),
                                  [&](const std::string& name) { return groupPicture("DeviceImages/" + name); });
        if (fs::exists(dir / "design.yaml")) {
            group.files.push_back(Fingerprint(dir / "design.yaml", "design.yaml", FileClass::DesignRecords, display + "/design.yaml"));
        }

        YamlDoc doc(dir / "group.yaml", display + "/group.yaml");
        // The YAML files join the list as records, so their hash, size and time are known like
        // those of the other files.
        group.files.push_back(Fingerprint(dir / "group.yaml", "group.yaml", FileClass::Records, display + "/group.yaml"));
        const YAML::Node& root = doc.Root();
        // An empty group.yaml is accepted; there are no keys to check then.
        if (root.IsDefined() && !root.IsNull()) doc.CheckKeys(root, "", {"categories", "rooms", "topnews"});
        std::set<std::string> categoryIds;
        doc.List(root, "categories", "", [&](const YAML::Node& item, const std::string& field) {
            doc.CheckKeys(item, field, {"id", "label"});
            RoomCategory category{doc.Id(item, "id", field), doc.Text(item, "label", field)};
            // insert tells through second whether the id was new, so one call both tests and
            // records it.
            if (!categoryIds.insert(category.id).second) doc.Fail(item, field + ".id", "'" + category.id + "' given twice");
            group.categories.push_back(std::move(category));
        });

        // Listings are collected first and loaded afterwards, so mistakes in the list of rooms are
        // reported before the files of a room are read.
        struct RoomListing {
            Room room;
            YAML::Node node;
            std::string field;
        };
        std::vector<RoomListing> listings;
        doc.List(root, "rooms", "", [&](const YAML::Node& item, const std::string& field) {
            doc.CheckKeys(item, field, {"id", "account", "title", "description", "picture", "category", "published"});
            Room room;
            room.id = doc.Id(item, "id", field);
            room.account = doc.Id(item, "account", field);
            if (room.account == "Grupe") doc.Fail(item["account"], field + ".account", "'Grupe' names the group folders and cannot be an account");
            room.group = id;
            room.title = doc.Text(item, "title", field);
            room.description = doc.Text(item, "description", field);
            room.picture = doc.Text(item, "picture", field);
            // The room's picture is a path below the group's files/ folder, not the room's own.
            if (!room.picture.empty() && !groupPicture(room.picture)) {
                doc.Fail(item["picture"], field + ".picture", "'" + room.picture + "' is not a picture in " + display + "/files/");
            }
            if (item["category"].IsDefined() && !item["category"].IsNull()) {
                room.category = doc.Id(item, "category", field);
                // Works because the categories were read above; this list must not be read before
                // them.
                if (!categoryIds.count(room.category)) doc.Fail(item["category"], field + ".category", "no room category '" + room.category + "' in categories");
            }
            room.published = doc.Date(item, "published", field);
            // m_roomIds belongs to the Loader and not to this group, so an id used in another
            // group is found as well.
            if (m_roomIds.count(room.id)) doc.Fail(item["id"], field + ".id", "room '" + room.id + "' is listed twice (room ids are unique in the whole content folder)");
            m_roomIds.insert(room.id);
            if (!fs::is_directory(dir / "rooms" / room.id)) doc.Fail(item, field, "no folder " + display + "/rooms/" + room.id + "/");
            listings.push_back({std::move(room), item, field});
        });
        if (fs::exists(dir / "rooms")) {
            for (const auto& name : SortedEntries(dir / "rooms", display + "/rooms")) {
                // The reverse of the folder check above: together they make the room folders and
                // the listed rooms match one to one.
                const bool listed = std::any_of(listings.begin(), listings.end(), [&](const RoomListing& l) { return l.room.id == name; });
                if (!listed) Refuse(display + "/rooms/" + name + ": not listed under rooms in " + display + "/group.yaml");
            }
        }

        for (auto& listing : listings) {
            // Copied, because the next lines still need the id after listing.room has been moved
            // away.
            const std::string roomId = listing.room.id;
            group.rooms.push_back(roomId);
            LoadRoom(std::move(listing.room), dir / "rooms" / roomId);
            // The pictures that search rows of this room point to are served from the group folder too.
            const Room& room = *m_content.FindRoom(roomId);
            for (const auto& item : room.searchItems) {
                // Several search rows of a target share its picture, so it is entered once. Rows
                // without a picture are skipped.
                if (item.picture.empty() || group.roomPictureSource.count(item.picture)) continue;
                // Keeps the room and the path inside it, so the group's path can be led back to
                // the room's file. For room "r1", "RoomFiles/r1/thumbs/a.jpg" loses 13 characters
                // and leaves "thumbs/a.jpg".
                group.roomPictureSource[item.picture] = {roomId, item.picture.substr(kRoomFilesFolder.size() + roomId.size() + 1)};
                group.roomPictures.push_back(item.picture);
            }
        }

        doc.List(root, "topnews", "", [&](const YAML::Node& item, const std::string& field) {
            doc.CheckKeys(item, field, {"target", "room", "picture", "text"});
            TopNews news{doc.Id(item, "target", field), doc.Id(item, "room", field), doc.Text(item, "picture", field), doc.Text(item, "text", field)};
            const Room* room = m_content.FindRoom(news.room);
            // FindRoom searches the whole content, so a room of another group would be found too;
            // the group comparison rules that out.
            if (!room || room->group != id) doc.Fail(item["room"], field + ".room", "no room '" + news.room + "' in this group");
            const bool hasTarget = std::any_of(room->targets.begin(), room->targets.end(), [&](const Target& t) { return t.id == news.target; });
            if (!hasTarget) doc.Fail(item["target"], field + ".target", "room '" + news.room + "' has no target '" + news.target + "'");
            if (!news.picture.empty() && !groupPicture(news.picture)) {
                doc.Fail(item["picture"], field + ".picture", "'" + news.picture + "' is not a picture in " + display + "/files/");
            }
            group.topNews.push_back(std::move(news));
        });
        // The app's default group is "26"; editors expect it to open its one room directly.
        if (id == "26" && (!group.topNews.empty() || !group.categories.empty() || group.rooms.size() != 1)) {
            m_content.warnings.push_back(display + ": the app's default group has top news, room categories or not exactly one room, "
                                                   "so the app starts it in multi-room operation");
        }
        m_content.groups.push_back(std::move(group));
    }

    // room.yaml is parsed before the files are walked, because the files below targets/ must
    // belong to a known target. Its records are built after the walk, because they refer to files.
    void LoadRoom(Room room, const fs::path& dir) {
        const std::string display = "groups/" + room.group + "/rooms/" + room.id;
        for (const auto& name : SortedEntries(dir, display)) {
            if (name != "room.yaml" && name != "design.yaml" && name != "files" && name != "routes-and-pins.txt" && !IsNote(name)) {
                Refuse(display + "/" + name + ": unknown entry (a room holds room.yaml, design.yaml, routes-and-pins.txt, files/)");
            }
        }

        std::vector<TargetSource> targets;
        std::vector<ListSource> routes, categories;
        // Empty when the room has no room.yaml. It stays alive until BuildRoomRecords, which
        // reports errors through it.
        std::optional<YamlDoc> doc;
        if (fs::exists(dir / "room.yaml")) {
            doc.emplace(dir / "room.yaml", display + "/room.yaml");
            ParseRoomYaml(*doc, targets, routes, categories);
        }
        std::unordered_set<std::string> targetIds;
        for (const auto& t : targets) targetIds.insert(t.target.id);

        static const std::set<std::string, std::less<>> kReserved = {"AppVersion.txt", "TimeStampInfoDesignApp.txt", "MyFavorites.txt",
                                                                     "WebControl.txt", "targets/TimeStampInfo.txt"};
        room.files = WalkFiles(dir / "files", display + "/files", [&](const std::string& path, bool isText, const std::string& where) {
            if (kReserved.count(path)) Refuse(where + ": reserved, the app writes this file itself");
            if (StartsWith(path, "DesignApp/")) {
                // The search starts at 10, just behind "DesignApp/", so a further slash means a
                // subfolder. Design pictures are later found by bare name, which would not be
                // unique across subfolders.
                if (path.find('/', 10) != std::string::npos) Refuse(where + ": design pictures and texts lie directly in DesignApp/");
                return isText ? FileClass::Text : FileClass::DesignPicture;
            }
            if (StartsWith(path, "targets/")) {
                // Drops the 8 characters of "targets/". With "lion.jpg" or "lion/video/a.mp4"
                // left, the target id is "lion" in both cases.
                const std::string rest = path.substr(8);
                const size_t slash = rest.find('/');
                std::string id;
                if (slash == std::string::npos) {
                    if (LowerExtension(rest) == ".txt") Refuse(where + ": reserved, the app writes the targets' control lines itself");
                    // The size test keeps the substr below it in range and makes sure that an id
                    // is left. The extension is compared as written, so "lion.JPG" is refused.
                    if (rest.size() <= 4 || rest.substr(rest.size() - 4) != ".jpg") {
                        Refuse(where + ": targets/ holds only marker pictures <id>.jpg (lower-case .jpg) and target folders <id>/");
                    }
                    id = rest.substr(0, rest.size() - 4);
                } else {
                    id = rest.substr(0, slash);
                }
                // A file left behind by a removed or renamed target stops the load here.
                if (!targetIds.count(id)) Refuse(where + ": belongs to no target of " + display + "/room.yaml (no target '" + id + "')");
            }
            return isText ? FileClass::Text : FileClass::Content;
        });
        for (size_t i = 0; i < room.files.size(); ++i) {
            const ContentFile& file = room.files[i];
            // Design pictures are indexed by bare name, the others by their full path below
            // files/. BuildRoomRecords therefore cannot take a design picture for one of a
            // target's files.
            if (file.cls == FileClass::DesignPicture) room.designPictureByName[file.path.substr(10)] = i;
            else room.fileByPath[file.path] = i;
        }

        // Needs designPictureByName, so it has to follow the loop above.
        room.design = LoadDesign(dir / "design.yaml", display + "/design.yaml", DesignAppFields(),
                                 [&](const std::string& name) { return room.designPictureByName.count(name) > 0; });
        if (fs::exists(dir / "design.yaml")) {
            room.files.push_back(Fingerprint(dir / "design.yaml", "design.yaml", FileClass::DesignRecords, display + "/design.yaml"));
        }
        if (fs::exists(dir / "routes-and-pins.txt")) {
            const std::string where = display + "/routes-and-pins.txt";
            auto bytes = ReadWholeFile(dir / "routes-and-pins.txt");
            if (!bytes) Refuse(where + ": cannot read the file");
            // The text is kept on the room itself, apart from the entry in files, which carries
            // the fingerprint.
            room.routesAndPins = std::string(StripByteOrderMark(*bytes));
            if (!IsValidUtf8(room.routesAndPins)) Refuse(where + ": must be UTF-8");
            if (room.routesAndPins.find("|||") != std::string::npos) Refuse(where + ": holds '|||', a separator of the protocol");
            room.files.push_back(Fingerprint(dir / "routes-and-pins.txt", "routes-and-pins.txt", FileClass::DesignRecords, where));
        }
        if (doc) room.files.push_back(Fingerprint(dir / "room.yaml", "room.yaml", FileClass::Records, display + "/room.yaml"));

        // A room without room.yaml is valid, but it gets no targets, content records or search
        // items.
        if (doc) BuildRoomRecords(*doc, room, targets, routes, categories);
        // The size before push_back is the position the room is about to take.
        m_content.roomById[room.id] = m_content.rooms.size();
        m_content.rooms.push_back(std::move(room));
    }

    // Reads and checks room.yaml on its own, without looking at files; whether the files named in
    // it exist is checked in BuildRoomRecords. Targets come first because routes and categories
    // refer to them.
    void ParseRoomYaml(const YamlDoc& doc, std::vector<TargetSource>& targets, std::vector<ListSource>& routes, std::vector<ListSource>& categories) {
        const YAML::Node& root = doc.Root();
        if (!root.IsDefined() || root.IsNull()) return;
        doc.CheckKeys(root, "", {"targets", "routes", "categories"});
        // Ids exactly as written, for the members of routes and categories. folds holds them in
        // lower case and serves to find duplicates, so "Lion" and "lion" clash, yet a route must
        // use the spelling of the target.
        std::set<std::string> seen;
        std::set<std::string> folds;
        doc.List(root, "targets", "", [&](const YAML::Node& item, const std::string& field) {
            doc.CheckKeys(item, field, {"id", "features", "opens", "previewUploaded", "audioPictureUploaded", "title", "description",
                                        "published", "home", "homePicture", "about", "person", "pdfList", "place", "secret", "links",
                                        "shops", "pdfs", "videos", "videoPictures", "videoTexts", "videoTitles", "audios", "pictures"});
            TargetSource t;
            t.field = field;
            t.node = item;
            t.target.id = doc.Id(item, "id", field);
            // The app keeps a target's control line as targets/<id>.txt beside its own
            // targets/TimeStampInfo.txt, in a folder that may ignore case (Android's shared
            // storage): ids that differ in case only, or that name that file, would overwrite it.
            std::string folded = t.target.id;
            // The lambda takes unsigned char because tolower is undefined for negative values
            // other than EOF.
            std::transform(folded.begin(), folded.end(), folded.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            if (folded == "timestampinfo") doc.Fail(item["id"], field + ".id", "'" + t.target.id + "' is reserved: the app keeps targets/TimeStampInfo.txt itself");
            if (!folds.insert(folded).second) doc.Fail(item["id"], field + ".id", "target '" + t.target.id + "' given twice (ids that differ in case only are the same)");
            seen.insert(t.target.id);
            if (item["features"].IsDefined() && !item["features"].IsNull()) {
                doc.List(item, "features", field, [&](const YAML::Node& f, const std::string& ff) {
                    const std::string name = doc.Value(f, ff, true);
                    if (name != "video" && name != "audio" && name != "text" && name != "gallery") {
                        doc.Fail(f, ff, "unknown feature '" + name + "' (video, audio, text, gallery)");
                    }
                    t.features.push_back(name);
                });
                if (t.features.empty()) t.features.push_back("");  // an explicit empty list: no feature at all
            }
            // The codes are the same as in kOrder in BuildRoomRecords. The empty default marks the
            // choice as open.
            t.opens = doc.Choice(item, "opens", field, {{"video", "1"}, {"audio", "2"}, {"text", "3"}, {"gallery", "4"}}, "");
            t.previewUploaded = doc.Flag(item, "previewUploaded", field);
            t.audioPictureUploaded = doc.Flag(item, "audioPictureUploaded", field);
            t.target.title = doc.Text(item, "title", field);
            t.target.description = doc.Text(item, "description", field);
            t.target.place = doc.Text(item, "place", field);
            t.target.published = doc.Date(item, "published", field);
            t.home = doc.Flag(item, "home", field);
            t.homePicture = doc.Text(item, "homePicture", field);
            t.about = doc.Flag(item, "about", field);
            t.person = doc.Flag(item, "person", field);
            t.pdfList = doc.Flag(item, "pdfList", field);
            const YAML::Node secret = item["secret"];
            if (secret.IsDefined() && !secret.IsNull()) {
                doc.CheckKeys(secret, field + ".secret", {"word", "title"});
                t.secret = std::pair{doc.Text(secret, "word", field + ".secret", true), doc.Text(secret, "title", field + ".secret")};
            }
            doc.List(item, "links", field, [&](const YAML::Node& n, const std::string& f) { t.links.push_back(doc.Value(n, f, true)); });
            doc.List(item, "shops", field, [&](const YAML::Node& n, const std::string& f) { t.shops.push_back(doc.Value(n, f, true)); });
            doc.List(item, "pdfs", field, [&](const YAML::Node& n, const std::string& f) {
                doc.CheckKeys(n, f, {"file", "title"});
                t.pdfs.push_back({doc.Text(n, "file", f, true), doc.Text(n, "title", f), f});
            });
            // Reads one media list. The kinds share file and storage; videos have further keys,
            // and CheckKeys is given a different set of keys for each case.
            const auto media = [&](std::string_view key, bool isVideo, std::vector<MediaEntry>& out) {
                doc.List(item, key, field, [&](const YAML::Node& n, const std::string& f) {
                    MediaEntry m;
                    m.field = f;
                    if (isVideo) {
                        doc.CheckKeys(n, f, {"file", "storage", "address", "display", "forceGreenScreen"});
                        // Has to be read before address and file, since the last argument of both
                        // calls depends on it.
                        m.storage = doc.Choice(n, "storage", f, {{"local", "0"}, {"web", "1"}, {"server", "2"}}, "0");
                        m.address = doc.Text(n, "address", f, m.storage == "1");
                        m.display = doc.Text(n, "display", f);
                        // A view into m.display, so it must not be read once a branch below has
                        // assigned a new value.
                        const std::string_view d = Trim(m.display);
                        if (d.empty() || d == "plain") m.display = "0";
                        else if (d == "greenscreen") m.display = "30";
                        else if (d == "3d") m.display = "1";
                        else if (!std::all_of(d.begin(), d.end(), [](char c) { return c >= '0' && c <= '9'; })) {
                            doc.Fail(n["display"], f + ".display", "unknown value '" + m.display + "' (plain, greenscreen, 3d or a number)");
                        }
                        // A set flag becomes "30", the same code that display uses for
                        // greenscreen; otherwise the value stays empty.
                        m.forceGreenScreen = doc.Flag(n, "forceGreenScreen", f) == "1" ? "30" : "";
                    } else {
                        doc.CheckKeys(n, f, {"file", "storage"});
                        m.storage = doc.Choice(n, "storage", f, {{"local", "0"}, {"server", "2"}}, "0");
                    }
                    m.file = doc.Text(n, "file", f, m.storage != "1");
                    // The folder is fixed by the kind of medium and added later, so a name with a
                    // slash would point elsewhere.
                    if (!m.file.empty() && m.file.find('/') != std::string::npos) doc.Fail(n["file"], f + ".file", "a file name, without folders");
                    out.push_back(std::move(m));
                });
            };
            media("videos", true, t.videos);
            media("videoPictures", false, t.videoPictures);
            media("videoTexts", false, t.videoTexts);
            media("videoTitles", false, t.videoTitles);
            media("audios", false, t.audios);
            media("pictures", false, t.pictures);
            targets.push_back(std::move(t));
        });
        const auto lists = [&](std::string_view key, std::vector<ListSource>& out) {
            // A new set for each call, so a route and a category may share an id while two routes
            // may not.
            std::set<std::string> ids;
            doc.List(root, key, "", [&](const YAML::Node& item, const std::string& field) {
                doc.CheckKeys(item, field, {"id", "title", "picture", "targets"});
                ListSource l;
                l.field = field;
                l.node = item;
                l.id = doc.Id(item, "id", field);
                if (!ids.insert(l.id).second) doc.Fail(item["id"], field + ".id", "'" + l.id + "' given twice");
                l.title = doc.Text(item, "title", field);
                l.picture = doc.Text(item, "picture", field);
                l.targets = doc.IdList(item, "targets", field);
                for (size_t i = 0; i < l.targets.size(); ++i) {
                    // seen is complete here because the targets were read above.
                    if (!seen.count(l.targets[i])) {
                        doc.Fail(item["targets"][i], field + ".targets[" + std::to_string(i) + "]", "no target '" + l.targets[i] + "' in this room");
                    }
                }
                out.push_back(std::move(l));
            });
        };
        lists("routes", routes);
        lists("categories", categories);
    }

    // Checks the files that the parsed entries name and fills the room's contentRecords,
    // searchItems and targets. It needs room.fileByPath, so it runs after LoadRoom has indexed the
    // files, and it completes features and opens in the sources as it goes.
    void BuildRoomRecords(const YamlDoc& doc, Room& room, std::vector<TargetSource>& targets, const std::vector<ListSource>& routes,
                          const std::vector<ListSource>& categories) {
        const auto has = [&](const std::string& path) { return room.fileByPath.count(path) > 0; };
        // A file that is missing or not a text gives an empty string, so callers can ask for
        // optional companion texts without testing first.
        const auto text = [&](const std::string& path) -> std::string {
            auto it = room.fileByPath.find(path);
            if (it == room.fileByPath.end() || room.files[it->second].cls != FileClass::Text) return {};
            return room.files[it->second].text;
        };
        const auto needFile = [&](const YAML::Node& at, const std::string& field, const std::string& path) {
            if (!has(path)) doc.Fail(at, field, "no file files/" + path);
        };
        // Prefers the thumbnail to the marker picture. The path is the one under which the group
        // folder serves it; empty means that the target has neither.
        const auto targetPicture = [&](const std::string& id) -> std::string {
            if (has("thumbs/" + id + ".jpg")) return RoomFilePathInGroup(room.id, "thumbs/" + id + ".jpg");
            if (has("targets/" + id + ".jpg")) return RoomFilePathInGroup(room.id, "targets/" + id + ".jpg");
            return {};
        };

        // The text feature's ".dat" texts (targets/<id>/PreviewImage/*.dat), per target, in one pass.
        std::unordered_map<std::string, std::string> previewTexts;
        for (const auto& file : room.files) {
            if (file.cls != FileClass::Text || !StartsWith(file.path, "targets/") || LowerExtension(file.path) != ".dat") continue;
            const auto parts = SplitPath(file.path);
            // The path must have exactly four parts, as in targets/lion/PreviewImage/1.dat. Texts
            // are joined in path order, with a line break so that words of neighbouring files do
            // not run together.
            if (parts.size() == 4 && parts[2] == "PreviewImage") previewTexts[std::string(parts[1])] += file.text + "\n";
        }

        for (auto& t : targets) {
            const YAML::Node& tn = t.node;
            const std::string& id = t.target.id;
            const std::string base = "targets/" + id + "/";
            if (!has("targets/" + id + ".jpg")) {
                // Only a warning: the target's records are still built.
                m_content.warnings.push_back("groups/" + room.group + "/rooms/" + room.id + ": target '" + id +
                                             "' has no marker picture files/targets/" + id + ".jpg, so the app will not list it");
            }
            const auto preview = previewTexts.find(id);
            const bool hasPreviewText = preview != previewTexts.end();
            // No features were given, so those that have something to show are switched on. PDFs
            // and preview texts both count as text.
            if (t.features.empty()) {
                if (!t.videos.empty()) t.features.push_back("video");
                if (!t.audios.empty()) t.features.push_back("audio");
                if (!t.pdfs.empty() || hasPreviewText) t.features.push_back("text");
                if (!t.pictures.empty()) t.features.push_back("gallery");
            }
            const auto on = [&](std::string_view f) { return std::find(t.features.begin(), t.features.end(), f) != t.features.end() ? "1" : "0"; };
            if (t.opens.empty()) {
                static constexpr std::pair<std::string_view, std::string_view> kOrder[] = {{"video", "1"}, {"audio", "2"}, {"text", "3"}, {"gallery", "4"}};
                // The code for text remains if no feature is on. Otherwise the first one in kOrder
                // wins: with audio and text on, opens becomes "2".
                t.opens = "3";
                for (const auto& [name, code] : kOrder) {
                    if (on(name)[0] == '1') {
                        t.opens = std::string(code);
                        break;
                    }
                }
            }
            // BuildRoom in Answers.cpp reads these seven values by index, so the order must stay
            // the same in both places.
            t.target.control = {t.opens, on("video"), on("audio"), on("text"), on("gallery"), t.previewUploaded, t.audioPictureUploaded};

            std::string homePicture = t.homePicture.empty() ? id + ".jpg" : t.homePicture;
            // A picture named in room.yaml must exist. The default <id>.jpg is not required, since
            // its absence has already given a warning.
            if (!t.homePicture.empty()) needFile(tn["homePicture"], t.field + ".homePicture", "targets/" + homePicture);
            room.contentRecords.push_back(MakeRecord("TARGET", {{"id", id}, {"homePicture", homePicture}, {"home", t.home}, {"about", t.about},
                                                                {"title", t.target.title}, {"person", t.person},
                                                                {"published", t.target.published ? t.target.published->text : ""},
                                                                {"description", t.target.description}, {"pdfList", t.pdfList}}));
            if (t.secret) room.contentRecords.push_back(MakeRecord("TARGETSECRETWORD", {{"target", id}, {"word", t.secret->first}, {"title", t.secret->second}}));
            for (const auto& link : t.links) room.contentRecords.push_back(MakeRecord("TARGETLINK", {{"target", id}, {"address", link}}));
            for (const auto& shop : t.shops) room.contentRecords.push_back(MakeRecord("TARGETSHOP", {{"target", id}, {"address", shop}}));
            for (size_t i = 0; i < t.pdfs.size(); ++i) {
                const auto& pdf = t.pdfs[i];
                needFile(tn["pdfs"][i]["file"], pdf.field + ".file", pdf.file);
                room.contentRecords.push_back(MakeRecord("PDF", {{"target", id}, {"file", pdf.file}, {"title", pdf.title}}));
            }
            const auto media = [&](std::string_view kind, std::string_view key, const std::string& folder, const std::vector<MediaEntry>& entries) {
                for (size_t i = 0; i < entries.size(); ++i) {
                    const auto& m = entries[i];
                    // Web entries have an address instead of a file. Local and server entries must
                    // both have their file in the content folder.
                    if (m.storage != "1") needFile(tn[std::string(key)][i]["file"], m.field + ".file", base + folder + m.file);
                    if (kind == "VIDEO") {
                        room.contentRecords.push_back(MakeRecord(kind, {{"target", id}, {"file", m.file}, {"storage", m.storage}, {"address", m.address},
                                                                        {"display", m.display}, {"forceGreenScreen", m.forceGreenScreen}}));
                    } else {
                        room.contentRecords.push_back(MakeRecord(kind, {{"target", id}, {"file", m.file}, {"storage", m.storage}}));
                    }
                }
            };
            media("VIDEO", "videos", "video/", t.videos);
            // The pictures, texts and titles of videos lie in the same video/ folder as the
            // videos.
            media("VIDEOPICTURE", "videoPictures", "video/", t.videoPictures);
            media("VIDEOTEXT", "videoTexts", "video/", t.videoTexts);
            media("VIDEOTITLE", "videoTitles", "video/", t.videoTitles);
            media("AUDIO", "audios", "audio/", t.audios);
            media("PICTURE", "pictures", "pictures/", t.pictures);

            // Search items of this target.
            const std::string picture = targetPicture(id);
            // The last member is set only for target rows, and is true when the target has a date.
            // The searched text is title and description, folded in the same way as in the other
            // rows.
            room.searchItems.push_back({"Search_Target", id, id, t.target.title, picture,
                                        FoldForSearch(t.target.title + "\n" + t.target.description), t.target.published,
                                        t.target.published.has_value()});
            if (!Trim(t.target.place).empty()) {
                // Here the place takes the position that holds the id or file name in other rows,
                // and it is the text that is searched.
                room.searchItems.push_back({"Search_Ort", id, t.target.place, t.target.title, picture, FoldForSearch(t.target.place), t.target.published});
            }
            if (hasPreviewText) {
                room.searchItems.push_back({"Search_Text", id, id, t.target.title, picture, FoldForSearch(preview->second), t.target.published});
            }
            for (const auto& pdf : t.pdfs) {
                // The search covers the title given in the YAML and not the contents of the PDF; a
                // PDF without one is shown under the target's title.
                room.searchItems.push_back({"Search_PDF", id, pdf.file, pdf.title.empty() ? t.target.title : pdf.title, picture,
                                            FoldForSearch(pdf.title), t.target.published});
            }
            // Adds search rows for media that have a title or description text. titles and texts
            // are null for kinds without such lists.
            const auto mediaItems = [&](std::string_view kind, const std::string& folder, const std::vector<MediaEntry>& entries,
                                        const std::vector<MediaEntry>* titles, const std::vector<MediaEntry>* texts) {
                for (size_t i = 0; i < entries.size(); ++i) {
                    const auto& m = entries[i];
                    // A web entry may have no file name, and then there is nothing to derive the
                    // companion names from.
                    if (m.file.empty()) continue;
                    const size_t dot = m.file.rfind('.');
                    const std::string stem = dot == std::string::npos ? m.file : m.file.substr(0, dot);
                    // Companion texts are found by name: "lion.mp4" takes its title from
                    // TITLElion.txt and its description from lion.txt in the same folder.
                    std::string title(Trim(text(base + folder + "TITLE" + stem + ".txt")));
                    std::string description = text(base + folder + stem + ".txt");
                    // Falls back to the list entry at the same position, so the third video
                    // belongs to the third title. A text found by name takes precedence.
                    if (titles && i < titles->size() && title.empty()) title = std::string(Trim(text(base + folder + (*titles)[i].file)));
                    if (texts && i < texts->size() && description.empty()) description = text(base + folder + (*texts)[i].file);
                    // Without words of its own the medium would add nothing to search for, so it
                    // gets no row.
                    if (Trim(title).empty() && Trim(description).empty()) continue;
                    room.searchItems.push_back({std::string(kind), id, m.file, title.empty() ? t.target.title : title, picture,
                                                FoldForSearch(title + "\n" + description), t.target.published});
                }
            };
            mediaItems("Search_Video", "video/", t.videos, &t.videoTitles, &t.videoTexts);
            mediaItems("Search_Audio", "audio/", t.audios, nullptr, nullptr);
            mediaItems("Search_Picture", "pictures/", t.pictures, nullptr, nullptr);
            // Copied at the end, when control has been filled in; BuildRoom reads it from this
            // copy.
            room.targets.push_back(t.target);
        }

        // Routes and categories differ only in record names, folder and search kind, so both go
        // through here. Each gives its own record, followed by one record for each member target.
        const auto lists = [&](std::string_view kind, std::string_view memberKind, std::string_view memberField, const std::string& folder,
                               std::string_view searchKind, const std::vector<ListSource>& sources) {
            for (const auto& l : sources) {
                if (!l.picture.empty()) needFile(l.node["picture"], l.field + ".picture", folder + l.picture);
                room.contentRecords.push_back(MakeRecord(kind, {{"id", l.id}, {"picture", l.picture}, {"title", l.title}}));
                for (const auto& target : l.targets) room.contentRecords.push_back(MakeRecord(memberKind, {{"target", target}, {memberField, l.id}}));
                const std::string picture = l.picture.empty() ? std::string() : RoomFilePathInGroup(room.id, folder + l.picture);
                // The searched text is the title plus the optional <id>.dat in the same folder.
                // These rows belong to no single target, so the target is empty and there is no
                // date.
                room.searchItems.push_back({std::string(searchKind), "", l.id, l.title, picture,
                                            FoldForSearch(l.title + "\n" + text(folder + l.id + ".dat")), std::nullopt});
            }
        };
        lists("ROUTE", "TARGETSROUTELIST", "route", "route/", "Search_Route_in_Room", routes);
        lists("CATEGORY", "TARGETSCATEGORYLIST", "category", "category/", "Search_Category_in_Room", categories);
    }

    fs::path m_root;
    Content m_content;
    // The pointers lead into the previous content and are valid only as long as it exists.
    std::unordered_map<std::string, const ContentFile*> m_previous;
    std::set<std::string> m_roomIds;
    // Bytes of files held in memory by this load, both newly read and reused, measured against
    // kKeptBytesBudget.
    std::uint64_t m_keptBytes = 0;
};

} // namespace

// Gives either the complete content or an error, so a failed load leaves no half-filled content
// with the caller. previous may be null; otherwise it is only read and must live until the call
// returns.
Result<Content> LoadContent(const std::filesystem::path& root, const Content* previous) {
    try {
        Loader loader(root, previous);
        return loader.Load();
    } catch (const LoadError& e) {
        // These messages already name the file and field, so they are passed on as they are.
        return Error{e.message};
    } catch (const std::exception& e) {
        // Exceptions from the libraries, such as a file system error, may not say which folder was
        // being loaded, so the root is put in front.
        return Error{root.string() + ": " + e.what()};
    }
}

} // namespace zeko::server
