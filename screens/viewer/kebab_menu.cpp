// The kebab menu of an open target: web link, shop and route items stacked from the bottom in the
// order they are counted, then the favourite items above them with the background made for that
// many items.
#include "engine/log.h"
#include "engine/ui_controls.h"
#include "engine/ui_graphics.h"
#include "screens/list_tiles.h"
#include "screens/modal_window.h"
#include "screens/screen_helpers.h"

namespace zeko {

using namespace screens;

namespace {

constexpr float kItemX = -96.05f;
// The item heights by the number of items below.
constexpr float kItemY[] = {52.9f, 212.9f, 376.3f, 539.9f};

void PlaceItem(Component* item, float y) {
    if (item) item->element().rt.anchoredPosition = {kItemX, y};
}

}  // namespace

void ModalWindow::CloseKebabThen(const std::function<void()>& action) {
    // The menu goes before what its item opens, so it does not stay over the web view or the route.
    if (KebabPanelFlag) ChangeStateKebabButton();
    action();
}

void ModalWindow::OpenRouteOfTarget(const std::string& routeId) {
    if (RouteListContent)
        for (const ElementPtr& tile : RouteListContent->children()) {
            auto* thumbnail = tile->GetComponent<RouteTargetThumbnail>();
            if (!thumbnail || thumbnail->strRouteID != routeId || !thumbnail->RouteTargetThumbnailButton) continue;
            thumbnail->RouteTargetThumbnailButton->onClick.Invoke();
            return;
        }
    Log("the route " + routeId + " has no tile in this room");
}

void ModalWindow::LayOutKebabMenu(const std::string& id) {
    const std::vector<const StringRow*> rows = RowsOfTarget(id);
    const auto link = [](const StringRow& row) { return Field(row, 2).size() >= 2; };
    int k = 0;

    if (WebButton) WebButton->onClick.RemoveAllListeners();
    bool web = false;
    for (const StringRow* row : rows) {
        if (Field(*row, 6) != "TARGETLINK" || !link(*row)) continue;
        PlaceItem(WebButton, kItemY[0]);
        Show(WebButton, true);
        strLinkURL = Field(*row, 2);
        // One handler on the item, opening the last link counted.
        if (WebButton && !web) WebButton->onClick.AddListener([this] { CloseKebabThen([this] { OpenLink(strLinkURL); }); });
        web = true;
        ++k;
    }
    if (!web) Show(WebButton, false);

    if (ShopButton) ShopButton->onClick.RemoveAllListeners();
    bool shop = false;
    for (const StringRow* row : rows) {
        if (Field(*row, 6) != "TARGETSHOP" || !link(*row)) continue;
        PlaceItem(ShopButton, k == 0 ? kItemY[0] : kItemY[1]);
        Show(ShopButton, true);
        strLinkShop = Field(*row, 2);
        if (ShopButton && !shop) ShopButton->onClick.AddListener([this] { CloseKebabThen([this] { OpenLink(strLinkShop); }); });
        shop = true;
        ++k;
    }
    if (!shop) Show(ShopButton, false);

    Image* background = ImageOf(KebabButtonPanel);
    if (background) background->sprite = KebabButtonPanelOne;
    if (RouteButton) RouteButton->onClick.RemoveAllListeners();
    Show(RouteButton, false);
    for (const StringRow* row : rows) {
        if (Field(*row, 6) != "TARGETSROUTELIST") continue;
        PlaceItem(RouteButton, kItemY[std::min(k, 2)]);
        Show(RouteButton, true);
        strRouteButton = Field(*row, 0);
        // The item leads to its route's list, as the route's tile on the home page does.
        if (RouteButton)
            RouteButton->onClick.AddListener([this, route = Field(*row, 3)] { CloseKebabThen([this, route] { OpenRouteOfTarget(route); }); });
        ++k;
        break;
    }

    PlaceItem(KebabFavouriteButton, kItemY[std::min(k, 3)]);
    PlaceItem(KebabFavoriteButtonActiv, kItemY[std::min(k, 3)]);
    const std::shared_ptr<Sprite> backgrounds[] = {KebabButtonPanelOne, KebabButtonPanelTwo, KebabButtonPanelThree, KebabButtonPanelFour};
    // More than three items keep the first background.
    if (background) background->sprite = backgrounds[k <= 3 ? k : 0];
}

} // namespace zeko
