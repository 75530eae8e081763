// The group screen's result lists (notifications, text hits, date hits): filling a list from a
// search answer, making a hit's element, recycling the live elements while the list scrolls, and
// a tap on a hit.
#include "common/confined_path.h"
#include "common/local_files.h"
#include "common/text_trim.h"
#include "engine/element.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/services.h"
#include "engine/texture.h"
#include "engine/ui_controls.h"
#include "engine/ui_graphics.h"
#include "sync/sync_requests.h"
#include "engine/ui_layout.h"
#include "engine/ui_scroll.h"
#include "multiroom/panel_multi_app.h"
#include "multiroom/result_rows.h"
#include "screens/modal_window.h"
#include "sync/prepare_target_features.h"

namespace zeko {

namespace {

// Shows a search answer as a short window of live elements over a longer table of rows.
// WaitForRequestSEARCHList stores the rows and makes the first elements, RecycleResultList trades
// an element at one end for one at the other as the list scrolls, and a tap ends in OpenHit, which
// checks the room against the group table. Window edges, content height and the Update_Panel
// switch share one slot per list and have to change together. ClearResultList and ResetResultList
// must run before a search, because the answer handler adds to the content and relies on the reset
// edges.
constexpr float kRowX = -620;
// A bring-back offset a little below the row's top, so that the row returns just before it shows.
constexpr float kTopReturnExtra = 23;
// Group table columns of a room row.
constexpr std::size_t kTableRoomId = 1, kTableKind = 6, kTableUserId = 9;

constexpr const char* kNoHits = "Keine Treffer.";
constexpr const char* kUnknownRoom = "Dieser Raum gehört nicht zu dieser Gruppe und kann nicht geöffnet werden.";

// The answer's text is logged, but a long one only by its start: a list of thousands of hits
// would otherwise put megabytes into the log.
std::string LogExcerpt(std::string_view text) {
    // Counted in bytes: a text of 5000 gives its first 2000 followed by "... (5000 bytes)".
    constexpr std::size_t kShown = 2000;
    if (text.size() <= kShown) return std::string(text);
    return std::string(text.substr(0, kShown)) + "... (" + std::to_string(text.size()) + " bytes)";
}

// Callers change the running height first; this only carries it over to the scroll content.
void SetContentHeight(WindowedListSlot& slot) {
    if (slot.rectPanelContent) slot.rectPanelContent->rt.sizeDelta = {0, slot.tmpYListContentListContent};
}

// A local picture, or none when it is missing or cannot be read.
std::shared_ptr<Sprite> LocalPicture(Scene* scene, const std::string& path) {
    ImageCodec* codec = scene ? scene->services().images : nullptr;
    if (!codec || !FileExists(path)) return nullptr;
    auto texture = codec->DecodeFile(path);
    if (!texture) {
        LogError("PanelMultiApp: picture " + path + ": " + texture.error());
        return nullptr;
    }
    return Sprite::FromTexture(*texture, "file://" + path);
}

// Without a sprite the image stays as it is. The ratio is width over height, so 400 by 200 gives
// 2; a side of zero leaves the fitter alone.
void ShowPicture(Image* image, AspectRatioFitter* fitter, std::shared_ptr<Sprite> sprite) {
    if (!sprite || !image) return;
    image->sprite = sprite;
    if (fitter && sprite->rect.width > 0 && sprite->rect.height > 0) fitter->aspectRatio = sprite->rect.width / sprite->rect.height;
}

} // namespace

// Runs from the last child to the first, so that a removal does not shift the indices still to
// visit. The rows and the slot's state stay; ResetResultList deals with those.
void PanelMultiApp::ClearResultList(int list) {
    Element* content = ResultLists[list].rectPanelContent;
    if (!content || !content->scene()) return;
    for (int i = content->ChildCount() - 1; i >= 0; --i) content->scene()->DestroyImmediate(content->GetChild(i));
}

void PanelMultiApp::ResetResultList(int list) {
    WindowedListSlot& slot = ResultLists[list];
    // From here on RecycleResultList serves this list, and OpenHit puts its refusal there.
    intPanel = list;
    slot.intResultCount = 0;
    // The index of the row just above the window; -1 means that no row has scrolled out at the
    // top.
    slot.intTopPosition = -1;
    slot.intBootomPosition = 0;
    slot.floatTopPosition = 0;
    slot.TopDestroy = false;
    slot.Update_Panel = false;
    ArrContentList[list].clear();
    if (slot.rectPanelContent) slot.rectPanelContent->rt.anchoredPosition = {0, 0};
    ShowListMessage(list, "");
}

// An empty text hides the message line, which is how a reset removes an earlier one.
void PanelMultiApp::ShowListMessage(int list, const std::string& text) {
    Text* message = ui.ListMessage[list];
    if (!message) return;
    message->text = text;
    message->element().SetActive(!text.empty());
}

Task<> PanelMultiApp::WaitForRequestSEARCHList(HttpTransferPtr request, int list) {
    auto answer = co_await request;
    // A failed request ends here with the slot as the reset left it: no rows, no message, and
    // recycling off.
    if (answer->error()) {
        LogError("ERROR WEB ffffffffffffffffff!: " + answer->errorText());
        co_return;
    }
    WindowedListSlot& slot = ResultLists[list];
    DbSearchList = AnswerText(*answer);
    SearchAnswer parsed = ParseSearchAnswer(DbSearchList);
    // Logs only what precedes the first "|||"; without that mark, find returns npos and the whole
    // text goes to LogExcerpt.
    Log("fffffffffffffff!:-- " + LogExcerpt(std::string_view(DbSearchList).substr(0, DbSearchList.find("|||"))));
    slot.tmpYListContentListContent = 0;
    SetContentHeight(slot);
    const int n = int(parsed.rows.size());
    Log("C O U N T !:-- " + std::to_string(n));
    ArrContentList[list] = std::move(parsed.rows);
    slot.intResultCount = n;
    int made = n;
    if (n > FrameDimensionNum) {
        // The top edge keeps the -1 from the reset. With a window of 10 and 25 rows, rows 0 to 9
        // become live and the bottom edge is 9.
        slot.intBootomPosition = FrameDimensionNum - 1;
        made = FrameDimensionNum;
    } else {
        slot.intTopPosition = 0;
        slot.intBootomPosition = n;
    }
    Log("intTopPosition[intPanel] intTopPosition[intPanel] " + std::to_string(slot.intTopPosition));
    Log("intBootomPosition[intPanel] intBootomPosition[intPanel] " + std::to_string(slot.intBootomPosition));
    for (int i = 0; i < made; ++i) {
        slot.tmpYListContentListContent += ConstYFavoritesPosition;
        AddSearchTargetThumbnailPrefab(ArrContentList[list][i], slot.rectPanelContent, i, false);
    }
    SetContentHeight(slot);
    // Only a list longer than the window recycles; a shorter one has all its rows live already.
    if (n > FrameDimensionNum) slot.Update_Panel = true;
    if (n == 0) ShowListMessage(list, kNoHits);
}

// Moves the window by at most one row each way per call. The first child has to be the topmost row
// and the last child the lowest, since the ends to drop are picked by child position.
void PanelMultiApp::RecycleResultList() {
    if (!ui.SearchPanel || intPanel < 0 || intPanel > 2) return;
    const int p = intPanel;
    WindowedListSlot& slot = ResultLists[p];
    Element* content = slot.rectPanelContent;
    if (!ListPanelOpen(p) || !slot.Update_Panel || !content || !content->scene()) return;
    Scene& scene = *content->scene();
    const StringTable& rows = ArrContentList[p];

    // Back up: the row above the window comes back at the top, the last one goes.
    if (slot.floatTopPosition > content->rt.anchoredPosition.y && slot.TopDestroy && content->ChildCount() > 0 &&
        slot.intTopPosition >= 0) {
        // Switched off while the slot's edges, height and children disagree, and on again once the
        // step is complete.
        slot.Update_Panel = false;
        scene.DestroyImmediate(content->GetChild(content->ChildCount() - 1));
        slot.tmpYListContentListContent -= ConstYFavoritesPosition;
        SetContentHeight(slot);
        slot.intBootomPosition -= 1;
        // Uses the index before it drops. With a top edge of 3 the mark is three row heights plus
        // 23, and row 2 returns once the content's offset falls below that.
        slot.floatTopPosition = ConstYFavoritesPosition * float(slot.intTopPosition) + kTopReturnExtra;
        AddSearchTargetThumbnailPrefab(rows[std::size_t(slot.intTopPosition)], content, slot.intTopPosition, true);
        if (slot.intTopPosition == 0) slot.TopDestroy = false;
        // With a window of 10 and the edges at 1 and 11, this step drops row 11, brings back row 1
        // and leaves the edges at 0 and 10.
        slot.intTopPosition -= 1;
        slot.Update_Panel = true;
    }

    // Down: the scrollbar's handle touches the bottom. A handle that fills its whole track belongs
    // to a list its scrollbar has not measured yet, not to one scrolled down.
    Element* handle = slot.HandleScroll;
    const bool atBottom = handle && handle->rt.anchorMin.y == 0 && handle->rt.anchorMax.y < 1;
    // Keeps the next row inside the table: of 25 rows, the last step goes from a bottom edge of 23
    // to 24.
    if (atBottom && slot.intBootomPosition + 1 < slot.intResultCount && content->ChildCount() > 0) {
        slot.Update_Panel = false;
        Element* first = content->GetChild(0);
        // Read before the element is destroyed, since its place becomes the mark for bringing it
        // back.
        slot.floatTopPosition = -first->localPosition().y;
        scene.DestroyImmediate(first);
        slot.TopDestroy = true;
        slot.intTopPosition += 1;
        slot.intBootomPosition += 1;
        AddSearchTargetThumbnailPrefab(rows[std::size_t(slot.intBootomPosition)], content, slot.intBootomPosition, false);
        // Lifts the handle off the bottom, so that the next call does not take the old place for a
        // list scrolled to its new end.
        handle->rt.anchorMin = {0, 0.25f};
        slot.tmpYListContentListContent += ConstYFavoritesPosition;
        SetContentHeight(slot);
        slot.Update_Panel = true;
    }
}

// The index _i is the row's number in the table, not its place among the children; it fixes both
// name and position. A missing template or a failed Bind is logged and adds no element.
void PanelMultiApp::AddSearchTargetThumbnailPrefab(const StringRow& row, Element* content, int _i, bool _createOnTop) {
    if (!content || !content->scene()) return;
    Scene& scene = *content->scene();
    const auto field = [&row](std::size_t c) -> const std::string& { return Field(row, c); };

    // The picture, or the placeholder when the file is missing.
    std::shared_ptr<Sprite> picture;
    // The file name comes from the answer. A path that JoinConfined refuses costs the hit its
    // picture, not its element.
    auto path = JoinConfined((m_sync ? m_sync->GetDownloadFolder() : std::string()) + urlsaveAndroidMultiRooms, field(hit::kPicture));
    if (!path)
        LogError("PanelMultiApp: hit picture refused: " + path.error());
    else
        picture = LocalPicture(&scene, *path);
    if (!picture && scene.services().sprites) picture = scene.services().sprites->Get("imgFavoriteNotExists");

    // Every kind other than "Search_Room" takes the content template.
    const bool room = field(hit::kKind) == "Search_Room";
    const Element* prefab = scene.Template(room ? "NewsNotificationRoomPrefab" : "NewsNotificationContentPrefab");
    if (!prefab) {
        LogError("PanelMultiApp: the scene has no template for result elements");
        return;
    }
    Element* copy = scene.Instantiate(*prefab, content);
    copy->SetName(std::to_string(_i) + (room ? " Content (Room)" : " Content"));
    // One column holds a room's description or a content hit's target, so target is used only in
    // the content branch.
    const std::string target = field(hit::kTargetOrDescription), user = field(hit::kUserId), roomId = field(hit::kRoomId);
    if (room) {
        auto* e = copy->AddComponent<NewsNotificationRoomPrefab>();
        // The lines below write through the bound parts without testing them, so an element that
        // fails to bind is removed at once.
        if (auto bound = e->Bind(); !bound) {
            LogError(bound.error());
            scene.DestroyImmediate(copy);
            return;
        }
        e->NewsNotificationPrefabTitle->text = field(hit::kRoomTitle);
        e->NewsNotificationPrefabDescription->text = field(hit::kTargetOrDescription);
        ShowPicture(e->NewsNotificationPrefabImage, e->ARFNewsNotificationPrefabImage, picture);
        e->ARUserID = user;
        e->ARroomID = roomId;
        e->strObjectID = field(hit::kRecordId);
        // The row is captured by copy: the parameter refers into ArrContentList, which a later
        // search replaces while the button may still exist.
        e->NewsNotificationPrefabBttn->onClick.AddListener([this, row] { OpenHit(HitTap::EnterRoom, row); });
    } else {
        auto* e = copy->AddComponent<NewsNotificationContentPrefab>();
        if (auto bound = e->Bind(); !bound) {
            LogError(bound.error());
            scene.DestroyImmediate(copy);
            return;
        }
        e->NewsNotificationRoomTitle->text = field(hit::kRoomTitle);
        e->NewsNotificationContentTitle->text = field(hit::kContentTitle);
        if (auto date = FormatHitDate(field(hit::kDate))) {
            e->NewsNotificationContentDate->text = *date;
        } else {
            // The server always sends a date; a hit without one shows none rather than a wrong one.
            e->NewsNotificationContentDate->text.clear();
            LogError("PanelMultiApp: hit " + target + ": '" + field(hit::kDate) + "' is no date and time");
        }
        ShowPicture(e->NewsNotificationContentImage, e->ARFNewsNotificationContentImage, picture);
        e->ARroomID = roomId;
        e->ARUserID = user;
        e->strObjectID = field(hit::kRecordId);
        e->strPrefabReplaceTagetNameWithOut = target;
        Log("_ContentSearchSolo : " + target + "--" + field(hit::kRecordId) + "--" + field(hit::kContentTitle) + "--" +
            field(hit::kRoomTitle));
        // A kind that is not found keeps the template's symbol and label and gets no listener, so
        // a tap on it does nothing.
        if (const HitKind* kind = FindHitKind(field(hit::kKind))) {
            std::shared_ptr<Sprite> icon;
            if (kind->designIcon && m_sync) {
                const std::string& name = m_sync->ControlDesignApp.*(kind->designIcon);
                const std::string& folder = m_sync->DesignAppClientUrl;
                if (!IsBlank(name) && folder.rfind("file://", 0) == 0) {
                    if (auto iconPath = JoinConfined(folder.substr(7), std::string(Trim(name))))
                        icon = LocalPicture(&scene, *iconPath);
                    else
                        LogError("PanelMultiApp: kind icon refused: " + iconPath.error());
                }
            }
            if (icon) {
                // The design's icon replaces the symbol; the label keeps the template's text.
                e->NewsContentSymbolImage->sprite = icon;
            } else {
                e->NewsContentMediumText->text = kind->label;
                if (auto symbol = ui.ContentSymbols[std::size_t(kind->symbol)]) e->NewsContentSymbolImage->sprite = symbol;
            }
            const HitTap tap = kind->tap;
            e->NewsNotificationContentBttn->onClick.AddListener([this, tap, row] { OpenHit(tap, row); });
        }
    }
    // Row 3 sits three row heights down whichever rows are live, so recycling never has to move
    // the remaining elements.
    copy->SetLocalPosition({kRowX, -ConstYFavoritesPosition * float(_i), 0});
    // Instantiating puts the copy last; a row returning at the top must become the first child for
    // the next step down to drop the right one.
    if (_createOnTop) copy->SetAsFirstSibling();
}

// Both ids must match in the same row, and only room rows count. Rows of nine columns or fewer are
// skipped, which keeps the direct column reads in range.
bool PanelMultiApp::KnownRoom(const std::string& user, const std::string& room) const {
    for (const StringRow& r : *ContentControlsMultiAppPanel) {
        if (r.size() <= kTableUserId) continue;
        if ((r[kTableKind] == "ROOMCATEGORY" || r[kTableKind] == "SOLOROOMS") && r[kTableUserId] == user && r[kTableRoomId] == room)
            return true;
    }
    return false;
}

void PanelMultiApp::OpenHit(HitTap tap, const StringRow& row) {
    const std::string& user = Field(row, hit::kUserId);
    const std::string& room = Field(row, hit::kRoomId);
    // Tested before anything else happens, so a refused hit leaves no target waiting for the next
    // room.
    if (!KnownRoom(user, room)) {
        LogError("PanelMultiApp: the hit's room " + user + "/" + room + " is not one of the group's; nothing is opened");
        ShowListMessage(intPanel, kUnknownRoom);
        return;
    }
    if (tap == HitTap::OpenTarget)
        PMAcallOnTargetFound(Field(row, hit::kTargetOrDescription), user, room);
    else if (tap == HitTap::EnterRoom)
        OpenRoom(user, room);
}

} // namespace zeko
