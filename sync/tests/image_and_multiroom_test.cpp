/*
 * Checks the sync controller's picture fetch and the start of a group with several rooms, both in
 * a headless app. The fetch tests run the controller's coroutine as one of its own tasks and turn
 * frames until it has left a result, then look at the sprite it put on a real Image of the scene.
 * The multi-room test seeds a group store with old control files, starts the app and compares the
 * table, the store and the visible canvases once the room choice is on screen.
 */
#include <gtest/gtest.h>

#include "common/tests/temp_folder.h"
#include "engine/ui_graphics.h"
#include "engine/ui_misc.h"
#include "sync_test_support.h"

namespace zeko::synctest {
namespace {

using zeko::testing::FileBytes;
using zeko::testing::PutFile;

class SyncImageFetch : public SyncTest {
protected:
    // Runs the awaitable fetch as a task of the sync controller and returns its outcome.
    Result<void> Fetch(AppStart& app, const std::string& address, Image* image) {
        // Stays empty until the coroutine has finished, so a fetch that ended in an error can be
        // told from one still running.
        std::optional<Result<void>> outcome;
        // Captures nothing and takes what it needs as parameters: a coroutine keeps its parameters
        // in its own frame, while captures would stay in the lambda object.
        auto run = [](PrepareTargetFeatures* sync, std::string url, Image* target, std::optional<Result<void>>* out) -> Task<> {
            *out = co_await sync->GenericLoadImageFromWebWWW(std::move(url), target);
        };
        app.sync().StartTask(run(&app.sync(), address, image, &outcome));
        EXPECT_TRUE(app.RunUntil([&] { return outcome.has_value(); }, 5s));
        // RunUntil is only an EXPECT, so a fetch that exceeds the 5 s still gives the caller an
        // error to look at instead of an empty optional.
        return outcome.value_or(Result<void>(Error{"did not finish"}));
    }
};

// The two pictures differ in size, 4x3 and then 6x2, so the second check cannot pass on the sprite
// left by the first. The sprite's name is the address exactly as it was passed in, including the
// space in the local file name.
TEST_F(SyncImageFetch, LoadsLocalAndServerPicturesWithThePivotAtTheLowerLeft) {
    m_content.WritePlainRoom(1);
    m_content.Write(std::string(kRoomFiles) + "targets/T1/pictures/big.png", PngBytes(6, 2));
    StartServer();
    auto app = Launch();
    app->Frame();
    Image* image = app->sync().IntroCenterImage;
    const std::string local = m_folder.path() + "/picture file.png";
    PutFile(local, PngBytes(4, 3));

    ASSERT_TRUE(Fetch(*app, "file://" + local, image).ok());
    ASSERT_TRUE(image->sprite);
    EXPECT_EQ(image->sprite->texture->width, 4);
    EXPECT_EQ(image->sprite->texture->height, 3);
    EXPECT_EQ(image->sprite->rect.width, 4);
    EXPECT_EQ(image->sprite->rect.height, 3);
    EXPECT_EQ(image->sprite->pivot.x, 0);
    EXPECT_EQ(image->sprite->pivot.y, 0);
    EXPECT_EQ(image->sprite->name, "file://" + local);

    // A file below groups/26/rooms/122/files/ is served below the path token and 376/122/, so the
    // rest of this path matches the one written above.
    const std::string server = "http://zeko-test.invalid/Qm7TzLw40pHbVc1nRs8eYd/376/122/targets/T1/pictures/big.png";
    ASSERT_TRUE(Fetch(*app, server, image).ok());
    EXPECT_EQ(image->sprite->texture->width, 6);
    EXPECT_EQ(image->sprite->name, server);
}

// Covers both places where the fetch gives up before it assigns the sprite: a transfer error, once
// from a local file and once from the server, and bytes that the codec cannot decode. The old
// sprite must therefore still be the same one after all three calls.
TEST_F(SyncImageFetch, AMissingPictureLeavesTheImageAndReportsNotFound) {
    m_content.WritePlainRoom(1);
    StartServer();
    auto app = Launch();
    app->Frame();
    Image* image = app->sync().IntroFooterImage;
    const auto before = image->sprite;
    const Color colour = image->color;

    auto missing = Fetch(*app, "file://" + m_folder.path() + "/none.png", image);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error(), "404 Not Found");
    auto notServed = Fetch(*app, "http://zeko-test.invalid/Qm7TzLw40pHbVc1nRs8eYd/376/122/none.png", image);
    ASSERT_FALSE(notServed.ok());
    EXPECT_EQ(notServed.error(), "HTTP/1.1 404 Not Found");
    PutFile(m_folder.path() + "/broken.png", "not a picture");
    EXPECT_FALSE(Fetch(*app, "file://" + m_folder.path() + "/broken.png", image).ok());
    EXPECT_EQ(image->sprite, before);
    EXPECT_EQ(image->color, colour);
}

class SyncMultiRoom : public SyncTest {};

TEST_F(SyncMultiRoom, TheGroupDesignAndTableComeBeforeTheMultiRoomScreen) {
    m_content.WriteMultiRoom();
    StartServer();
    StartOptions options;
    options.group = "27";
    // Both control files are seeded so that the run's effect on them shows: the version file must
    // be gone afterwards and the stamp must no longer be 5.
    PutFile(GroupRoot("27") + "AppVersion.txt", "1.0.0-test");
    PutFile(GroupRoot("27") + "TimeStampInfoDesignApp.txt", "5\n");
    auto app = Launch(options);
    // The group texts run beside the design chain, so they may land just after the screen shows.
    ASSERT_TRUE(app->RunUntil([&] { return app->panel().MultiAppScreenShown() && app->sync().completed.groupTexts; }));
    PrepareTargetFeatures& sync = app->sync();
    EXPECT_TRUE(sync.MultiApp);
    EXPECT_EQ(sync.Get_CountsOfMultiApp(), (std::vector<int>{1, 2, 2}));
    EXPECT_TRUE(sync.ReadyTargetsMultiApp);
    // The group is ready while no room is, because the run stops at the choice of room; for the
    // same reason no 400_200 folder may exist at the end.
    EXPECT_FALSE(sync.ReadyTargets);

    // Two categories, two rooms, one top-news page, and the empty last slot.
    const StringTable& table = *sync.ContentControlMultiAll;
    ASSERT_EQ(table.size(), 6u);
    EXPECT_EQ(Field(table[0], 6), "CATEGORYGRUPE");
    EXPECT_EQ(Field(table[2], 6), "ROOMCATEGORY");
    EXPECT_EQ(Field(table[2], 1), "200");
    EXPECT_EQ(Field(table[4], 6), "TOPNEWS");
    EXPECT_TRUE(table[5].empty());
    EXPECT_EQ(app->panel().ContentControlsMultiAppPanel, sync.ContentControlMultiAll);
    EXPECT_EQ(sync.ControlDesignMultiApp.GDFormaColor, "336699");

    EXPECT_FALSE(std::filesystem::exists(GroupRoot("27") + "AppVersion.txt"));
    const std::string stamp = FileBytes(GroupRoot("27") + "TimeStampInfoDesignApp.txt");
    EXPECT_NE(stamp, "5\n");
    EXPECT_EQ(stamp.back(), '\n');
    EXPECT_EQ(FileBytes(GroupRoot("27") + "DeviceImages/logo.png"), m_content.Read("groups/27/files/DeviceImages/logo.png"));
    EXPECT_EQ(FileBytes(GroupRoot("27") + "Rooms/200.jpg"), "room picture");
    // StoreTexts decodes HTML entities in the whole list before splitting it and puts a byte-order
    // mark in front, so the file holds a plain ampersand after kBom.
    EXPECT_EQ(FileBytes(GroupRoot("27") + "DeviceImages/ImpressumTextarea.dat"), std::string(kBom) + "Impressum & Datenschutz");
    EXPECT_EQ(app->panel().DesignAppClientUrl, "file://" + DataDir() + sync.urlsaveAndroidMultiRooms + "/DeviceImages/");

    EXPECT_FALSE(app->Find("CanvasDownloadPanel").activeSelf());
    EXPECT_TRUE(app->Find("CanvasMultiApp").activeSelf());
    EXPECT_FALSE(app->Find("MainCanvasHUD").GetComponent<Canvas>()->enabled);
    EXPECT_FALSE(std::filesystem::exists(StoreRoot() + "400_200"));
}

} // namespace
} // namespace zeko::synctest
