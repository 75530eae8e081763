#pragma once
// A headless main screen for the benchmarks: the scene (the app's own scene files, or the tests'
// inline scene), the controllers wired as scene assembly wires them, and a store written to a
// temporary folder: targets with their feature folders and a content table of a given size.
#include <memory>
#include <string>

#include "common/string_table.h"
#include "common/tests/temp_folder.h"
#include "engine/scene.h"
#include "multiroom/panel_multi_app.h"
#include "screens/home_page_swiper.h"
#include "screens/modal_window.h"
#include "screens/person_target_panel.h"
#include "sync/prepare_target_features.h"
#include "testing/test_scene.h"

namespace zeko::bench {

using testscene::SceneSource;

struct StoreShape {
    int targets = 0;
    int records = 0;      // content records in all, the "TARGET" records included
    int homePages = 0;    // targets marked for the home pager
    int categories = 0;
    int routes = 0;
    int favourites = 0;
};

class ScreenBench {
public:
    static constexpr const char* kRoom = "/zekoContent/zeko-bench.invalid/376_122/";

    // Null with the reason in `error` when the scene does not load or bind. `codec` replaces the
    // size-only picture codec (a benchmark of real decoding passes the platform's).
    static std::unique_ptr<ScreenBench> Make(SceneSource source, std::string& error, ImageCodec* codec = nullptr);

    // Writes the store's folders and pictures and hands the sync controller its tables.
    void WriteStore(const StoreShape& shape);
    // ReadyTargets and frames until the main screen and the pager are built.
    void BuildScreen();
    // Destroys the rows and tiles a rebuild appends, so the next rebuild starts from the same screen.
    void ClearListRows();
    std::string RoomRoot() const { return folder.path() + kRoom; }

    testing::TempFolder folder;
    testscene::HeadlessServices services;
    std::unique_ptr<Scene> scene;
    PrepareTargetFeatures* sync = nullptr;
    PanelMultiApp* multi = nullptr;
    ModalWindow* modal = nullptr;
    HomePageSwiper* pager = nullptr;
    PersonTargetPanel* persons = nullptr;
};

} // namespace zeko::bench
