#pragma once
// PersonTargetPanel, the person list controller: the person table's rows, all or those whose name
// begins with one letter, shown ten at a time in a windowed list, and the letter bar (all, A to Z)
// that chooses the letter. A row opens its person in the viewer through the main controller.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "common/windowed_list.h"
#include "engine/behaviour.h"
#include "engine/result.h"
#include "sync/control_tables.h"

namespace zeko {

class Button;
class DateCulture;
class Element;
class ModalWindow;
class PrepareTargetFeatures;

class PersonTargetPanel final : public Behaviour {
public:
    PrepareTargetFeatures* ObjPTF = nullptr;
    ModalWindow* ObjModalWindow = nullptr;
    // Upper case by the names' culture (umlauts and all); without one only ASCII letters fold.
    const DateCulture* culture = nullptr;

    // The letter bar and the row container; every missing name in one error.
    Result<void> Bind(Element& root);
    void Start() override;
    // Paging of the rows, every frame.
    void Update() override;
    const char* DescribeName() const override { return "PersonTargetPanel"; }
    void DescribeState(StateWriter& out) const override;

    // The letter bar's colours from the room design.
    void PersonButtonsDesign();
    // filter is "" (all) or one capital letter. Does nothing while a load runs or before the
    // store is ready.
    void GetPersonList(const std::string& filter);
    void GetPersonListFromLocalControl(const std::string& filter);
    void AddPersonTargetThumbnailPrefab(const SharedRow& row, Element* container, int index, bool onTop);

    // Whether a name is listed under the filter: "" lists every name, a letter the names whose
    // first character in upper case is that letter.
    bool NameMatches(std::string_view name, std::string_view filter) const;

    // The person table taken at each load.
    SharedRowList ContentControlPersonPTP = EmptyRowList();
    std::array<RowList, 1> ArrContentList;
    // The letter bar: ButtonAlle, then ButtonA to ButtonZ.
    Element* FilterContent = nullptr;
    std::array<Button*, 27> letterButtons{};
    Element* PersonTargetContent = nullptr;

    std::string urlsave, urlsaveAndroid, urlTargetPathRootInfo, urlTargetPathRoot;
    std::string _urlSeparator = "/";

    std::array<WindowedListSlot, 1> slots;
    int intPanel = 0;
    int FrameDimensionNum = 10;
    float ConstYFavoritesPosition = 527;

private:
    WindowedListShape Shape() const { return {FrameDimensionNum, ConstYFavoritesPosition, 0}; }
    Element* SelectedButton(std::string_view filter) const;
};

} // namespace zeko
