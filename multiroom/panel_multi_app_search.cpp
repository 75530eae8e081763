// The group screen's search panel: the search tab, the text and date modes, the date picker's
// pop-up and the two search requests.
#include "calendar/date_search_picker.h"
#include "common/text_trim.h"
#include "engine/element.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scenefile/binder.h"
#include "engine/ui_controls.h"
#include "engine/ui_graphics.h"
#include "engine/ui_scroll.h"
#include "multiroom/panel_multi_app.h"
#include "sync/prepare_target_features.h"

namespace zeko {

namespace {

// A null element is passed over, so callers can hand on bound pointers and loop over lists of them
// without a check at every call.
void Show(Element* e, bool shown) {
    if (e) e->SetActive(shown);
}

// Null comes back both when no image is bound and when the bound image carries no sprite, so a
// null entry in the picture arrays does not tell which of the two it was.
std::shared_ptr<Sprite> SpriteOf(Binder& b, const std::string& name) {
    Image* image = b.Image(name);
    return image ? image->sprite : nullptr;
}

} // namespace

// Fills ui and the three ResultLists through one Binder and asks it for the verdict at the very
// end, so one lookup that finds nothing does not stop those after it.
Result<void> PanelMultiApp::BindSearch(Element& root) {
    Binder b(root);
    MultiAppSearchElements& u = ui;
    u.NavigationNewsNotificationButton = b.Button("NavigationNewsNotificationButton");
    u.NavigationSearchTextButton = b.Button("NavigationSearchTextButton");
    u.Multiapp_NavigationbarButton_Termine = b.Button("Multiapp_NavigationbarButton_Termine");
    u.NewsNotificationText = b.Text("NewsNotificationText");
    u.Multiapp_NavigationbarImage_NeuDeActiv = b.Image("Multiapp_NavigationbarImage_NeuDeActiv");
    u.BellUpdateImage = b.Image("BellUpdateImage");
    u.SearchText = b.Text("SearchText");
    u.SearchImg = b.Image("SearchImg");
    u.CalendarImg = b.Image("CalendarImg");
    u.SearchPanel = b.Element("SearchPanel");
    u.SearchTitle = b.Text("SearchTitle");
    u.DateSearchSwitchButton = b.Element("DateSearchSwitchButton");
    u.TextSearchSwitchButton = b.Element("TextSearchSwitchButton");
    u.SearchScrollbar = b.Element("SearchScrollbar");
    u.PanelSearchScroll = b.Element("PanelSearchScroll");
    u.SearchConfirmButton = b.Element("SearchConfirmButton");
    u.SearchInputField = b.InputField("SearchInputField");
    u.PanelDateScroll = b.Element("PanelDateScroll");
    u.DateScrollbar = b.Element("DateScrollbar");
    u.CalendarPopUpPanelHolder = b.Element("CalendarPopUpPanelHolder");
    u.OpenCalenderPopUpButton = b.Element("OpenCalenderPopUpButton");
    u.OpenCalenderPopUpText = b.Text("OpenCalenderPopUpText");
    u.NewsNotificationPanel = b.Element("NewsNotificationPanel");
    const char* contents[3] = {"NewsNotificationContent", "SearchContent", "DateContent"};
    const char* handles[3] = {"NewsNotificationScrollbarHandle", "SearchScrollbarHandle", "DateScrollbarHandle"};
    const char* messages[3] = {"NewsNotificationMessage", "SearchMessage", "DateMessage"};
    // The three name arrays run in parallel: p = 1 joins SearchContent, SearchScrollbarHandle and
    // SearchMessage as list 1. Reordering one array means reordering the other two, and the list
    // constants with them.
    for (int p = 0; p < 3; ++p) {
        ResultLists[p].rectPanelContent = b.Element(contents[p]);
        ResultLists[p].HandleScroll = b.Element(handles[p]);
        u.ListMessage[p] = b.Text(messages[p]);
    }
    for (int i = 0; i < 12; ++i) u.BellImages[i] = SpriteOf(b, "BellImages" + std::to_string(i));
    for (int i = 0; i < 2; ++i) {
        u.SearchImages[i] = SpriteOf(b, "SearchImages" + std::to_string(i));
        u.CalendarImages[i] = SpriteOf(b, "CalendarImages" + std::to_string(i));
    }
    // kHitSymbolNames follows the order of the HitSymbol enum, so a HitKind's symbol can index
    // this array directly: kSymbolVideo is 3, and entry 3 is ContentSymbolVideo.
    for (int i = 0; i < kSymbolCount; ++i) u.ContentSymbols[i] = SpriteOf(b, kHitSymbolNames[i]);
    // A template is looked up in the scene and not by the binder. When it is absent, the binder is
    // asked for an element under this descriptive name, so that the gap can show up in the same
    // result as the other missing names.
    if (!root.scene() || !root.scene()->Template("NewsNotificationRoomPrefab")) b.Element("template NewsNotificationRoomPrefab");
    if (!root.scene() || !root.scene()->Template("NewsNotificationContentPrefab")) b.Element("template NewsNotificationContentPrefab");
    return b.Finish("PanelMultiApp (search and notifications)");
}

// ConnectMenu runs even when the search part was not bound. A null SearchPanel stands for that
// case, and the lines after the check rely on it: the two navigation buttons are used with no
// check of their own.
void PanelMultiApp::Start() {
    ConnectMenu();
    if (!ui.SearchPanel) return;
    // Takes an element because the switches are kept as elements to be shown and hidden; one that
    // is null or has no Button is skipped. The listener copies the member pointer, as it runs long
    // after Start has returned.
    const auto click = [this](Element* e, void (PanelMultiApp::*action)()) {
        if (auto* button = e ? e->GetComponent<Button>() : nullptr) button->onClick.AddListener([this, action] { (this->*action)(); });
    };
    ui.NavigationNewsNotificationButton->onClick.AddListener([this] { OpenNotificationPanel(); });
    ui.NavigationSearchTextButton->onClick.AddListener([this] { OpenSearchPanel(); });
    click(ui.SearchConfirmButton, &PanelMultiApp::goSearchTextToServerAndCreateList);
    click(ui.DateSearchSwitchButton, &PanelMultiApp::SwitchToDateSearch);
    click(ui.TextSearchSwitchButton, &PanelMultiApp::SwitchToTextSearch);
    click(ui.OpenCalenderPopUpButton, &PanelMultiApp::OpenCalendarPopUp);
    // The two close buttons are found by name in the scene and are not part of ui, so a scene
    // without them still binds and starts.
    if (Element* close = scene().Find("CloseSearchPanelButton")) click(close, &PanelMultiApp::CloseSearchPanel);
    if (Element* close = scene().Find("CloseNewsNotificationPanelButton")) click(close, &PanelMultiApp::CloseNotificationPanel);
    // Without a picker the text search keeps working, and OpenCalendarPopUp logs the absence when
    // the calendar is asked for.
    if (objDSP) {
        // The picker's confirm hands on a checked range; its cancel closes the pop-up.
        objDSP->onRangeChosen = [this](const DateSearchFields& range) { goSearchCalendarToServerAndCreateList(range); };
        if (objDSP->CancelButton) objDSP->CancelButton->onClick.AddListener([this] { CloseCalendarPopUp(); });
    }
}

// The text and the date list share the search panel, so every list other than the notifications
// answers with the flag of entry 1. The date list's own flag is not consulted.
bool PanelMultiApp::ListPanelOpen(int list) const {
    return list == intNotificationList ? ResultLists[0].OpenPanelFLag : ResultLists[1].OpenPanelFLag;
}

// Does nothing while the Termine tab is inactive, so the other tabs can call it without asking
// first.
void PanelMultiApp::DeactivateTermineTab() {
    if (TestTermineTemp) CloseTestTerminePanel();
}

// Works as a toggle: a call while the panel is open closes it. The Termine tab is made inactive
// before that check, so it ends up inactive either way.
void PanelMultiApp::OpenSearchPanel() {
    if (!ui.SearchPanel) return;
    DeactivateTermineTab();
    if (ResultLists[intSearchList].OpenPanelFLag) {
        CloseSearchPanel();
        return;
    }
    CloseNotificationPanelFromOther();
    ResultLists[intSearchList].OpenPanelFLag = true;
    // The panel keeps its mode, and the list in view is the one that recycles.
    intPanel = ui.PanelDateScroll && ui.PanelDateScroll->activeSelf() ? intDateList : intSearchList;
    if (ui.SearchText) ui.SearchText->fontStyle = FontStyle::Bold;
    if (ui.SearchImg) {
        // A picture named by the design wins over the scene's own. Of the scene's pair, entry 0 is
        // the active icon and entry 1, used in CloseSearchPanel, the inactive one.
        if (!IsBlank(Design().GDBottomNaviIconSearchActiv))
            LoadDesignPicture(Design().GDBottomNaviIconSearchActiv, ui.SearchImg);
        else
            ui.SearchImg->sprite = ui.SearchImages[0];
    }
    Show(ui.SearchPanel, true);
}

// Leaves intPanel, the lists and the elements of the two modes alone, so OpenSearchPanel finds the
// mode and the hits as they were.
void PanelMultiApp::CloseSearchPanel() {
    ResultLists[intSearchList].OpenPanelFLag = false;
    if (ui.SearchText) ui.SearchText->fontStyle = FontStyle::Normal;
    if (ui.SearchImg) {
        if (!IsBlank(Design().GDBottomNaviIconSearchDeaActiv))
            LoadDesignPicture(Design().GDBottomNaviIconSearchDeaActiv, ui.SearchImg);
        else
            ui.SearchImg->sprite = ui.SearchImages[1];
    }
    Show(ui.SearchPanel, false);
}

// The mirror of SwitchToTextSearch: what one shows the other hides, so an element added to a mode
// needs its line in both. The results of the mode left behind are not cleared.
void PanelMultiApp::SwitchToDateSearch() {
    if (!ui.SearchPanel) return;
    if (ui.SearchTitle) ui.SearchTitle->text = "Termine suchen";
    Show(ui.DateSearchSwitchButton, false);
    Show(ui.TextSearchSwitchButton, true);
    for (Element* e : {ui.SearchScrollbar, ui.PanelSearchScroll, ui.SearchConfirmButton})
        Show(e, false);
    Show(&ui.SearchInputField->element(), false);
    for (Element* e : {ui.PanelDateScroll, ui.CalendarPopUpPanelHolder, ui.DateScrollbar}) Show(e, true);
    // The list in view is the one the per-frame step serves.
    intPanel = intDateList;
}

void PanelMultiApp::SwitchToTextSearch() {
    if (!ui.SearchPanel) return;
    if (ui.SearchTitle) ui.SearchTitle->text = "Suchen";
    Show(ui.DateSearchSwitchButton, true);
    Show(ui.TextSearchSwitchButton, false);
    for (Element* e : {ui.SearchScrollbar, ui.PanelSearchScroll, ui.SearchConfirmButton}) Show(e, true);
    Show(&ui.SearchInputField->element(), true);
    for (Element* e : {ui.PanelDateScroll, ui.CalendarPopUpPanelHolder, ui.DateScrollbar}) Show(e, false);
    // The pop-up may be open at this moment with its button hidden. Showing the button and closing
    // the picker here makes the next switch to the date mode start with a closed calendar.
    Show(ui.OpenCalenderPopUpButton, true);
    if (objDSP) objDSP->Close();
    intPanel = intSearchList;
}

void PanelMultiApp::OpenCalendarPopUp() {
    Show(ui.OpenCalenderPopUpButton, false);
    if (!objDSP) {
        LogError("PanelMultiApp: no date picker; the date search cannot open its calendar");
        Show(ui.OpenCalenderPopUpButton, true);
        return;
    }
    // The first opening shows the current month, a later one the range searched last.
    objDSP->Open(m_lastRange.goSearchDateFrom, m_lastRange.goSearchDateTo);
}

// The counterpart of OpenCalendarPopUp, also run by the picker's cancel button. m_lastRange stays
// as it is, so a cancelled choice does not change what the next opening shows.
void PanelMultiApp::CloseCalendarPopUp() {
    if (objDSP) objDSP->Close();
    Show(ui.OpenCalenderPopUpButton, true);
}

// The list is cleared and reset before the request starts, so that the answer fills an emptied
// list. The text goes out as typed: it is not trimmed, and an empty field still sends a search
// with an empty goSearchText.
void PanelMultiApp::goSearchTextToServerAndCreateList() {
    ClearResultList(intSearchList);
    const std::string text = ui.SearchInputField ? ui.SearchInputField->text() : std::string();
    ResetResultList(intSearchList);
    FormFields form = {{"ARGrupeID", m_sync ? m_sync->ARGrupeID : std::string()},
                       {"goVelmorARKeyFlagSearch", "SearchText"},
                       {"goSearchText", text}};
    SendSearch(intSearchList, std::move(form));
}

// For callers that have no range at hand: it takes the one chosen in the picker. Without a picker
// or a choice it returns before the old hits are cleared.
void PanelMultiApp::goSearchCalendarToServerAndCreateList() {
    const auto range = objDSP ? objDSP->ChosenRange() : std::nullopt;
    if (!range) {
        LogError("PanelMultiApp: no date range chosen; nothing is searched");
        return;
    }
    goSearchCalendarToServerAndCreateList(*range);
}

// Both the picker's onRangeChosen and the overload without arguments end here. The range is stored
// in m_lastRange, from which OpenCalendarPopUp opens the picker the next time.
void PanelMultiApp::goSearchCalendarToServerAndCreateList(const DateSearchFields& range) {
    if (objDSP) objDSP->Close();
    ClearResultList(intDateList);
    ResetResultList(intDateList);
    m_lastRange = range;
    // An empty goSearchDateTo means that one date was chosen, and the button then shows it alone
    // instead of a range with an open end. The request carries both fields in either case.
    if (ui.OpenCalenderPopUpText)
        ui.OpenCalenderPopUpText->text = range.goSearchDateTo.empty() ? range.goSearchDateFrom
                                                                     : range.goSearchDateFrom + " – " + range.goSearchDateTo;
    FormFields form = {{"ARGrupeID", m_sync ? m_sync->ARGrupeID : std::string()},
                       {"goVelmorARKeyFlagSearch", "SearchDate"},
                       {"goSearchDateFrom", range.goSearchDateFrom},
                       {"goSearchDateTo", range.goSearchDateTo}};
    SendSearch(intDateList, std::move(form));
    Show(ui.OpenCalenderPopUpButton, true);
}

void PanelMultiApp::SendSearch(int list, FormFields form) {
    // Made at the first search and then kept, with the HTTP client m_sync had at that moment. The
    // address below, in contrast, is read afresh for every search.
    if (!m_requests) m_requests = std::make_unique<SyncRequests>(m_sync ? m_sync->httpClient() : nullptr);
    const std::string address = m_sync ? m_sync->urlGetfromServerContentControlSearchNotification : std::string();
    // A newer request for the same list replaces the one still running, so answers never mix.
    StopTask(m_listTasks[list]);
    // Every list has a task slot of its own, so a text search does not stop a date search that is
    // still running.
    m_listTasks[list] = StartTask(WaitForRequestSEARCHList(m_requests->Post(address, form), list));
}

} // namespace zeko
