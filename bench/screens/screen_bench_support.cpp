/*
 * Builds a main screen that runs without a display and fills a content store of a chosen size for
 * it, so that benchmarks can step whole frames. Make loads the scene, adds the controllers and
 * links them; the other methods work through the scene and controller pointers it sets, so it
 * comes first. WriteStore puts the files on disk and hands matching tables to the sync controller,
 * and BuildScreen then raises the flag that lets the frames build the screen from them.
 * ClearListRows empties the lists again between repeated rebuilds.
 */
#include "screen_bench_support.h"

#include "engine/clock.h"
#include "engine/log.h"
#include "screens/check_for_drag.h"

namespace zeko::bench {

namespace {

// The offset keeps ids at equal length, so text order is number order: target 42 becomes T100042.
// This holds up to 900,000 targets.
std::string Id(int t) { return "T" + std::to_string(100000 + t); }

// Columns not set here stay empty strings; callers fill in further ones by index, such as the
// title in column 7.
StringRow Record(const std::string& id, const std::string& kind, const std::string& file, const std::string& storage) {
    StringRow r(13);
    r[0] = id;
    r[2] = file;
    r[4] = storage;
    r[6] = kind;
    r[8] = "0";
    return r;
}

}  // namespace

std::unique_ptr<ScreenBench> ScreenBench::Make(SceneSource source, std::string& error, ImageCodec* codec) {
    SetConsoleLog(false);
    auto b = std::make_unique<ScreenBench>();
    Services services = b->services.Get();
    // Has to happen before the scene is created, since the scene is given this services value.
    if (codec) services.images = codec;
    b->scene = std::make_unique<Scene>(services);
    testscene::SetScreen(*b->scene, 1080, 1920);
    b->scene->application().persistentDataPath = b->folder.path();
    auto loaded = testscene::LoadScene(*b->scene, source);
    if (!loaded) {
        error = loaded.error();
        return nullptr;
    }
    Element* systems = b->scene->Find("Systems");
    Element* holder = b->scene->Find("HomePageHolder");
    if (!systems || !holder) {
        error = "the scene has no Systems or HomePageHolder";
        return nullptr;
    }
    SyncSettings settings;
    settings.host = "zeko-bench.invalid";
    settings.dataFolder = b->folder.path();
    b->sync = systems->AddComponent<PrepareTargetFeatures>(settings);
    b->sync->enabled = false;  // only its tables and paths are used
    b->sync->urlsaveAndroid = kRoom;
    b->sync->urlGetfromServerFTP = "https://zeko-bench.invalid/TOKEN/376/122/";
    b->sync->strAppVersion = "1.0.0-bench";
    b->sync->ControlDesignApp.Themen = "1";
    b->sync->ControlDesignApp.Routhe = "1";
    b->multi = systems->AddComponent<PanelMultiApp>();
    b->modal = systems->AddComponent<ModalWindow>();
    b->persons = systems->AddComponent<PersonTargetPanel>();
    b->pager = holder->AddComponent<HomePageSwiper>();
    // The braced list is evaluated in full before the loop starts, so all three binds run even if
    // the first fails; the error passed on is the first one in this order.
    for (auto bound : {b->multi->Bind(b->scene->root()), b->modal->Bind(b->scene->root()), b->pager->Bind(b->scene->root())})
        if (!bound) {
            error = bound.error();
            return nullptr;
        }
    // The controllers refer to each other in both directions, so the links can only be set once
    // all of them have been added.
    b->modal->objPTF = b->sync;
    b->modal->objPMA = b->multi;
    b->modal->objPTP = b->persons;
    b->modal->objHPS = b->pager;
    b->modal->containerHPS = holder;
    b->persons->ObjPTF = b->sync;
    b->persons->ObjModalWindow = b->modal;
    b->pager->ObjMW = b->modal;
    b->pager->objPTF = b->sync;
    // An area the scene lacks is skipped without an error and simply gets no watcher.
    for (const char* area : {"HomePanelScroll", "PersonTargetScroll", "MyFavouritesScroll"})
        if (Element* e = b->scene->Find(area)) {
            auto* watcher = e->AddComponent<CheckForDrag>();
            watcher->objMW = b->modal;
            watcher->HomePanelScrollbar = b->scene->Find("HomePanelScrollbar");
            watcher->PersonTargetScrollbar = b->scene->Find("PersonTargetScrollbar");
            watcher->FavouriteScrollbar = b->scene->Find("FavouriteScrollbar");
        }
    b->scene->Frame(SimulatedClock::kStep);
    return b;
}

void ScreenBench::WriteStore(const StoreShape& shape) {
    const std::string room = RoomRoot();
    StringTable targets, content;
    // Whole records per target, the TARGET record included: 800 records for 40 targets give 20
    // each, one TARGET and 19 others. A remainder is dropped, and no targets gives 0 instead of a
    // division by zero.
    const int perTarget = shape.targets > 0 ? shape.records / shape.targets : 0;
    const char* kinds[] = {"AUDIO", "VIDEO", "VIDEOPICTURE", "VIDEOTEXT", "VIDEOTITLE", "PICTURE"};
    std::string favourites;
    for (int t = 0; t < shape.targets; ++t) {
        const std::string id = Id(t);
        StringRow row = {id, "1", "1", "1", "1", "1", "1", "1"};
        targets.push_back(row);
        // The picture files hold just a width and a height as text, which suits the size-only
        // codec; a real decoder needs real pictures.
        testing::PutFile(room + "targets/" + id + ".jpg", "800 600");
        testing::PutFile(room + "targets/" + id + "/PreviewImage/preview.jpg", "800 600");
        testing::PutFile(room + "targets/" + id + "/PreviewImage/" + id + ".dat", "Beschreibung");
        testing::PutFile(room + "targets/" + id + "/audio/cover.jpg", "600 600");
        StringRow target = Record(id, "TARGET", id + ".jpg", "0");
        // The first homePages targets are marked, so a value of 8 marks targets 0 to 7.
        target[3] = t < shape.homePages ? "1" : "0";
        target[7] = "Exponat " + std::to_string(t);
        target[10] = "2024-03-07 14:05";
        target[11] = "Kurzbeschreibung";
        content.push_back(target);
        // Starts at 1 because the TARGET record is already counted. Kinds repeat every six
        // records, beginning with VIDEO at 1 and reaching AUDIO at 6; records 1, 4, 7 and so on
        // get storage "2".
        for (int k = 1; k < perTarget; ++k)
            content.push_back(Record(id, kinds[k % 6], "file" + std::to_string(k) + ".bin", k % 3 == 1 ? "2" : "0"));
        if (t < shape.favourites) favourites += id + "{Exponat}\n";
    }
    // Categories and routes come on top of shape.records: 800 records with 6 categories and 3
    // routes make a table of 809 rows.
    for (int c = 0; c < shape.categories; ++c) {
        StringRow r = Record("C" + std::to_string(c), "CATEGORY", "c" + std::to_string(c) + ".jpg", "0");
        r[7] = "Thema " + std::to_string(c);
        content.push_back(r);
        testing::PutFile(room + "category/c" + std::to_string(c) + ".jpg", "800 600");
    }
    for (int r = 0; r < shape.routes; ++r) {
        StringRow row = Record("R" + std::to_string(r), "ROUTE", "r" + std::to_string(r) + ".jpg", "0");
        row[7] = "Rundgang " + std::to_string(r);
        content.push_back(row);
        testing::PutFile(room + "route/r" + std::to_string(r) + ".jpg", "800 600");
    }
    testing::PutFile(room + "MyFavorites.txt", favourites);
    sync->TargetsListObj = std::make_shared<const StringTable>(std::move(targets));
    sync->ContentControlAll = std::make_shared<const StringTable>(std::move(content));
}

void ScreenBench::BuildScreen() {
    sync->ReadyTargets = true;
    for (int i = 0; i < 3; ++i) scene->Frame(SimulatedClock::kStep);
}

void ScreenBench::ClearListRows() {
    // Relies on DestroyImmediate taking the child out at once; with a deferred removal the count
    // would not fall and the loop would not end. Null containers are passed over.
    for (Element* container : {modal->CategoryListContent, modal->RouteListContent, modal->FavouritesContentField})
        if (container)
            while (container->ChildCount() > 0) scene->DestroyImmediate(container->GetChild(container->ChildCount() - 1));
}

} // namespace zeko::bench
