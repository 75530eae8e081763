/*
 * Builds the wired fixture and the data that list tests share, and reads back what the lists show.
 * The constructor connects the person list controller with the sync and modal objects of the base
 * fixture. AddTargets fills tables that a test then hands to a rebuild, while SetPersons puts its
 * rows straight into the sync object. The scrolling helpers change a position and run two frames,
 * so rows can be read right after them.
 */
#include "screens/tests/lists_test.h"

#include "common/local_files.h"
#include "platform/dates/icu_date_culture.h"
#include "screens/list_tiles.h"

namespace zeko::liststest {

ListsTest::ListsTest() {
    auto made = platform::IcuDateCulture::Create();
    // A failure is recorded and leaves culture null; construction goes on.
    if (!made) ADD_FAILURE() << made.error();
    else culture = std::move(made.value());
    persons = scene->Find("Systems")->AddComponent<PersonTargetPanel>();
    if (auto bound = persons->Bind(scene->root()); !bound) ADD_FAILURE() << bound.error();
    persons->ObjPTF = sync;
    persons->ObjModalWindow = modal;
    // A borrowed pointer: the fixture owns the culture, so it must be created before this line.
    persons->culture = culture.get();
    modal->objPTP = persons;
    Frames(1);
}

std::string ListsTest::FavouritesText() const {
    auto text = ReadText(FavouritesPath());
    return text ? *text : "(unreadable: " + text.error() + ")";
}

std::vector<std::string> ListsTest::Titles(const std::string& container) {
    std::vector<std::string> titles;
    for (const ElementPtr& row : E(container).children()) {
        // Favourite rows carry further text after a line break, so "Ziel 2\n..." yields "Ziel 2".
        // Without a break, find gives npos and substr keeps the whole text. Rows with neither
        // component are skipped.
        if (auto* favourite = row->GetComponent<FavouriteThumbnailPanel>())
            titles.push_back(favourite->FavouriteThumbnailTitle->text.substr(0, favourite->FavouriteThumbnailTitle->text.find('\n')));
        else if (auto* person = row->GetComponent<PersonTargetThumbnail>())
            titles.push_back(person->PersonTargetTitle->text);
    }
    return titles;
}

void ListsTest::AddTargets(int count, StringTable& targets, StringTable& content) {
    for (int n = 0; n < count; ++n) {
        const std::string id = "T" + std::to_string(n);
        PutRoomFile("targets/" + id + ".jpg", "800 600");
        PutRoomFile("targets/" + id + "/PreviewImage/" + id + ".dat", "Text");
        targets.push_back(viewertest::TargetRow(id, "3001000"));
        content.push_back(viewertest::Record(id, "TARGET", {{7, "Ziel " + std::to_string(n)}, {10, "2024-03-07 14:05"}, {11, "Über " + id}}));
    }
}

FavouriteThumbnailPanel& ListsTest::FavouriteRow(const std::string& container, int child) {
    // Returned after a reported failure, so callers get a valid reference.
    static FavouriteThumbnailPanel none;
    Element* row = E(container).GetChild(child);
    auto* panel = row ? row->GetComponent<FavouriteThumbnailPanel>() : nullptr;
    if (!panel) ADD_FAILURE() << "no row " << child << " in " << container;
    return panel ? *panel : none;
}

void ListsTest::SetPersons(const std::vector<std::string>& names) {
    StringTable content;
    for (std::size_t k = 0; k < names.size(); ++k)
        content.push_back(viewertest::Record("P" + std::to_string(k), "TARGET", {{7, names[k]}, {9, "1"}, {10, "2024-03-07 14:05"}}));
    auto table = std::make_shared<const StringTable>(std::move(content));
    auto rows = std::make_shared<RowList>();
    // Each row refers into the shared table instead of copying, so the table is complete and const
    // before the first row is taken.
    for (const StringRow& row : *table) rows->push_back(SharedRow(table, &row));
    sync->ContentControlPerson = rows;
}

void ListsTest::ScrollTo(const std::string& scroll, float verticalNormalized) {
    C<ScrollRect>(scroll).SetVerticalNormalizedPosition(verticalNormalized);
    Frames(2);
}

void ListsTest::PullPastTop(const std::string& content) {
    // Set directly, without the scroll component, which addresses positions from end to start.
    E(content).rt.anchoredPosition.y = -40;
    Frames(2);
}

} // namespace zeko::liststest
