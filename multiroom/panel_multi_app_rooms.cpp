// The room list of the group's start screen: the strip of room categories and the room cards.
#include <algorithm>
#include <cmath>
#include <optional>

#include "common/confined_path.h"
#include "common/hex_color.h"
#include "common/local_files.h"
#include "common/text_trim.h"
#include "engine/element.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/services.h"
#include "engine/texture.h"
#include "engine/ui_controls.h"
#include "engine/ui_graphics.h"
#include "engine/ui_layout.h"
#include "multiroom/panel_multi_app.h"
#include "multiroom/room_rows.h"
#include "sync/prepare_target_features.h"

namespace zeko {

namespace {

// Group table columns.
constexpr std::size_t kDescription = 0, kRoomId = 1, kPicture = 3, kKind = 6, kTitle = 7, kUserId = 9, kCategoryId = 10;

// The strip: the first button's place, a button's padding around its label and the gap between
// buttons; the selected label is larger and bold.
constexpr float kStripFirstX = 115, kStripY = -94, kStripHeight = 188;
constexpr float kButtonPadding = 190, kButtonHeight = 119, kButtonGap = 40;
constexpr float kLabelSize = 54, kSelectedLabelSize = 62;

// The room cards: padding above the first, height and gap, and room left below the last.
constexpr float kCardPadding = 35, kCardHeight = 357.2f, kCardGap = 35, kListBottom = 400;
// Cards made while the list cannot measure its view (a screen not laid out yet).
constexpr int kFallbackCards = 8;

// No value means that the design gives no colour, and callers then leave the colour that is
// already there.
std::optional<Color> DesignColour(const std::string& hex) {
    if (IsBlank(hex)) return std::nullopt;
    return ParseHexColor(hex);
}

// Every reader of the group table leaves out its last slot, which the split leaves empty.
std::size_t RowsToVisit(const StringTable& table) { return table.empty() ? 0 : table.size() - 1; }

// Sets the normal background first, so a selected button falls back to it when the design has no
// active one. The larger bold label depends on the active text colour being present.
void StyleCategoryButton(RoomCategoryButton& button, bool selected, const DesignMultiApp& d) {
    Text* label = button.RoomCategoryText;
    if (auto normal = DesignColour(d.GDCategoryButtonBackgroundColor); normal && button.imgRoomCategoryBackground)
        button.imgRoomCategoryBackground->color = *normal;
    if (selected) {
        if (auto colour = DesignColour(d.GDCategoryButtonTextColorActiv); colour && label) {
            label->color = *colour;
            label->fontStyle = FontStyle::Bold;
            label->fontSize = kSelectedLabelSize;
        }
        if (auto colour = DesignColour(d.GDCategoryButtonBackgroundColorActiv); colour && button.imgRoomCategoryBackground)
            button.imgRoomCategoryBackground->color = *colour;
        return;
    }
    if (!label) return;
    // Size and weight are reset even without a design colour; otherwise a button that loses the
    // selection would stay large and bold.
    label->fontStyle = FontStyle::Normal;
    label->fontSize = kLabelSize;
    if (auto colour = DesignColour(d.GDCategoryButtonTextColor)) label->color = *colour;
}

} // namespace

// Measures every category first and leaves the making of buttons to UpdateCategoryWindow. Then it
// selects the first category and lists its rooms. Without any category it stops after sizing the
// strip, and the room list stays as it is.
void PanelMultiApp::CreateCategoryAppButtons() {
    if (!CategoryContentMultiApp || !CategoryContentMultiApp->scene()) return;
    Scene& scene = *CategoryContentMultiApp->scene();
    const Element* prefab = scene.Template("RoomCategoryButtonPrefabMultiApp");
    if (!prefab) {
        LogError("PanelMultiApp: the scene has no template RoomCategoryButtonPrefabMultiApp");
        return;
    }
    // A second design run (an update) builds the strip anew instead of adding to it.
    for (int i = CategoryContentMultiApp->ChildCount() - 1; i >= 0; --i) scene.DestroyImmediate(CategoryContentMultiApp->GetChild(i));
    m_categories.clear();
    m_firstButton = 0;

    // One copy of the template measures every label as its button would show it, so the strip
    // knows each button's place without making a button for every category.
    Element* scratch = scene.Instantiate(*prefab, CategoryContentMultiApp);
    auto* measure = scratch->AddComponent<RoomCategoryButton>();
    if (auto bound = measure->Bind(); !bound) {
        LogError(bound.error());
        scene.DestroyImmediate(scratch);
        return;
    }
    // The places store row numbers, so they have to be read against this same table even after
    // ContentControlsMultiAppPanel points to another.
    m_categoryTable = ContentControlsMultiAppPanel;
    const StringTable& table = *m_categoryTable;
    double stripWidth = 0;  // a float sum of 100,000 widths drifts by a few buttons
    for (std::size_t r = 0; r < RowsToVisit(table); ++r) {
        if (Field(table[r], kKind) != "CATEGORYGRUPE") continue;
        measure->RoomCategoryText->text = Field(table[r], kTitle);
        const float labelWidth = measure->RoomCategoryText->preferredWidth();
        // The strip has no layout of its own: each button follows the one before it.
        m_categories.push_back({std::uint32_t(r), float(stripWidth), labelWidth});
        // Labels 100 and 200 wide put the buttons at 0 and 330, as 100 + 190 + 40 = 330, and the
        // strip becomes 760 wide with the gap after the last one.
        stripWidth += double(labelWidth) + kButtonPadding + kButtonGap;
    }
    // Has to go before the window is filled: UpdateCategoryWindow counts the holder's children and
    // would take this copy for a finished button.
    scene.DestroyImmediate(scratch);
    CategoryContentMultiApp->rt.sizeDelta = {float(stripWidth), kStripHeight};
    if (m_categories.empty()) return;

    const std::string first = Field(table[m_categories[0].row], kCategoryId);
    // Set before the first buttons are made, because each new button compares its id with it to
    // choose its style.
    m_selectedCategory = first;
    if (auto colour = DesignColour(Design().GDCategoryButtonBackgroundColorActiv)) {
        for (std::string_view name : {"SearchTitle", "NewsNotificationTitle"})
            if (Element* e = scene.Find(name))
                if (auto* image = e->GetComponent<Image>()) image->color = *colour;
    }
    UpdateCategoryWindow();
    CreateCategoryListRooms(first);
}

// Keeps one rule: child i of the strip is the button for place m_firstButton + i. It works out the
// wanted range from lo up to but not including hi, drops children outside it, then adds the
// missing ones at either end. A hidden strip is left alone.
void PanelMultiApp::UpdateCategoryWindow() {
    if (!CategoryContentMultiApp || m_categories.empty() || !CategoryContentMultiApp->activeInHierarchy()) return;
    const int count = int(m_categories.size());
    // The buttons in view, and a view's width on either side.
    int lo = 0, hi = std::min(count, kFallbackCards);
    const Rect strip = CategoryContentMultiApp->ScreenRect();
    const float width = CategoryContentMultiApp->rect().width;
    if (CategorySliderViewportMultiApp && width > 0 && strip.width > 0) {
        const Rect view = CategorySliderViewportMultiApp->ScreenRect();
        // Converts screen pixels to strip units: a strip 2000 units wide and 1000 pixels wide on
        // the screen gives 2.
        const float unitsPerPixel = width / strip.width;
        // With that factor, a view 500 pixels wide at 0 and the strip at -1000, the view covers
        // units 2000 to 3000, and a view's width on either side widens this to 1000 to 4000.
        const float from = (view.x - strip.x - view.width) * unitsPerPixel;
        const float to = (view.x + view.width - strip.x + view.width) * unitsPerPixel;
        // A button's anchored place is its left edge plus the first offset; its pivot may lie
        // anywhere on it, so a whole button's width of slack on both sides.
        const auto right = [](const CategoryPlace& c) { return kStripFirstX + c.x + 2 * (c.labelWidth + kButtonPadding); };
        const auto left = [](const CategoryPlace& c) { return kStripFirstX + c.x - (c.labelWidth + kButtonPadding); };
        lo = int(std::partition_point(m_categories.begin(), m_categories.end(), [&](const CategoryPlace& c) { return right(c) < from; }) -
                 m_categories.begin());
        // Searched from lo onwards, so the range can be empty but never turned round.
        hi = int(std::partition_point(m_categories.begin() + lo, m_categories.end(), [&](const CategoryPlace& c) { return left(c) <= to; }) -
                 m_categories.begin());
    }
    Element* holder = CategoryContentMultiApp;
    Scene& scene = *holder->scene();
    const int made = holder->ChildCount();
    // After a jump past all live buttons the strip starts afresh. With 10 to 14 live and 20 to 27
    // wanted, trimming alone would leave the first index at 15, and the last loop would then make
    // 15 to 19 as well.
    if (made > 0 && (hi <= m_firstButton || lo >= m_firstButton + made)) {
        for (int i = made - 1; i >= 0; --i) scene.DestroyImmediate(holder->GetChild(i));
    }
    // An empty strip has no place of its own yet, so it takes the start of the wanted range.
    if (holder->ChildCount() == 0) m_firstButton = lo;
    while (holder->ChildCount() > 0 && m_firstButton < lo) {
        scene.DestroyImmediate(holder->GetChild(0));
        ++m_firstButton;
    }
    while (holder->ChildCount() > 0 && m_firstButton + holder->ChildCount() > hi)
        scene.DestroyImmediate(holder->GetChild(holder->ChildCount() - 1));
    while (m_firstButton > lo) {
        // The index moves only after the button exists. A failed make ends the pass with index and
        // children still in step, and the next call tries again.
        if (!MakeCategoryButton(m_firstButton - 1, true)) return;
        --m_firstButton;
    }
    while (m_firstButton + holder->ChildCount() < hi)
        if (!MakeCategoryButton(m_firstButton + holder->ChildCount(), false)) return;
}

// The index counts places in m_categories, not table rows, and must lie within them. On failure
// nothing stays in the strip and null is returned. The flag first is for buttons added at the left
// end.
RoomCategoryButton* PanelMultiApp::MakeCategoryButton(int index, bool first) {
    Scene& scene = *CategoryContentMultiApp->scene();
    const Element* prefab = scene.Template("RoomCategoryButtonPrefabMultiApp");
    if (!prefab) return nullptr;
    const CategoryPlace& place = m_categories[std::size_t(index)];
    const StringRow& row = (*m_categoryTable)[place.row];
    Element* copy = scene.Instantiate(*prefab, CategoryContentMultiApp);
    if (first) copy->SetAsFirstSibling();
    // Named by place, so that scripts and the dump can tell the buttons apart.
    copy->SetName(std::to_string(index));
    auto* button = copy->AddComponent<RoomCategoryButton>();
    if (auto bound = button->Bind(); !bound) {
        LogError(bound.error());
        scene.DestroyImmediate(copy);
        return nullptr;
    }
    const DesignMultiApp& d = Design();
    button->CategoryRoomsID = Field(row, kCategoryId);
    button->RoomCategoryText->text = Field(row, kTitle);
    if (auto colour = DesignColour(d.GDCategoryButtonBackgroundColor)) button->imgRoomCategoryBackground->color = *colour;
    // The same sum as in the strip's layout: a label 100 wide gives a button 290 wide, which
    // leaves the gap of 40 before its neighbour.
    copy->rt.sizeDelta = {place.labelWidth + kButtonPadding, kButtonHeight};
    copy->rt.anchoredPosition = {kStripFirstX + place.x, kStripY};
    // A button scrolled into view later was not there when the category was chosen, so it takes
    // its style from the stored selection.
    StyleCategoryButton(*button, button->CategoryRoomsID == m_selectedCategory, d);
    const std::string id = button->CategoryRoomsID;
    button->RoomCategoryBttn->onClick.AddListener([this, id] { CreateCategoryListRooms(id); });
    return button;
}

// Restyles the live category buttons and replaces the cards with the rooms of this category. An id
// without rooms leaves an empty list, not the previous one.
void PanelMultiApp::CreateCategoryListRooms(std::string _CategoryID) {
    if (!CategoriesPanelMultiApp || !CategoriesPanelMultiApp->scene()) return;
    if (ContentMultiApp) ContentMultiApp->rt.SetOffsetMin({ContentMultiApp->rt.offsetMin().x, 0});

    const DesignMultiApp& d = Design();
    // Stored for buttons that are not live now; the loop below reaches only those that are.
    m_selectedCategory = _CategoryID;
    if (CategoryContentMultiApp) {
        for (int i = CategoryContentMultiApp->ChildCount() - 1; i >= 0; --i)
            if (auto* button = CategoryContentMultiApp->GetChild(i)->GetComponent<RoomCategoryButton>())
                StyleCategoryButton(*button, button->CategoryRoomsID == _CategoryID, d);
    }
    const StringTable& table = *ContentControlsMultiAppPanel;
    // Holds row numbers instead of copies, so a large category costs four bytes a room until its
    // cards are made.
    std::vector<std::uint32_t> rows;
    for (std::size_t r = 0; r < RowsToVisit(table); ++r)
        if (Field(table[r], kKind) == "ROOMCATEGORY" && Field(table[r], kCategoryId) == _CategoryID) rows.push_back(std::uint32_t(r));
    ListRooms(std::move(rows), true);
}

// Lists the rooms of kind SOLOROOMS, which need no category. They pass false for the theme, so
// their cards keep the template's colours.
void PanelMultiApp::CreateSOLOListRooms() {
    if (!CategoriesPanelMultiApp) return;
    const StringTable& table = *ContentControlsMultiAppPanel;
    std::vector<std::uint32_t> rows;
    for (std::size_t r = 0; r < RowsToVisit(table); ++r)
        if (Field(table[r], kKind) == "SOLOROOMS") rows.push_back(std::uint32_t(r));
    ListRooms(std::move(rows), false);
}

// Takes row numbers of the current group table. The panel must exist and belong to a scene, as
// neither is tested here. Old cards go first, since their child positions have meaning only
// together with the old m_firstCard.
void PanelMultiApp::ListRooms(std::vector<std::uint32_t> rows, bool themed) {
    Scene& scene = *CategoriesPanelMultiApp->scene();
    for (int i = CategoriesPanelMultiApp->ChildCount() - 1; i >= 0; --i) scene.DestroyImmediate(CategoriesPanelMultiApp->GetChild(i));
    // The rows stay valid as long as the table they index: the list keeps it.
    m_roomTable = ContentControlsMultiAppPanel;
    m_roomRows = std::move(rows);
    m_roomsThemed = themed;
    // Matches the panel just emptied; UpdateRoomWindow moves it to where the view really is.
    m_firstCard = 0;
    // Sized for every room, as if each had its card, so that the scroll area reaches the last one.
    FitRoomList();
    UpdateRoomWindow();
}

// Scrolling is followed by comparing positions on each call, not by scroll events. All three steps
// return early when their list has nothing to do.
void PanelMultiApp::Update() {
    UpdateCategoryWindow();
    UpdateRoomWindow();
    RecycleResultList();
}

// Works like the category strip: child i is the card for place m_firstCard + i. As all cards have
// the same height, the range comes from a division instead of a search. An empty or hidden list is
// left alone.
void PanelMultiApp::UpdateRoomWindow() {
    if (!CategoriesPanelMultiApp || m_roomRows.empty() || !CategoriesPanelMultiApp->activeInHierarchy()) return;
    const int count = int(m_roomRows.size());
    // The places in view, and a view's height above and below, so that a fling finds cards ready.
    int lo = 0, hi = std::min(count, kFallbackCards);
    const Rect panel = CategoriesPanelMultiApp->ScreenRect();
    const Element* viewport = ContentMultiApp ? ContentMultiApp->parent() : nullptr;
    const float height = CategoriesPanelMultiApp->rect().height;
    // Until the panel has a height on the screen, the range stays at the first eight cards, or
    // fewer if there are fewer rooms.
    if (viewport && height > 0 && panel.height > 0) {
        const Rect view = viewport->ScreenRect();
        const float unitsPerPixel = height / panel.height;
        // Screen y grows upwards, so the top edge is y plus the height, and distances down the
        // list are measured from there.
        const float panelTop = panel.y + panel.height;
        const float from = (panelTop - (view.y + view.height) - view.height) * unitsPerPixel;  // below the panel's top
        const float to = (panelTop - view.y + view.height) * unitsPerPixel;
        // The first card ending below from: 1000 gives (1000 - 35 - 357.2) / 392.2 = 1.55, hence
        // card 2, since card 1 ends at 784.4. The floor matters below zero: from = 200 gives -0.49
        // and so card 0, where cutting off the fraction would skip a card that is still in range.
        lo = std::clamp(int(std::floor((from - kCardPadding - kCardHeight) / (kCardHeight + kCardGap))) + 1, 0, count);
        // One past the last card starting above to: 3000 gives 7.56, so hi is 8 and card 7, which
        // starts at 2780.4, is the last one made.
        hi = std::clamp(int(std::floor((to - kCardPadding) / (kCardHeight + kCardGap))) + 1, lo, count);
    }
    Scene& scene = *CategoriesPanelMultiApp->scene();
    const int made = CategoriesPanelMultiApp->ChildCount();
    // A jump past all live cards clears them together, so that the loops below do not build every
    // card between the old place and the new one.
    if (made > 0 && (hi <= m_firstCard || lo >= m_firstCard + made)) {
        for (int i = made - 1; i >= 0; --i) scene.DestroyImmediate(CategoriesPanelMultiApp->GetChild(i));
        m_firstCard = lo;
    }
    if (CategoriesPanelMultiApp->ChildCount() == 0) m_firstCard = lo;
    while (CategoriesPanelMultiApp->ChildCount() > 0 && m_firstCard < lo) {
        scene.DestroyImmediate(CategoriesPanelMultiApp->GetChild(0));
        ++m_firstCard;
    }
    while (CategoriesPanelMultiApp->ChildCount() > 0 && m_firstCard + CategoriesPanelMultiApp->ChildCount() > hi)
        scene.DestroyImmediate(CategoriesPanelMultiApp->GetChild(CategoriesPanelMultiApp->ChildCount() - 1));
    while (m_firstCard > lo) {
        // A card that cannot be made ends the pass before m_firstCard moves, so the index still
        // names the first child.
        if (!MakeRoomThumbnail(m_firstCard - 1, true)) return;
        --m_firstCard;
    }
    while (m_firstCard + CategoriesPanelMultiApp->ChildCount() < hi)
        if (!MakeRoomThumbnail(m_firstCard + CategoriesPanelMultiApp->ChildCount(), false)) return;
}

// The index is a place in m_roomRows, which leads to the row in m_roomTable; callers keep it below
// the number of rooms. Null means that no card was added.
RoomThumbnailButton* PanelMultiApp::MakeRoomThumbnail(int index, bool first) {
    Scene& scene = *CategoriesPanelMultiApp->scene();
    const Element* prefab = scene.Template("RoomThumbnailButton");
    if (!prefab) {
        LogError("PanelMultiApp: the scene has no template RoomThumbnailButton");
        return nullptr;
    }
    const StringRow& row = (*m_roomTable)[m_roomRows[std::size_t(index)]];
    Element* copy = scene.Instantiate(*prefab, CategoriesPanelMultiApp);
    if (first) copy->SetAsFirstSibling();
    copy->SetName(std::to_string(index));
    auto* card = copy->AddComponent<RoomThumbnailButton>();
    if (auto bound = card->Bind(); !bound) {
        LogError(bound.error());
        scene.DestroyImmediate(copy);
        return nullptr;
    }
    // The place follows from the index alone, so cards can be made in any order: card 2 lies at
    // -(35 + 2 * 392.2) = -819.4.
    copy->rt.anchoredPosition.y = -(kCardPadding + float(index) * (kCardHeight + kCardGap));
    card->RoomThumbnailTitle->text = Field(row, kTitle);
    card->RoomThumbnailDescription->text = Field(row, kDescription);
    card->ARUserID = Field(row, kUserId);
    card->ARroomID = Field(row, kRoomId);
    SetRoomPicture(*card, Field(row, kPicture));
    // Copied for the listener, which then depends neither on the table nor on the card's own
    // fields.
    const std::string user = Field(row, kUserId), room = Field(row, kRoomId);
    card->RoomThumbnailBttn->onClick.AddListener([this, user, room] { OpenRoom(user, room); });
    // Cards of rooms without a category are complete here; the design's panel colours are for the
    // themed list.
    if (!m_roomsThemed) return card;
    const DesignMultiApp& d = Design();
    if (auto background = DesignColour(d.GDPanelBackgroundColor)) {
        if (auto* image = card->RoomThumbnailBttn->element().GetComponent<Image>()) image->color = *background;
        card->RoomThumbnailImgBox->color = *background;
    }
    if (auto textColour = DesignColour(d.GDPanelTextColor)) {
        card->RoomThumbnailTitle->color = *textColour;
        card->RoomThumbnailDescription->color = *textColour;
    }
    return card;
}

// A refused path, a missing file and a picture that cannot be decoded all lead to the placeholder.
// If that is not available either, the card keeps the template's image.
void PanelMultiApp::SetRoomPicture(RoomThumbnailButton& card, const std::string& relativePath) {
    Scene* scene = card.element().scene();
    std::shared_ptr<Sprite> sprite;
    auto path = JoinConfined((m_sync ? m_sync->GetDownloadFolder() : std::string()) + urlsaveAndroidMultiRooms, relativePath);
    if (!path) {
        LogError("PanelMultiApp: room picture refused: " + path.error());
    } else if (!FileExists(*path)) {
        // The local read's "404 Not Found": the room stays usable with the placeholder.
    } else if (ImageCodec* codec = scene ? scene->services().images : nullptr) {
        if (auto texture = codec->DecodeFile(*path))
            sprite = Sprite::FromTexture(*texture, "file://" + *path);
        else
            LogError("PanelMultiApp: room picture " + *path + ": " + texture.error());
    }
    if (!sprite && scene && scene->services().sprites) sprite = scene->services().sprites->Get("imgFavoriteNotExists");
    if (!sprite) return;
    card.RoomThumbnailImage->sprite = sprite;
    // Width over height, so 300 by 200 gives 1.5; an empty picture leaves the fitter's ratio as it
    // was.
    if (sprite->rect.width > 0 && sprite->rect.height > 0)
        card.ARFRoomThumbnailImage->aspectRatio = sprite->rect.width / sprite->rect.height;
}

// Has to count the same areas by the same activeSelf test as StackAreas, or the scroll height
// would no longer match where the rooms begin.
float PanelMultiApp::HeightAboveRooms() const {
    float above = 0;
    for (const Element* area : {TopNewsMultiApp, CategorySliderViewportMultiApp})
        if (area && area->activeSelf()) above += area->rect().height;
    return above;
}

void PanelMultiApp::StackAreas() {
    // A hidden area takes no room: with neither top news nor categories the rooms start at the top.
    float top = 0;
    if (TopNewsMultiApp && TopNewsMultiApp->activeSelf()) top += TopNewsMultiApp->rect().height;
    if (CategorySliderViewportMultiApp && CategorySliderViewportMultiApp->activeSelf()) {
        // Places go down as negative y. With top news 600 high and a strip of 188, the strip lies
        // at -600 and the rooms start at -788.
        CategorySliderViewportMultiApp->rt.anchoredPosition.y = -top;
        top += CategorySliderViewportMultiApp->rect().height;
    }
    if (CategoriesPanelMultiApp) CategoriesPanelMultiApp->rt.anchoredPosition.y = -top;
}

// Must run again whenever the number of rooms or the visibility of an area above them changes, as
// both enter the scroll height.
void PanelMultiApp::FitRoomList() {
    StackAreas();
    const float n = float(m_roomRows.size());
    // Three rooms give 105 + 1071.6 + 35 + 400 = 1611.6. The last card ends at 1176.6, which
    // leaves one gap and the 400 below it.
    const float height = n * kCardGap + (n * kCardHeight + kCardPadding) + kListBottom;
    CategoriesPanelMultiApp->SetSizeWithCurrentAnchors(true, height);
    if (!ContentMultiApp) return;
    // The lower offset goes back to zero before measuring; otherwise the height would include what
    // the previous call had added.
    ContentMultiApp->rt.SetOffsetMin({ContentMultiApp->rt.offsetMin().x, 0});
    const float fullHeight = ContentMultiApp->rect().height;
    // With a full height of 2000, 788 above the rooms and 1611.6 for them, the offset is -399.6,
    // so the content reaches that far below its unshifted lower edge. A short list gives a
    // positive offset and a smaller content.
    ContentMultiApp->rt.SetOffsetMin({ContentMultiApp->rt.offsetMin().x, fullHeight - (HeightAboveRooms() + height)});
}

} // namespace zeko
