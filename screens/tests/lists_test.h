#pragma once
// The favourites' and person list's fixture: the viewer's fixture (the app's own scene files) with
// the person list controller wired as scene assembly wires it, the German culture for its letters,
// and helpers that read what the lists show.
#include <memory>
#include <string>
#include <vector>

#include "engine/dates.h"
#include "screens/list_tiles.h"
#include "screens/person_target_panel.h"
#include "screens/tests/viewer_test.h"

namespace zeko::liststest {

class ListsTest : public viewertest::ViewerTest {
public:
    ListsTest();

    std::string FavouritesPath() const { return RoomRoot() + "MyFavorites.txt"; }
    std::string FavouritesText() const;
    // The titles of the row elements of a list container, in child order, without the markings.
    std::vector<std::string> Titles(const std::string& container);
    // Targets T0 .. T(n-1) with list pictures and a text, titled "Ziel n", described "Über Tn",
    // dated 07.03.2024, (14:05): rows of the target table and "TARGET" records.
    void AddTargets(int count, StringTable& targets, StringTable& content);
    // The row element at `child` of a container of favourite rows (the favourites, a route's targets).
    FavouriteThumbnailPanel& FavouriteRow(const std::string& container, int child);
    // The person table (column 7 the name), rows of the content table as the sync builds them.
    void SetPersons(const std::vector<std::string>& names);
    // Scrolls a list to its end or its start and runs the frames paging needs.
    void ScrollTo(const std::string& scroll, float verticalNormalized);
    // Pulls a list's content a little past its top, as a finger dragging down at the start does.
    void PullPastTop(const std::string& content);

    std::unique_ptr<DateCulture> culture;
    PersonTargetPanel* persons = nullptr;
};

} // namespace zeko::liststest
