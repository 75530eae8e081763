#pragma once
// PanelMultiApp, the multi-room start screen's controller: its layers and panels, the design paths,
// the theming from the group design once it is stored, the room list (grouped by room categories
// or flat), entering a room, the hamburger menu, the tabs, search and notifications.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/string_table.h"
#include "calendar/date_search_picker.h"
#include "common/windowed_list.h"
#include "engine/behaviour.h"
#include "engine/http.h"
#include "engine/result.h"
#include "multiroom/menu_elements.h"
#include "multiroom/search_elements.h"
#include "sync/sync_requests.h"

namespace zeko {

class DateSearchPicker;
class Element;
class Image;
class ModalWindow;
class PrepareTargetFeatures;
class RoomCategoryButton;
class RoomThumbnailButton;
class Text;
struct DesignMultiApp;

class PanelMultiApp final : public Behaviour {
public:
    // Layers (required).
    Element* CanvasMultiApp = nullptr;
    Element* CanvasDownloadPanel = nullptr;
    // The download layer that holds the sync controller's DownloadPanel.
    Element* DownloadPanelMultiApp = nullptr;
    // Panels of the multi-room screen; null while a scene does not have them.
    Element* WaitCanvas = nullptr;
    Element* TopNewsMultiApp = nullptr;
    Element* CategoriesPanelMultiApp = nullptr;
    Element* CategorySliderViewportMultiApp = nullptr;
    Element* CategoryContentMultiApp = nullptr;
    Element* ContentMultiApp = nullptr;
    // The main screen's layers, switched off while this screen is up.
    Element* MainCanvasHUD = nullptr;
    Element* MarkerCanvas = nullptr;

    // The top bar.
    Image* TopPanelMultiApp = nullptr;
    Image* TopPanelFieldMultiApp = nullptr;
    Image* SafeImageAndroidMultiApp = nullptr;
    Image* SafeImageIOSMultiApp = nullptr;
    Image* StartSiteLogoMultiApp = nullptr;
    Element* HamburgerButtonMultiApp = nullptr;
    Image* ImageHamburgerMultiApp = nullptr;
    Image* ImageHamburgerActiveMultiApp = nullptr;
    // Titles themed with the top-news font and colour (those of the imprint and data-protection
    // panels of the menu too).
    Text* TopNewsTitleMultiApp = nullptr;
    Text* ImprintTitleMultiApp = nullptr;
    Text* DataProtectionTitleMultiApp = nullptr;

    std::string urlsaveMultiRooms;
    std::string urlsaveAndroidMultiRooms;
    std::string DesignAppClientUrlTXT;
    std::string DesignAppClientUrl;
    std::string textDownloadPanelDesign;
    SharedStringTable ContentControlsMultiAppPanel = EmptyStringTable();
    bool HamburgerPanelFlagMultiApp = false;
    bool TestTermineTemp = false;

    // --- The hamburger menu, its panels and the "Termine" tab (panel_multi_app_menu.cpp).
    MultiAppMenuElements menu;
    // The share item's recommendation, composed a frame after the tap.
    std::string textShareMultiApp;
    void ChangeStateHamburgerButtonMultiApp();
    void OpenAboutAppMultiApp();
    void ClickShareMultiApp();
    void OpenAppRateMultiApp();
    void OpenKontaktMultiApp();
    void OpenImprintMultiApp();
    void CloseImprintMultiApp();
    void OpenDataProtectionMultiApp();
    void CloseDataProtectionMultiApp();
    void OpenTestTerminePanel();
    void CloseTestTerminePanel();

    // --- Search, result lists and notifications (panel_multi_app_search.cpp,
    // panel_multi_app_results.cpp, panel_multi_app_notifications.cpp).
    static constexpr int intNotificationList = 0, intSearchList = 1, intDateList = 2;
    static constexpr int FrameDimensionNum = 12;
    static constexpr float ConstYFavoritesPosition = 323;
    MultiAppSearchElements ui;
    ModalWindow* objMW = nullptr;
    DateSearchPicker* objDSP = nullptr;
    int intPanel = 0;
    // Per list: the scroll content (rectPanelContent), its scrollbar handle (HandleScroll) and
    // the recycling counters.
    std::array<WindowedListSlot, 3> ResultLists;
    std::array<StringTable, 3> ArrContentList;
    std::string DbSearchList;

    // Binds the layers (every missing one in one error) and whichever panels exist.
    Result<void> Bind(Element& root);
    void Connect(PrepareTargetFeatures* sync) { m_sync = sync; }

    void Start() override;
    // Recycles the elements of the result list in use while its panel is open (every frame).
    void RecycleResultList();

