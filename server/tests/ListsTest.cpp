// The changed-file and deleted-file lists and the time stamps after editing a content folder.
#include <chrono>
#include <thread>

#include "TestSupport.h"

namespace zeko::server::test {

namespace {

// Content scanned by Start gets this second as its change time, so asking for changes since kStart
// + 1 leaves the first scan out. The tests then move m_now forward by hand, edit the folder,
// rescan and ask which paths carry the later second.
constexpr std::int64_t kStart = 1'700'000'000;

std::string Stamp(std::int64_t t) { return std::to_string(t); }

} // namespace


// One scan sees an edit, an addition and a removal together, and the three must come out under the
// time of that scan. The since value is then moved across the scan time to find where the lists
// stop.
TEST_F(Server, EditedAddedAndRemovedFilesAppearInTheListsFromTheirScan) {
    WriteStandardContent();
    Start();
    const std::string f = "groups/26/rooms/122/files/";
    // The clock has to move before the rescan, because the scan stamps what it finds with the
    // current value of m_now. Left at kStart, the edits would fall before the since value of
    // kStart + 1 and be missing from the lists.
    m_now = kStart + 100;
    // The first version of this file has the same length but holds the letter a, so the change
    // can't be told from the size.
    Write(f + "targets/T1/audio/guide.mp3", std::string(100000, 'b'));
    Write(f + "targets/T1/pictures/p3.jpg", "picture 3");
    Remove(f + "thumbs/T1.jpg");
    Rescan();

    const auto changed = [&](std::int64_t since) {
        return Control("vantoARgoVelmorFilesUPDATEStreaming20", {{"TimeStampNEWUPDATE", Stamp(since)}, {"roomID", "122"}}).body;
    };
    const auto deleted = [&](std::int64_t since) {
        return Control("vantoARgoVelmorFilesDELETE", {{"TimeStampNEWUPDATE", Stamp(since)}, {"roomID", "122"}}).body;
    };
    // Each path is closed by '}', including the last one, so two paths give two braces.
    EXPECT_EQ(changed(kStart + 1), "targets/T1/audio/guide.mp3}targets/T1/pictures/p3.jpg}");
    EXPECT_EQ(changed(kStart + 100), "targets/T1/audio/guide.mp3}targets/T1/pictures/p3.jpg}") << "at or after the stamp";
    // One second after the scan the list is empty, which together with the line above fixes the
    // limit as change time >= since.
    EXPECT_EQ(changed(kStart + 101), "");
    // A deleted entry has a second field that tells its kind; here it is file, while a removed
    // target gives targets.
    EXPECT_EQ(deleted(kStart + 1), "thumbs/T1.jpg{file}");
    EXPECT_EQ(deleted(kStart + 100), "thumbs/T1.jpg{file}");
    EXPECT_EQ(deleted(kStart + 101), "");
    EXPECT_EQ(File("376/122/targets/T1/audio/guide.mp3").body, std::string(100000, 'b'));
    EXPECT_EQ(File("376/122/thumbs/T1.jpg").status, 404);

    const auto control = Records(Control("vantoARgoVelmorControl", {{"goVelmorARKey01", "376"}, {"goVelmorARKey02", "122"}}).body);
    ASSERT_EQ(control.size(), 2u);
    // Field 8 is the last of the nine in a control record. T1 has it at kStart + 100 although T2
    // was not edited, and the value is one a device can send back as its next since.
    EXPECT_EQ(control[0][8], Stamp(kStart + 100)) << "the content stamp is the newest change";
}

// Lists include changes at the stamp itself, so a device that sent back the bare change time would
// get the same files again. Once the clock has left that second the server hands out the change
// time plus one. Doing so earlier could hide a file changed later in the same second.
TEST_F(Server, AStampPastItsSecondListsNothingTwiceAndMissesNoLaterChange) {
    WriteStandardContent();
    Start();
    const std::string f = "groups/26/rooms/122/files/";
    const auto stamp = [&] {
        return Records(Control("vantoARgoVelmorControl", {{"goVelmorARKey01", "376"}, {"goVelmorARKey02", "122"}}).body)[0][8];
    };
    const auto changed = [&](const std::string& since) {
        return Control("vantoARgoVelmorFilesUPDATEStreaming20", {{"TimeStampNEWUPDATE", since}, {"roomID", "122"}}).body;
    };
    m_now = kStart + 100;
    Write(f + "targets/T1/pictures/p3.jpg", "picture 3");
    Rescan();
    EXPECT_EQ(stamp(), Stamp(kStart + 100)) << "a later change may still come within the same second";

    // No file is edited before this rescan; the clock alone has moved on, from +100 to +200.
    m_now = kStart + 200;
    Rescan();
    const std::string settled = stamp();
    // The newest change is at +100 and the clock is past it, so the stamp is 100 + 1 and not the
    // time of the scan, 200.
    EXPECT_EQ(settled, Stamp(kStart + 101));
    EXPECT_EQ(changed(settled), "") << "the files of the stamp's second are not sent again";

    Write(f + "targets/T1/pictures/p4.jpg", "picture 4");
    Rescan();
    // p4.jpg is stamped +200, which is at or after the settled stamp of +101, while p3.jpg at +100
    // stays out.
    EXPECT_EQ(changed(settled), "targets/T1/pictures/p4.jpg}");
}

// A change is judged by the bytes of a file and not by its being written again.
TEST_F(Server, RewritingTheSameBytesIsNoChange) {
    WriteStandardContent();
    Start();
    m_now = kStart + 50;
    // The pause gives the rewritten file a chance of a later modification time on disk, so that
    // the empty list below means something.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Write("groups/26/rooms/122/files/targets/T1.jpg", "marker T1");
    Rescan();
    // Had the rewrite counted, the path would be listed with the time kStart + 50.
    EXPECT_EQ(Control("vantoARgoVelmorFilesUPDATEStreaming20", {{"TimeStampNEWUPDATE", Stamp(kStart + 1)}, {"roomID", "122"}}).body, "");
}

TEST_F(Server, ChangedTextsAreListedAndServedWithByteOrderMark) {
    WriteStandardContent();
    Start();
    m_now = kStart + 10;
    Write("groups/26/rooms/122/files/targets/T1/audio/guide.txt", "Neu: Hören & Staunen");
    Rescan();
    EXPECT_EQ(Control("vantoARgoVelmorFilesUPDATEStreaming20", {{"TimeStampNEWUPDATE", Stamp(kStart + 1)}, {"roomID", "122"}}).body,
              "targets/T1/audio/guide.txt}");
    // A served text gets the three bytes EF BB BF in front, which the file written above does not
    // have. The literal is split after them to keep the hex escape apart from the text.
    EXPECT_EQ(File("376/122/targets/T1/audio/guide.txt").body, "\xEF\xBB\xBF" "Neu: Hören & Staunen");
    const std::string texts = Control("vantoARgoVelmorALLFilesStreaming20OnlyTEXT", {{"goVelmorARKey02", "122"}}).body;
    // The collected text answer escapes '&' as &amp;, unlike the file itself, which is served with
    // the plain character.
    EXPECT_NE(texts.find("Neu: Hören &amp; Staunen{targets/T1/audio/guide.txt}"), std::string::npos);
}

// Taking out a target means editing room.yaml and removing its files before one rescan. With the
// entry alone gone, the files left behind would belong to no target and the loader would refuse
// the folder.
TEST_F(Server, RemovedTargetGivesItsTargetsRecordMarkerAndControlLine) {
    WriteStandardContent();
    Start();
    m_now = kStart + 200;
    const std::string room = "groups/26/rooms/122/";
    Write(room + "room.yaml",
          "targets:\n"
          "  - id: T1\n"
          "    title: Römischer Helm\n"
          "    audios: [ { file: guide.mp3 } ]\n"
          "    pictures: [ { file: p1.jpg }, { file: p2.jpg } ]\n");
    Remove(room + "files/targets/T2.jpg");
    Remove(room + "files/targets/T2");
    Remove(room + "files/route");
    Rescan();
    // T2{targets} reports the target itself, beside the records for its files. targets/T2.txt is
    // not removed by the test: names of that form are reserved and refused in the content folder,
    // so the server keeps this entry on its own.
    EXPECT_EQ(Control("vantoARgoVelmorFilesDELETE", {{"TimeStampNEWUPDATE", Stamp(kStart + 200)}, {"roomID", "122"}}).body,
              "route/R1.dat{file}route/r1.jpg{file}"
              "T2{targets}targets/T2.jpg{file}targets/T2.txt{file}"
              "targets/T2/PreviewImage/katalog.pdf{file}targets/T2/PreviewImage/text.dat{file}targets/T2/video/intro.webm{file}");
    const auto control = Records(Control("vantoARgoVelmorControl", {{"goVelmorARKey01", "376"}, {"goVelmorARKey02", "122"}}).body);
    // The control answer has one record for each target in room.yaml, so T2 has gone from it as
    // well.
    ASSERT_EQ(control.size(), 1u);
    EXPECT_EQ(control[0][0], "T1");
}

TEST_F(Server, AddedTargetIsListedAsChangedAndInTheControlAnswer) {
    WriteStandardContent();
    Start();
    m_now = kStart + 300;
    const std::string room = "groups/26/rooms/122/";
    Write(room + "room.yaml", "targets:\n  - { id: T1, audios: [ { file: guide.mp3 } ], pictures: [ { file: p1.jpg }, { file: p2.jpg } ] }\n"
                              "  - { id: T2 }\n  - { id: T3, title: Neu }\n");
    Write(room + "files/targets/T3.jpg", "marker T3");
    Rescan();
    // The new picture is listed, but the edited room.yaml is not, since it is no file of the files
    // folder.
    EXPECT_EQ(Control("vantoARgoVelmorFilesUPDATEStreaming20", {{"TimeStampNEWUPDATE", Stamp(kStart + 300)}, {"roomID", "122"}}).body,
              "targets/T3.jpg}");
    const auto control = Records(Control("vantoARgoVelmorControl", {{"goVelmorARKey01", "376"}, {"goVelmorARKey02", "122"}}).body);
    ASSERT_EQ(control.size(), 3u);
    // The record has nine fields: the id, seven control values and the content stamp, which is the
    // second of this scan.
    EXPECT_EQ(control[2], (std::vector<std::string>{"T3", "3", "0", "0", "0", "0", "0", "0", Stamp(kStart + 300)}));
}

TEST_F(Server, DesignPicturesChangeAndGoThroughTheDesignUpdate) {
    WriteStandardContent();
    Start();
    m_now = kStart + 400;
    Write("groups/26/rooms/122/files/DesignApp/home.png", "png home 2");
    Write("groups/26/rooms/122/files/DesignApp/logo.png", "logo");
    Rescan();
    auto parts = SplitParts(
        Control("vantoARgoVelmorFilesUPDATEStreaming20DesignApp", {{"TimeStampNEWUPDATE", Stamp(kStart + 1)}, {"roomID", "122"}}).body, "|||");
    // The parts used here are 0 for changed pictures, 2 for the stamp and 3 for deleted pictures.
    // Names come without the DesignApp/ folder in front.
    ASSERT_EQ(parts.size(), 6u);
    EXPECT_EQ(parts[0], "home.png}logo.png}");
    EXPECT_EQ(parts[2], Stamp(kStart + 400));
    EXPECT_EQ(Control("vantoARgoVelmorFilesUPDATEStreaming20", {{"TimeStampNEWUPDATE", Stamp(kStart + 1)}, {"roomID", "122"}}).body, "")
        << "design pictures stay out of the content lists";

    // The since value of kStart + 450 used below lies between the two scans, so the changes at
    // +400 drop out and the removal at +500 stays.
    m_now = kStart + 500;
    Remove("groups/26/rooms/122/files/DesignApp/logo.png");
    Rescan();
    parts = SplitParts(
        Control("vantoARgoVelmorFilesUPDATEStreaming20DesignApp", {{"TimeStampNEWUPDATE", Stamp(kStart + 450)}, {"roomID", "122"}}).body, "|||");
    ASSERT_EQ(parts.size(), 6u);
    EXPECT_EQ(parts[0], "");
    EXPECT_EQ(parts[3], "logo.png}");
}

// A failed rescan must leave the running server with the content it had, and hand the reason to
// the caller.
TEST_F(Server, MalformedRescanKeepsServingTheLastGoodContent) {
    WriteStandardContent();
    Start();
    Write("groups/26/rooms/122/room.yaml", "targets:\n  - { id: T1, colour: red }\n");
    auto report = m_server->Rescan();
    ASSERT_FALSE(report.ok());
    EXPECT_NE(report.error().find("groups/26/rooms/122/room.yaml:2: targets[0].colour: unknown field"), std::string::npos) << report.error();
    // Two records mean the old room is still served; the refused room.yaml names T1 alone.
    EXPECT_EQ(Records(Control("vantoARgoVelmorControl", {{"goVelmorARKey01", "376"}, {"goVelmorARKey02", "122"}}).body).size(), 2u);
}

TEST_F(Server, PeriodicRescanPicksUpChanges) {
    WriteStandardContent();
    ServerOptions options = Options();
    options.rescanInterval = std::chrono::seconds(1);
    Start(options);
    // Set before the file is written, so that whichever background scan finds the file stamps it
    // +600. A scan that stamped it earlier would leave the list below empty for good.
    m_now = kStart + 600;
    Write("groups/26/rooms/122/files/thumbs/T2.jpg", "thumb T2");
    std::string body;
    // The interval runs in real time although m_now stands still. The loop ends at the first
    // non-empty answer and gives up after 40 waits of 100 ms, about four seconds, which leaves
    // room for several scans.
    for (int i = 0; i < 40 && body.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        body = Control("vantoARgoVelmorFilesUPDATEStreaming20", {{"TimeStampNEWUPDATE", Stamp(kStart + 600)}, {"roomID", "122"}}).body;
    }
    EXPECT_EQ(body, "thumbs/T2.jpg}");
}

TEST_F(Server, IndexInAFileKeepsChangeTimesAcrossRestarts) {
    WriteStandardContent();
    ServerOptions options = Options();
    options.indexPath = (m_folder.Path() / "state" / "index.sqlite").string();
    // SQLite creates a missing database file but not a missing folder, so the folder is made
    // before the start.
    std::filesystem::create_directories(m_folder.Path() / "state");
    Start(options);
    m_server->Stop();
    // The first server is stopped and destroyed before the edit, so the change happens while no
    // server is running and the second one must find it from the index.
    m_server.reset();
    m_now = kStart + 1000;
    Write("groups/26/rooms/122/files/thumbs/T2.jpg", "thumb T2");
    Start(options);
    // The files that did not change keep the time kStart from the index. If the index were lost,
    // the restart would stamp the whole room +1000 and the list would name it all.
    EXPECT_EQ(Control("vantoARgoVelmorFilesUPDATEStreaming20", {{"TimeStampNEWUPDATE", Stamp(kStart + 1)}, {"roomID", "122"}}).body,
              "thumbs/T2.jpg}");
}

} // namespace zeko::server::test
