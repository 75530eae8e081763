// A malformed content folder is refused with the file and the field at fault.
#include "ContentLoader.h"
#include "TestSupport.h"

namespace zeko::server::test {

// The loader tests write a folder and call LoadContent on it directly, without starting a server.
// The result holds either the content or an error text, so ok() is checked before either is read.
// This first test shows that the standard content loads cleanly, which the refusal cases below
// depend on.
TEST_F(Server, StandardContentLoads) {
    WriteStandardContent();
    auto content = LoadContent(Content());
    ASSERT_TRUE(content.ok()) << content.error();
    EXPECT_EQ(content->groups.size(), 2u);
    // The rooms of both groups are counted together: 122 from group 26, and 200 and 201 from group
    // 27.
    EXPECT_EQ(content->rooms.size(), 3u);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(content->warnings.empty()) << content->warnings.front();
}

// Each case changes one file of content that otherwise loads, so a refusal comes from that file.
// The message must lead an editor to the fault, which is why path, line and field are compared and
// not just the failure.
TEST_F(Server, MalformedContentIsRefusedWithFileAndField) {
    const std::string room = "groups/26/rooms/122/";
    struct Case {
        // The path is relative to the content folder and may name a standard file, which is then
        // replaced, or a new one.
        std::string file;
        std::string bytes;
        // A case may give several pieces when the words between them don't matter; each has to
        // occur somewhere in the message.
        std::vector<std::string> expected;  // substrings of the error
    };
    // Line numbers count from 1 and list indexes from 0, so colour on the third line of the first
    // target gives room.yaml:3 and targets[0]. Ids are compared without regard to case, so T1 and
    // t1 clash. Separators also count when written as character references: |&verbar;| reads as
    // three bars. Some cases drop T2 from room.yaml while its files remain, and the message still
    // has to name the field. The literal "Gr\xF6\xDF" "e" is split because the hex escape would
    // otherwise take in the e.
    const std::vector<Case> cases = {
        {room + "room.yaml", "targets:\n  - id: T1\n    colour: red\n", {room + "room.yaml:3: targets[0].colour: unknown field"}},
        {room + "room.yaml", "targets:\n  - { id: T1, title: \"Helm {gross}\" }\n", {room + "room.yaml", "targets[0].title: holds '{'"}},
        {room + "room.yaml", "targets:\n  - { id: T1, description: \"a &#125; b\" }\n", {"targets[0].description", "'&#125;'"}},
        {room + "room.yaml", "targets:\n  - { id: T1, description: \"a |&verbar;| b\" }\n", {"targets[0].description", "'|||'"}},
        {room + "room.yaml", "targets:\n  - { id: T1, published: gestern }\n", {"targets[0].published: 'gestern' is not a date"}},
        {room + "room.yaml", "targets:\n  - { id: \"T 1\" }\n", {"targets[0].id: 'T 1' is not an id"}},
        {room + "room.yaml", "targets:\n  - { id: T1 }\n  - { id: T1 }\n", {"targets[1].id: target 'T1' given twice"}},
        {room + "room.yaml", "targets:\n  - { id: T1 }\n  - { id: t1 }\n", {"targets[1].id: target 't1' given twice"}},
        {room + "room.yaml", "targets:\n  - { id: TimeStampInfo }\n", {"targets[0].id: 'TimeStampInfo' is reserved"}},
        {room + "room.yaml", "targets:\n  - { id: timestampinfo }\n", {"targets[0].id: 'timestampinfo' is reserved"}},
        {room + "room.yaml", "targets:\n  - { id: T1, audios: [ { file: missing.mp3 } ] }\n  - { id: T2 }\n",
         {"targets[0].audios[0].file: no file files/targets/T1/audio/missing.mp3"}},
        {room + "room.yaml", "targets:\n  - { id: T1, videos: [ { file: a.webm, storage: cloud } ] }\n",
         {"targets[0].videos[0].storage: unknown value 'cloud' (local, web, server)"}},
        {room + "room.yaml", "targets:\n  - { id: T1 }\n  - { id: T2 }\nroutes:\n  - { id: R1, targets: [T1, T9] }\n",
         {"routes[0].targets[1]: no target 'T9' in this room"}},
        {room + "room.yaml", "targets:\n  - { id: T1, features: [video, smell] }\n", {"targets[0].features[1]: unknown feature 'smell'"}},
        {room + "room.yaml", "- just a list\n", {room + "room.yaml", "must be a map"}},
        {room + "room.yaml", "targets: [ {id: T1 ]\n", {room + "room.yaml:1"}},
        {room + "design.yaml", "HomeFormaColour: 164C73\n", {room + "design.yaml:1: HomeFormaColour: not a field of the design record"}},
        {room + "design.yaml", "Title: \"a|||b\"\n", {room + "design.yaml", "Title: holds '|||'"}},
        {room + "files/targets/T1/audio/guide.txt", "Text mit } Klammer", {room + "files/targets/T1/audio/guide.txt: holds '}'"}},
        {room + "files/targets/T1/audio/guide.txt", "Text mit &lcub; Klammer", {room + "files/targets/T1/audio/guide.txt", "'&lcub;'"}},
        {room + "files/route/R1.dat", "a |&#124;| b", {room + "files/route/R1.dat: holds '|||'"}},
        {room + "files/route/R1.dat", "Gr\xF6\xDF" "e", {room + "files/route/R1.dat: a text file must be UTF-8"}},
        {room + "files/targets/T1.txt", "1;2;", {room + "files/targets/T1.txt: reserved"}},
        {room + "files/targets/T9.jpg", "x", {room + "files/targets/T9.jpg: belongs to no target", "'T9'"}},
        {room + "files/targets/T1.JPG", "x", {room + "files/targets/T1.JPG", "lower-case .jpg"}},
        {room + "files/targets/notes.md", "x", {room + "files/targets/notes.md"}},
        {room + "files/MyFavorites.txt", "", {room + "files/MyFavorites.txt: reserved"}},
        {room + "files/DesignApp/icons/a.png", "x", {room + "files/DesignApp/icons/a.png: design pictures and texts lie directly in DesignApp/"}},
        {room + "files/thumbs/a{b}.jpg", "x", {room + "files/thumbs/a{b}.jpg: character '{' is not allowed"}},
        {room + "files/thumbs/a&b.jpg", "x", {"character '&' is not allowed"}},
        {room + "stray.txt", "x", {room + "stray.txt: unknown entry"}},
        {room + "routes-and-pins.txt", "a|||b", {room + "routes-and-pins.txt: holds '|||'"}},
        {"groups/27/group.yaml", "rooms:\n  - { id: \"200\", account: \"400\", category: kinos }\n  - { id: \"201\", account: \"400\" }\n",
         {"groups/27/group.yaml:2: rooms[0].category: no room category 'kinos'"}},
        {"groups/27/group.yaml", "rooms:\n  - { id: \"200\", account: \"400\", picture: Rooms/missing.jpg }\n  - { id: \"201\", account: \"400\" }\n",
         {"rooms[0].picture: 'Rooms/missing.jpg' is not a picture"}},
        {"groups/27/group.yaml", "rooms:\n  - { id: \"200\", account: \"400\" }\n", {"groups/27/rooms/201: not listed under rooms"}},
        {"groups/27/group.yaml", "rooms:\n  - { id: \"200\", account: \"400\" }\n  - { id: \"201\", account: \"400\" }\n  - { id: \"202\", account: \"400\" }\n",
         {"rooms[2]: no folder groups/27/rooms/202/"}},
        {"groups/27/group.yaml", "rooms:\n  - { id: \"122\", account: \"400\" }\n", {"rooms[0].id: room '122' is listed twice"}},
        {"groups/27/group.yaml",
         "rooms:\n  - { id: \"200\", account: \"400\" }\n  - { id: \"201\", account: \"400\" }\ntopnews:\n  - { target: T9, room: \"200\" }\n",
         {"topnews[0].target: room '200' has no target 'T9'"}},
        {"groups/27/group.yaml", "rooms:\n  - { id: \"200\", account: \"400\", title: \"Kunst &rbrace;\" }\n  - { id: \"201\", account: \"400\" }\n",
         {"rooms[0].title: holds '}' written as the character reference '&rbrace;'"}},
        {"groups/27/files/DeviceImages/DownloadPanelDesign.txt", "x", {"groups/27/files/DeviceImages/DownloadPanelDesign.txt: reserved"}},
        {"groups/27/files/RoomFiles/200/x.jpg", "x", {"groups/27/files/RoomFiles/200/x.jpg: RoomFiles/ is reserved"}},
    };
    for (const auto& c : cases) {
        // The folder is cleared and written anew for each case. A file added by an earlier one,
        // such as stray.txt, would otherwise remain and cause the next refusal.
        Remove("");
        WriteStandardContent();
        // Written last, so that it replaces the standard version of the same file.
        Write(c.file, c.bytes);
        auto content = LoadContent(Content());
        // This ends the whole test at the first case that loads, since error() has no message to
        // compare then. The message names the file and its bytes because the cases share one loop.
        ASSERT_FALSE(content.ok()) << c.file << ": " << c.bytes;
        // A missing piece is reported with the full error text, and the remaining pieces and cases
        // still run.
        for (const auto& expected : c.expected) EXPECT_NE(content.error().find(expected), std::string::npos) << "error: " << content.error();
    }
}

// A picture named in design.yaml but absent from the folder does not stop the content from
// loading. It is different for a room picture in group.yaml, which is refused when missing.
TEST_F(Server, MissingDesignPicturesAreWarnings) {
    WriteStandardContent();
    Write("groups/26/rooms/122/design.yaml", "NavigationHomeIconActiv: nothere.png\n");
    auto content = LoadContent(Content());
    ASSERT_TRUE(content.ok()) << content.error();
    // Stops the test if there is no warning, because the next line reads the first one.
    ASSERT_EQ(content->warnings.size(), 1u);
    EXPECT_NE(content->warnings[0].find("NavigationHomeIconActiv: picture 'nothere.png'"), std::string::npos);
}

} // namespace zeko::server::test
