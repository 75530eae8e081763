/*
 * Shows the person list, filtered by the first letter of the name, as a window of tiles over a
 * longer row list. A letter button calls GetPersonList, which refreshes the paths, marks the
 * button, empties the container and has the matching rows collected in ArrContentList[0].
 * OpenWindow then creates the first tiles, and Update creates more from the same rows as the list
 * scrolls. PersonLoadList in the modal window keeps a second build from starting during the first.
 */
#include "screens/person_target_panel.h"

#include <cctype>

#include "common/confined_path.h"
#include "common/hex_color.h"
#include "engine/dates.h"
#include "engine/log.h"
#include "engine/scenefile/binder.h"
#include "engine/ui_controls.h"
#include "engine/ui_graphics.h"
#include "engine/ui_layout.h"
#include "screens/date_text.h"
#include "screens/image_loader.h"
#include "screens/list_tiles.h"
#include "screens/modal_window.h"
#include "screens/screen_helpers.h"
#include "sync/prepare_target_features.h"

namespace zeko {

using namespace screens;

namespace {

// Colour channels run from 0 to 1, so the hex bytes are divided by 255: 0x4C is 76, which gives
// about 0.298.
constexpr Color kActiveLabelDefault{0x16 / 255.0f, 0x4C / 255.0f, 0x73 / 255.0f, 1};
constexpr Color kButtonDefault{0xD2 / 255.0f, 0xD2 / 255.0f, 0xD2 / 255.0f, 1};

// The letter the button of index k stands for: "" for ButtonAlle, then "A" to "Z".
std::string LetterOf(int k) { return k == 0 ? std::string() : std::string(1, char('A' + k - 1)); }

// The bytes of the first UTF-8 character (a broken lead byte counts as one byte).
std::string_view FirstCharacter(std::string_view text) {
    // The lead byte alone tells the length: 0xC3 shifted right by five is 0x6, so the character
    // has two bytes. The continuation bytes are not checked, and the length is cut to the text, so
    // a truncated character at the end is not read past.
    if (text.empty()) return {};
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    return text.substr(0, std::min(length, text.size()));
}

// A missing button, child or Text component all end as null, so callers need a single test.
Text* LabelOf(Element* button, int child) {
    Element* label = button ? button->GetChild(child) : nullptr;
    return label ? label->GetComponent<Text>() : nullptr;
}

// A blank setting and one that does not parse both yield the fallback.
Color DesignColour(std::string_view hex, Color fallback) {
    if (IsBlank(hex)) return fallback;
    return ParseHexColor(hex).value_or(fallback);
}

}  // namespace

Result<void> PersonTargetPanel::Bind(Element& root) {
    Binder b(root);
    FilterContent = b.Element("FilterContent");
    // Index 0 is ButtonAlle, 1 is ButtonA and 26 is ButtonZ. SelectedButton computes its index
    // from this order.
    for (int k = 0; k < int(letterButtons.size()); ++k) letterButtons[k] = b.Button(k == 0 ? "ButtonAlle" : "Button" + LetterOf(k));
    PersonTargetContent = b.Element("PersonTargetContent");
    slots[0].rectPanelContent = PersonTargetContent;
    slots[0].HandleScroll = b.Element("PersonTargetScrollbarHandle");
    return b.Finish("PersonTargetPanel");
}

void PersonTargetPanel::Start() {
    Log("START P E R S O N : ");
    // Each listener keeps its own copy of the letter, since k has moved on by the time of a click.
    for (int k = 0; k < int(letterButtons.size()); ++k)
        if (letterButtons[k]) letterButtons[k]->onClick.AddListener([this, letter = LetterOf(k)] { GetPersonList(letter); });
}

void PersonTargetPanel::Update() {
    WindowedListSlot& slot = slots[intPanel];
    if (!slot.OpenPanelFLag || !slot.Update_Panel) return;
    const WindowedPage paged = PageWindowedSlot(slot, Shape(), [this](int index, bool onTop) {
        const RowList& rows = ArrContentList[0];
        // The row count can differ from one list to the next, so an index outside the current rows
        // adds no tile.
        if (index >= 0 && index < int(rows.size())) AddPersonTargetThumbnailPrefab(rows[index], PersonTargetContent, index, onTop);
    });
    // Logged when the window moves, not every frame the list is open.
    if (paged != WindowedPage::None) Log("Update_Panel[intPanel]: true");
}

// Each button carries two labels, child 0 for the normal state and child 1 for the selected one.
// Both are coloured here, and GetPersonList later only switches which one is visible.
void PersonTargetPanel::PersonButtonsDesign() {
    if (!FilterContent || !ObjPTF) return;
    const DesignApp& design = ObjPTF->ControlDesignApp;
    const Color normal = DesignColour(design.NavigationLabelsColorNoActiv, Color::White());
    const Color highlighted = DesignColour(design.NavigationLabelsColorActiv, kActiveLabelDefault);
    const Color button = DesignColour(design.HomeFormaColor, kButtonDefault);
    for (int k = 0; k < FilterContent->ChildCount(); ++k) {
        Element* child = FilterContent->GetChild(k);
        if (Text* label = LabelOf(child, 0)) label->color = normal;
        if (Text* label = LabelOf(child, 1)) label->color = highlighted;
        Tint(ImageOf(child), button);
    }
}

Element* PersonTargetPanel::SelectedButton(std::string_view filter) const {
    if (filter.empty()) return letterButtons[0] ? &letterButtons[0]->element() : nullptr;
    // A filter that is not one capital letter has no button, so nothing is highlighted. "C" leads
    // to index 3.
    if (filter.size() != 1 || filter[0] < 'A' || filter[0] > 'Z') return nullptr;
    Button* button = letterButtons[filter[0] - 'A' + 1];
    return button ? &button->element() : nullptr;
}

// The paths are refreshed before the guard below, so they are current even when the request is
// turned down.
void PersonTargetPanel::GetPersonList(const std::string& filter) {
    if (ObjPTF) {
        const PathRecord paths = ObjPTF->GetPathWork();
        urlsave = paths.urlsave;
        urlsaveAndroid = paths.urlsaveAndroid;
        urlTargetPathRootInfo = ObjPTF->GetDownloadFolder() + urlsaveAndroid;
        urlTargetPathRoot = urlTargetPathRootInfo + "thumbs/";
        Log("urlsave P E R S O N : " + urlsave);
        Log("urlTargetPathRoot P E R : " + urlTargetPathRoot);
    }
    // While a build is running or the targets are not ready, the request is dropped, not queued;
    // the list and the marked button stay as they were.
    if (!ObjModalWindow || ObjModalWindow->PersonLoadList || !ObjPTF || !ObjPTF->ReadyTargets) return;
    ObjModalWindow->strOpenPersonTargetPanelFilter = filter;
    ObjModalWindow->PersonLoadList = true;

    // All buttons are reset first, so the earlier selection need not be remembered.
    for (Button* button : letterButtons) {
        Show(button ? button->element().GetChild(0) : nullptr, true);
        Show(button ? button->element().GetChild(1) : nullptr, false);
    }
    if (Element* selected = SelectedButton(filter)) {
        Show(selected->GetChild(0), false);
        Show(selected->GetChild(1), true);
        if (Text* label = LabelOf(selected, 1)) label->fontStyle = FontStyle::Bold;
    }
    // The old tiles must go before the new list is built, because the build adds its tiles to this
    // same container.
    DestroyChildrenOf(PersonTargetContent);
    // Another letter's list starts at its top, as the list does when it is opened.
    if (PersonTargetContent) PersonTargetContent->rt.anchoredPosition = {0, 0};
    GetPersonListFromLocalControl(filter);
}

// Compares the capital form of the first character with the filter. A name starting with "b"
// matches "B". An empty name matches only the empty filter. Characters outside ASCII go through
// culture, and without one they match no letter.
bool PersonTargetPanel::NameMatches(std::string_view name, std::string_view filter) const {
    if (filter.empty()) return true;
    const std::string_view first = FirstCharacter(name);
    if (first.empty()) return false;
    if (first.size() == 1 && static_cast<unsigned char>(first[0]) < 0x80)
        return std::string(1, char(std::toupper(static_cast<unsigned char>(first[0])))) == filter;
    return culture && culture->ToUpper(first) == filter;
}

void PersonTargetPanel::GetPersonListFromLocalControl(const std::string& filter) {
    WindowedListSlot& slot = slots[0];
    ResetWindowedSlot(slot);
    ContentControlPersonPTP = ObjPTF && ObjPTF->ContentControlPerson ? ObjPTF->ContentControlPerson : EmptyRowList();
    // A reference to the member, not a local list: Update pages through these same rows after this
    // method has returned.
    RowList& rows = ArrContentList[0];
    rows.clear();
    for (const SharedRow& row : *ContentControlPersonPTP)
        if (row && NameMatches(Field(*row, 7), filter)) rows.push_back(row);
    OpenWindow(slot, Shape(), int(rows.size()), [this, &rows](int index, bool onTop) {
        AddPersonTargetThumbnailPrefab(rows[index], PersonTargetContent, index, onTop);
    });
    Log("intTopPosition[intPanel] intTopPosition[intPanel] " + std::to_string(slot.intTopPosition));
    Log("intBootomPosition[intPanel] intBootomPosition[intPanel] " + std::to_string(slot.intBootomPosition));
    // Lowered last, once the first tiles exist. An early return added above would have to lower it
    // too, or no letter could be opened again.
    if (ObjModalWindow) ObjModalWindow->PersonLoadList = false;
}

void PersonTargetPanel::AddPersonTargetThumbnailPrefab(const SharedRow& row, Element* container, int index, bool onTop) {
    const Element* tmpl = scene().Template("PersonTargetPanelPrefab");
    if (!row || !container || !tmpl) {
        if (!tmpl) LogError("the scene has no template PersonTargetPanelPrefab");
        return;
    }
    // The id names both the picture file and the target to open, so it is checked as a single file
    // name before it becomes part of a path.
    const std::string& id = Field(*row, 0);
    // An id that is no plain file name loads nothing and shows the placeholder.
    ImageLoaderPtr loader = StartImageLoader("file://" + urlTargetPathRoot + (CheckNameSegment(id) ? id : std::string()) + ".jpg");
    Element* element = scene().Instantiate(*tmpl, container);
    element->SetName(std::to_string(index));
    // The position follows from the index alone, so a tile created later by paging lands in its
    // proper place: index 3 sits three row heights down.
    element->SetLocalPosition({-720, -ConstYFavoritesPosition * float(index), 0});
    if (onTop) element->SetAsFirstSibling();
    auto* person = element->AddComponent<PersonTargetThumbnail>();
    if (auto bound = person->Bind(); !bound) LogError(bound.error());

    std::shared_ptr<const Texture> texture = CheckNameSegment(id) ? loader->texture(scene().services().images) : nullptr;
    const std::shared_ptr<Sprite> placeholder = ObjModalWindow ? ObjModalWindow->imgFavoriteNotExists : nullptr;
    if (person->CurrentPersonImage) person->CurrentPersonImage->sprite = texture ? Sprite::FromTexture(texture, loader->address(), Vec2{0, 0}) : placeholder;
    if (person->ARFPerson) {
        const Sprite* shown = person->CurrentPersonImage ? person->CurrentPersonImage->sprite.get() : nullptr;
        // The texture's own size is preferred; failing that, the sprite shown gives the ratio.
        // Both branches test for a height above zero before dividing.
        if (texture && texture->height > 0) person->ARFPerson->aspectRatio = float(texture->width) / float(texture->height);
        else if (shown && shown->rect.height > 0) person->ARFPerson->aspectRatio = shown->rect.width / shown->rect.height;
    }
    if (person->PersonTargetTitle) person->PersonTargetTitle->text = Field(*row, 7);
    if (person->PersonTargetDescription) person->PersonTargetDescription->text = Field(*row, 11);
    if (person->PersonTargetDateTime) person->PersonTargetDateTime->text = ListDateText(Field(*row, 10));
    // The lambda holds copies of the id and the modal pointer and does not refer to the row or
    // this panel.
    if (person->OpenPersonTargetButton && ObjModalWindow)
        person->OpenPersonTargetButton->onClick.AddListener([modal = ObjModalWindow, id] { modal->PlayPerson(id); });
}

void PersonTargetPanel::DescribeState(StateWriter& out) const {
    const WindowedListSlot& slot = slots[0];
    // The pointer may be unset before the first list is built, and then the length is written as
    // 0.
    out.TableLength("ContentControlPersonPTP", ContentControlPersonPTP ? ContentControlPersonPTP->size() : 0);
    out.TableLength("ArrContentList[0]", ArrContentList[0].size());
    out.Field("intResultCount[0]", slot.intResultCount);
    out.Field("intTopPosition[0]", slot.intTopPosition);
    out.Field("intBootomPosition[0]", slot.intBootomPosition);
    out.Field("floatTopPosition[0]", slot.floatTopPosition);
    out.Field("TopDestroy[0]", slot.TopDestroy);
    out.Field("Update_Panel[0]", slot.Update_Panel);
    out.Field("OpenPanelFLag[0]", slot.OpenPanelFLag);
    out.Field("urlTargetPathRoot", urlTargetPathRoot);
}

} // namespace zeko
