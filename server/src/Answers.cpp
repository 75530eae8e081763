/*
 * Turns loaded content into ready-made answer strings, so that a request need not build them
 * again. BuildSnapshot makes a RoomAnswers for each room and a GroupAnswers for each group, both
 * read from the same Content and Stamps, and then moves the content in beside them. The strings
 * are lists whose pieces end in '}' or are split by '{' and "|||", so the order of the pieces is
 * part of the format.
 */
#include "Answers.h"

#include <nlohmann/json.hpp>

#include "DesignFields.h"
#include "TextRules.h"

namespace zeko::server {

std::string DesignJson(std::span<const std::string_view> fields, const std::vector<std::string>& values) {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    // Values are matched to fields by position. A value list that is too short gives empty strings
    // for the remaining fields, so the object has a member for each field.
    for (size_t i = 0; i < fields.size(); ++i) json[std::string(fields[i])] = i < values.size() ? values[i] : std::string();
    return json.dump();
}

std::string PathList(const std::vector<std::string>& paths) {
    std::string out;
    for (const auto& path : paths) {
        out += path;
        out.push_back('}');
    }
    return out;
}

namespace {

// Ampersands are escaped in the text but not in the path; the result reads text{path}.
void AppendText(std::string& out, const ContentFile& file) {
    out += EscapeAmpersands(file.text);
    out.push_back('{');
    out += file.path;
    out.push_back('}');
}

RoomAnswers BuildRoom(const Room& room, const Stamps& stamps) {
    RoomAnswers answers;
    // at() throws for a room without a stamp, so the stamps must cover the same rooms as the
    // content.
    answers.contentStamp = stamps.roomContent.at(room.id);
    answers.designStamp = stamps.roomDesign.at(room.id);
    for (const auto& file : room.files) {
        switch (file.cls) {
        case FileClass::DesignPicture:
            // Cuts the 10 characters of "DesignApp/", which the loader guarantees for this class:
            // "DesignApp/logo.png" goes out as "logo.png}".
            answers.designPictures += file.path.substr(10);
            answers.designPictures.push_back('}');
            break;
        case FileClass::Text: AppendText(answers.texts, file); break;
        case FileClass::Content:
            answers.fileList += file.path;
            answers.fileList.push_back('}');
            break;
        default: break;
        }
    }
    answers.designJson = DesignJson(DesignAppFields(), room.design);
    const std::string stamp = std::to_string(answers.contentStamp);
    for (const auto& target : room.targets) {
        const auto& c = target.control;
        // The indexes follow the order in which the loader fills control: the opening code first,
        // then the four feature switches, then the two upload flags.
        AppendRecord(answers.targetControl,
                     MakeRecord("TARGETCONTROL", {{"id", target.id}, {"opens", c[0]}, {"video", c[1]}, {"audio", c[2]}, {"text", c[3]},
                                                  {"gallery", c[4]}, {"previewUploaded", c[5]}, {"audioPictureUploaded", c[6]}, {"stamp", stamp}}));
    }
    for (const auto& record : room.contentRecords) AppendRecord(answers.contentControl, record);
    return answers;
}

GroupAnswers BuildGroup(const Group& group, const Content& content, const Stamps& stamps) {
    GroupAnswers answers;
    answers.stamp = stamps.group.at(group.id);
    // Three counts split by '{' with none at the end: 2 news, 0 categories and 5 rooms give
    // "2{0{5".
    answers.firstInit = std::to_string(group.topNews.size()) + "{" + std::to_string(group.categories.size()) + "{" + std::to_string(group.rooms.size());

    std::string files;
    for (const auto& file : group.files) {
        if (file.cls == FileClass::Content) {
            files += file.path;
            files.push_back('}');
        } else if (file.cls == FileClass::Text) {
            AppendText(answers.texts, file);
        }
    }
    files += PathList(group.roomPictures);

    std::string records;
    for (const auto& category : group.categories) AppendRecord(records, MakeRecord("CATEGORYGRUPE", {{"label", category.label}, {"id", category.id}}));
    for (const auto& roomId : group.rooms) {
        // Dereferenced without a test: the loader adds a room to the content for each id it puts
        // in group.rooms, and checks the rooms of top news.
        const Room& room = *content.FindRoom(roomId);
        if (room.category.empty()) {
            AppendRecord(records, MakeRecord("SOLOROOMS", {{"description", room.description}, {"room", room.id}, {"picture", room.picture},
                                                          {"title", room.title}, {"account", room.account}}));
        } else {
            AppendRecord(records, MakeRecord("ROOMCATEGORY", {{"description", room.description}, {"room", room.id}, {"picture", room.picture},
                                                             {"title", room.title}, {"account", room.account}, {"category", room.category}}));
        }
    }
    for (const auto& news : group.topNews) {
        const Room& room = *content.FindRoom(news.room);
        AppendRecord(records, MakeRecord("TOPNEWS", {{"target", news.target}, {"room", news.room}, {"picture", news.picture},
                                                     {"text", news.text}, {"account", room.account}}));
    }
    // Four parts joined by "|||": files, design JSON, stamp, records. The loader refuses "|||" in
    // design values, which would shift the parts.
    answers.design = files + "|||" + DesignJson(DesignMultiAppFields(), group.design) + "|||" + std::to_string(answers.stamp) + "|||" + records;
    return answers;
}

} // namespace

std::shared_ptr<const Snapshot> BuildSnapshot(Content content, const Stamps& stamps) {
    auto snapshot = std::make_shared<Snapshot>();
    for (const auto& room : content.rooms) snapshot->rooms.emplace(room.id, BuildRoom(room, stamps));
    for (const auto& group : content.groups) snapshot->groups.emplace(group.id, BuildGroup(group, content, stamps));
    // Moved last, because the loops above still read rooms and groups from content.
    snapshot->content = std::move(content);
    return snapshot;
}

} // namespace zeko::server