    void OpenSearchPanel();
    void CloseSearchPanel();
    void SwitchToDateSearch();
    void SwitchToTextSearch();
    void OpenCalendarPopUp();
    void CloseCalendarPopUp();
    void goSearchTextToServerAndCreateList();
    // Searches the range chosen in the date picker; nothing is sent without a valid range.
    void goSearchCalendarToServerAndCreateList();
    void goSearchCalendarToServerAndCreateList(const DateSearchFields& range);
    // Fills list `list` from the answer to `request` (empty on a failed request).
    Task<> WaitForRequestSEARCHList(HttpTransferPtr request, int list);
    void AddSearchTargetThumbnailPrefab(const StringRow& _ContentSearchSolo, Element* content, int _i, bool _createOnTop);
    // Enters a room and then opens one of its targets.
    void PMAcallOnTargetFound(std::string _IDTarget, std::string _ARUserID, std::string _ARroomID);

    // Shows the notification count on the bell.
    void HandleBellImages();
    void OpenNotificationPanel();
    void CloseNotificationPanel();
    void CloseNotificationPanelFromOther();
    // The four design path fields, from the sync controller's path record.
    void SetUrlGlobalforMultiAppDesign();
    // Themes the screen from the group design, writes the download-panel design file, builds the
    // room list and uncovers the screen. Stops after the file when it cannot be written.
    void DesignAndContentnMultiApp();
    // The strip of room categories, and the rooms of the first one.
    void CreateCategoryAppButtons();
    // The rooms outside categories, as one list.
    void CreateSOLOListRooms();
    // The rooms of one category, replacing the list; the strip shows that category as selected.
    void CreateCategoryListRooms(std::string _CategoryID);
    // Enters a room: the main screen over this one, and the sync controller loads the room
    // (panel_multi_app_room_entry.cpp).
    void OpenRoom(std::string _ARUserID, std::string _ARroomID);
    // The multi-room screen is up: its layer drawn and the download layer gone.
    bool MultiAppScreenShown() const;

    // Keeps the room cards in line with what the scroll area shows, and the result list recycled.
    void Update() override;
    // The rooms the list holds (made as cards or not), and the first made one.
    int RoomListCount() const { return int(m_roomRows.size()); }
    int FirstRoomCard() const { return m_firstCard; }

    const char* DescribeName() const override { return "PanelMultiApp"; }
    void DescribeState(StateWriter& out) const override;

private:
    const DesignMultiApp& Design() const;
    // A picture of the design folder, by file name; a blank or refused name leaves the template's.
    void LoadDesignPicture(const std::string& name, Image* target);
    // The strip of room categories: each category's place, measured once; buttons are made only
    // for the categories in and near the view, the selected one styled as such.
    struct CategoryPlace {
        std::uint32_t row;  // in the group table
        float x;            // left of its button, from the strip's first offset
        float labelWidth;
    };
    void UpdateCategoryWindow();
    RoomCategoryButton* MakeCategoryButton(int index, bool first);

    // The room list: the table rows of its rooms (indices, so that a long list costs four bytes a
    // room), sized for all of them; cards are made only for the rooms in and near the view.
    void ListRooms(std::vector<std::uint32_t> rows, bool themed);
    void UpdateRoomWindow();
    // The card of list place `index`, at its place in the panel; first or last child.
    RoomThumbnailButton* MakeRoomThumbnail(int index, bool first);
    void SetRoomPicture(RoomThumbnailButton& card, const std::string& relativePath);
    // The top news and the strip (each while shown) and the room list one below the other.
    void StackAreas();
    float HeightAboveRooms() const;
    // Sizes the room panel to its cards and lets the scroll content end below the last one.
    void FitRoomList();

    // The menu and the navigation bar.
    Result<void> BindMenu(Element& root);
    void ConnectMenu();
    void HideMenuPanelLater();
    // The imprint or the data protection from the menu: the menu closes, the other panel goes.
    void OpenMenuTextPanel(Element* shown, Element* other);
    void ThemeMenu(const DesignMultiApp& d);
    void ThemeNavigationBar(const DesignMultiApp& d);

    // Search and notifications.
    Result<void> BindSearch(Element& root);
    // Step 3 of a search: list `list` back to no results, its content at the top.
    void ResetResultList(int list);
    void ClearResultList(int list);
    void SendSearch(int list, FormFields form);
    // A tap on a hit: the room must be one of the group's, or the list says it cannot be opened.
    void OpenHit(HitTap tap, const StringRow& row);
    bool KnownRoom(const std::string& user, const std::string& room) const;
    void ShowListMessage(int list, const std::string& text);
    bool ListPanelOpen(int list) const;
    // Opening the search or the notifications makes the "Termine" tab inactive.
    void DeactivateTermineTab();

    PrepareTargetFeatures* m_sync = nullptr;
    std::array<TaskHandle, 3> m_listTasks{};
    std::unique_ptr<SyncRequests> m_requests;
    DateSearchFields m_lastRange;
    SharedStringTable m_roomTable = EmptyStringTable();
    std::vector<std::uint32_t> m_roomRows;
    bool m_roomsThemed = false;
    int m_firstCard = 0;  // list place of the panel's first child
    SharedStringTable m_categoryTable = EmptyStringTable();
    std::vector<CategoryPlace> m_categories;
    std::string m_selectedCategory;
    int m_firstButton = 0;  // strip place of the strip's first child
};

} // namespace zeko
