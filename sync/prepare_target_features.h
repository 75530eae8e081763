#pragma once
// PrepareTargetFeatures, the sync controller: builds the server addresses and local paths from
// its settings, keeps the local store in line with the content server (first init, design, control
// records, texts, files, deletions) and, once the content files are complete, builds the target
// table that the main screen is made from.
//
// The class is large by nature; its operations are spread over one source file per concern:
//   prepare_target_features_paths.cpp     settings, addresses, derived paths, getters, state
//   prepare_target_features_startup.cpp   scene start, per-frame step, consent and offline panels
//   prepare_target_features_first_init.cpp first-init request and the single/multi-room branch
//   prepare_target_features_control.cpp   target control and content control records
//   prepare_target_features_texts.cpp     room and group text lists
//   prepare_target_features_files.cpp     file lists, downloads, ready rule, image fetch
//   prepare_target_features_deleted.cpp   deleted-file list
//   prepare_target_features_design.cpp    design answers, design pictures, DesignAppClient
//   prepare_target_features_notification.cpp  the notification count and its last-look stamp
//   prepare_target_features_durable.cpp   the run's one sync of the store, and the stamps after it
#include <optional>
#include <string>
#include <vector>

#include "common/path_record.h"
#include "common/string_table.h"
#include "engine/behaviour.h"
#include "engine/http.h"
#include "engine/result.h"
#include "engine/task.h"
#include "sync/control_tables.h"
#include "sync/design_app_client.h"
#include "sync/design_records.h"
#include "sync/store_flush.h"
#include "sync/sync_requests.h"
#include "sync/sync_settings.h"

namespace zeko {

class Button;
class Element;
class HomePageSwiper;
class Image;
class ModalWindow;
class PanelMultiApp;
class PersonTargetPanel;
class Text;

// The controllers the sync reaches into, set by scene assembly; any may be null.
struct SyncCollaborators {
    ModalWindow* modalWindow = nullptr;
    PanelMultiApp* panelMultiApp = nullptr;
    PersonTargetPanel* personTargetPanel = nullptr;
    HomePageSwiper* homePageSwiper = nullptr;
};

// The five handlers whose completion (also after a transport error) sets ReadyFiles once all have
// run in this run of the application. They are cleared only when a room of the group is entered,
// so that they count for that room's chain.
struct SyncCompletion {
    bool fileList = false;
    bool groupTexts = false;
    bool deletedFiles = false;
    bool targetControl = false;
    bool contentControl = false;
    bool All() const { return fileList && groupTexts && deletedFiles && targetControl && contentControl; }
};

class PrepareTargetFeatures final : public Behaviour {
public:
    static constexpr const char* kLocalFileSource = "local_file_source";
    static constexpr const char* kNoInternetText =
        "Keine Internetverbindung.\nSie sind offline.\nPr?fen Sie Ihre Internetverbindung.";
    static constexpr const char* kRetryLabel = "Wiederholen";
    static constexpr const char* kConsentText = "Um die Inhalte anzusehen, ist der Download von Daten notwendig.";
    static constexpr const char* kConsentLabel = "Daten downloaden";

    explicit PrepareTargetFeatures(SyncSettings settings);

    // Binds the download, consent and offline panels by name (every missing name in one error)
    // and connects the two consent buttons.
    Result<void> Bind(Element& root);
    void Connect(const SyncCollaborators& collaborators) { m_with = collaborators; }

    void Start() override;
    void Update() override;
    // The files are complete and the target table is due in the next frame: not settled yet.
    bool InMotion() const override { return ReadyFiles && !ReadyTargets; }
    const char* DescribeName() const override { return "PrepareTargetFeatures"; }
    void DescribeState(StateWriter& out) const override;

    // --- Settings
    std::string urlServerSiteSSL;
    std::string urlServerSite;
    std::string ARGrupeID;
    std::string resources_files;
    std::string ARUserID;
    std::string ARroomID;
    // The room chosen on the group screen, and its pending-refresh mark (cleared on entering).
    std::string goVelmorARKeyroomIDPublic;
    bool prepareRefreshContent = false;

    // --- Request addresses: the query at construction, base + query from scene start on.
    std::string urlGetfromServerFirstInitMultiRoomsCount = "?module=users&class=vantoARgoVelmorFirstInitMultiRoomsCOUNT";
    std::string urlGetfromServerALLFilesDesignApp = "?module=users&class=vantoARgoVelmorALLFilesStreaming20NoTEXTDesignApp";
    std::string urlGetfromServerFilesUPDATEDesignApp = "?module=users&class=vantoARgoVelmorFilesUPDATEStreaming20DesignApp";
    std::string urlGetfromServerALLFilesDesignMultiApp = "?module=users&class=vantoARMultiRoomsDesignAppForDownloadFiles";
    std::string urlGetfromServerALLFilesOnlyTEXTMultiApp = "?module=users&class=vantoARgoVelmorALLFilesStreaming20OnlyTEXTMultiApp";
    std::string urlGetfromServerTargetControl = "?module=users&class=vantoARgoVelmorControl";
    std::string urlGetfromServerContentControlAll = "?module=users&class=vantoARgoVelmorContentControlAllStreaming20Route";
    std::string urlGetfromServerALLFilesOnlyTEXT = "?module=users&class=vantoARgoVelmorALLFilesStreaming20OnlyTEXT";
    std::string urlGetfromServerALLFiles = "?module=users&class=vantoARgoVelmorALLFilesStreaming20NoTEXT";
    std::string urlGetfromServerFilesUPDATE = "?module=users&class=vantoARgoVelmorFilesUPDATEStreaming20";
    std::string urlGetfromServerFilesDELETE = "?module=users&class=vantoARgoVelmorFilesDELETE";
    std::string urlGetfromServerCountNotifiction = "?module=users&class=vantoARCountNotification";
    std::string urlGetfromServerContentControlSearchNotification = "?module=users&class=vantoARMultiRoomsSearch01";

    // --- Derived paths (the backslash forms are handed along in the path record only).
    std::string tmpurlsave;
    std::string tmpurlsaveAndroid;
    std::string urlsaveMultiRooms;
    std::string urlsaveAndroidMultiRooms;
    std::string urlGetfromServerMultiRoomFTP;
    std::string urlTargetPathRootInfoMultiRoom;  // the group root
    std::string pathDownloadPanelDesign;
    std::string pathDownloadPanelDesignPicture;
    std::string urlsave = "C:\\zekoContent\\";
    std::string urlsaveAndroid = "/zekoContent/";
    std::string urlGetfromServerFTP;
    std::string urlTargetPath;
    std::string urlTargetPathRootInfo;           // the room root

    // --- State
    std::string strAppVersion;
    bool MultiApp = false;
    int MultiAppTopNewsCount = 0;
    int MultiAppRoomsCatrgorysCount = 0;
    int MultiAppRoomsCount = 0;
    bool boolFlagUPDATE = false;
    bool ReadyFiles = false;
    bool ReadyTargets = false;
    // Set by the multi-room screen once it is built (starts its top-news pager).
    bool ReadyTargetsMultiApp = false;
    // Read and cleared by the main screen after its rebuild.
    bool boolRefresh = false;
    bool StartAPP = true;
    std::string strTimeStampFirstTimeInstall;
    int intCountNotification = 0;
    int totalNumFiles = 0;
    int numPresentFiles = 0;
    std::vector<std::string> UWRstrPathContentFromServer;
    std::string strTimeStampNEWUPDATE;
    std::string strTimeStampNEWUPDATEDesignApp;
    std::string strRouteAndPins;
    int DesignApptotalNumFiles = 0;
    int numPresentFilesDesignApp = 0;
    std::string DesignAppClientUrl;
    std::string tmpNavigationLabelsColorNoActiv;
    DesignApp ControlDesignApp;
    DesignMultiApp ControlDesignMultiApp;
    SyncCompletion completed;

    // --- Tables, replaced whole by each answer.
    SharedStringTable TargetsListObj = EmptyStringTable();
    SharedStringTable ContentControlAll = EmptyStringTable();
    SharedRowList ContentControlPerson = EmptyRowList();
    SharedStringTable ContentControlMultiAll = EmptyStringTable();

    // --- Elements of the download, consent and offline panels.
    Element* DownloadPanel = nullptr;
    Text* IntroText = nullptr;
    Text* IntroTextPresentFiles = nullptr;
    Image* IntroCenterImage = nullptr;
    Image* IntroFooterImage = nullptr;
    Element* PromptDownloadFilesPanel = nullptr;
    Button* ButtonPromptDownloadFilesPanel = nullptr;
    Button* ButtonPromptNoDownloadFilesPanel = nullptr;
    Text* ButtonPromptDownloadText = nullptr;
    Element* NoInternetPanel = nullptr;
    Text* NoInternetText = nullptr;
    Button* RetryInternetButton = nullptr;
    Text* RetryInternetButtonText = nullptr;
    Element* SafeImageAndroidDownload = nullptr;
    Element* SafeImageIOSDownload = nullptr;

    // --- Operations (Parts of the start-up chain; the handlers are tasks owned by this controller).
    std::string GetDownloadFolder() const;
    PathRecord GetPathWork() const;
    std::vector<std::string> Get_ARUserID_ARroomID() const { return {ARUserID, ARroomID}; }
    std::vector<int> Get_CountsOfMultiApp() const {
        return {MultiAppTopNewsCount, MultiAppRoomsCatrgorysCount, MultiAppRoomsCount};
    }
    SharedStringTable GetTargetsListObj() const { return TargetsListObj; }
    SharedStringTable GetContentControlAll() const { return ContentControlAll; }
    SharedRowList GetContentControlPerson() const { return ContentControlPerson; }
    SharedStringTable GetContentControlMultiAppAll() const { return ContentControlMultiAll; }

    void GoToServerFirstInit();
    void GoToServerSingleApp(const std::string& user, const std::string& room);
    void GoToServerMultiApps();
    void GoToServerDesignApp();
    void GoToServerDesignMultiApp();
    void GoToServerControlSingleApp();
    void IAgreeDownloadFirstTime();
    void IDontAgreeDownloadFirstTime();
    void NoInternetPanelFunc();
    void NoInternetPanelFuncButton();
    void showDownloadPanel();
    void CloseDownloadPanel();
    // Entering the room the group screen put into ARUserID and ARroomID: the single-room chain
    // for it, with the download panel up (prepare_target_features_first_init.cpp).
    void RefreshContent();
    // A room of the group is being entered and its main screen is not built yet.
    bool enteringRoom() const { return m_enteringRoom; }
    void DesignAppClient();
    void SetReadyFilesFinished();
    // The news count since the last look at the notifications (prepare_target_features_notification.cpp).
    void CountNotification();
    void ResetCountNotification();
    // The client the sync's requests go through, for the screens that send requests of their own.
    HttpClient* httpClient() const { return m_settings.http; }

    // Loads a picture from a "file://" or server address into the image (sprite of the whole
    // texture, pivot at the lower left); on an error the image stays as it was. The image must
    // outlive the task. The awaitable form gives the error text ("404 Not Found" for a missing
    // local file) to list builders that show a placeholder instead.
    TaskHandle GenericLoadImageFromWeb(std::string imageUrl, Image* target);
    Task<Result<void>> GenericLoadImageFromWebWWW(std::string imageUrl, Image* target);

    // Sync transfers in flight (started by this controller and not finished).
    int RequestsInFlight() const { return m_requests.InFlight(); }
    // The room texts of the current full run have been stored.
    bool roomTextsStored() const { return m_roomTextsStored; }
    // The flush that makes a run's writes durable; tests give a slow or failing one.
    void SetStoreFlush(StoreFlush::Flush flush) { m_flush.SetFlush(std::move(flush)); }

private:
    // Start-up.
    void BuildAddresses();
    void BuildGroupPaths();
    void BuildRoomPaths(const std::string& user, const std::string& room);
    void WriteFirstInstallFiles();
    void StyleDownloadPanelFromFile();
    void BuildTargetsListAndSetReady();
    // A retry never runs two chains at once: the old chain's transfers and tasks go first.
    void StopSync();
    void ShowDownloadLayer(bool shown);
    void SetRetryAction(void (PrepareTargetFeatures::*action)());

    // Handlers, one task per request.
    Task<> FirstInitWWW();
    void ApplyFirstInit(const std::string& body);
    Task<> DesignAppWWW();
    Task<> DesignAppUpdateWWW(std::string timeStamp);
    Task<> DesignMultiAppWWW();
    Task<> _downloadDesignAppeAndSave(std::string address, std::string savePath);
    Task<> _downloadDesignAppeAndSaveMultiApp(std::string address, std::string savePath);
    Task<> TargetControlWWW();
    Task<> ContentControlWWW();
    Task<> RoomTextsWWW();
    Task<> GroupTextsWWW();
    Task<> FileListWWW(std::string address, FormFields form);
    Task<> _downloadResourceAndSave(std::string address, std::string savePath);
    Task<> DeletedFilesWWW();
    Task<> CloseDownloadPanelWait();
    Task<> CountNotificationWWW(std::string lastLook);
    void SendChangedFileRequest();
    void SendDeletedFileRequest();
    void SendGroupTexts();
    // The design pictures of a design answer's part 0, downloaded one after the other.
    Task<> DownloadDesignPictures(std::string list, bool multiApp);
    // A full run's rule (a): the last file is saved and the room texts are stored.
    void SetReadyFilesIfFullRunComplete();
    // A design's pictures of this run all stored; otherwise logs why its stamp stays.
    bool DesignPicturesStored(const char* design) const;
    // The run's state of the store: reset by every chain that enters a room.
    void ResetRunState();
    // Once a run: everything written so far goes to disk (one syncfs of the store's file system,
    // on the flush's thread), before the store is marked complete or a stamp advanced. True once
    // that flush has ended; the first call starts it.
    bool StoreDurable();
    Task<> MakeStoreDurable();
    // The content stamp of a target control answer, and an update run's design stamp; see there.
    void WriteContentStamp(const std::string& stamp);
    void WritePendingDesignStamp();
    // A full run's end, before ReadyTargets lets the main screen mark the store complete; true
    // once the store is durable.
    bool CompleteFullRunStore();
    // A retry once the files are complete but before ReadyTargets: the flush is made (or waited
    // for) and ReadyTargets set at once, as the flush on the main thread did in the frame after
    // the files were complete; otherwise the old chain's completion could come after the new
    // chain has begun a full run, and mark a store it is emptying.
    void FinishCompletedStore();
    // Logs a failed request; the handler then does what the failure table says.
    void LogFailure(const char* request, const HttpTransfer& transfer) const;
    std::string DesignFolder() const;

    SyncSettings m_settings;
    std::string m_pathToken;
    SyncRequests m_requests;
    SyncCollaborators m_with;
    DesignAppClientApplier m_designApplier;
    Element* m_root = nullptr;
    // Full run: the file list reached its last file / the room texts were stored.
    bool m_lastFileSaved = false;
    bool m_roomTextsStored = false;
    // This run: content files or room texts that came but could not be written; design pictures
    // that did not come; an update run asked for the whole design (no stamp stored) and the stamp
    // to store once its pictures are; the store made durable.
    bool m_filesNotStored = false;
    int m_designPicturesMissing = 0;
    bool m_askedWholeDesign = false;
    std::optional<std::string> m_pendingDesignStamp;
    bool m_storeDurable = false;
    bool m_fullRunEnded = false;
    StoreFlush m_flush;
    // This run wrote content, texts or design pictures, or removed files: there is something to
    // make durable (an update run that changed nothing costs no flush of the disk).
    bool m_storeChanged = false;
    // From entering a room of the group until its target table is built: a retry enters it again.
    bool m_enteringRoom = false;
    // An update run's closing of the download panel; a room entered before it runs keeps its panel.
    TaskHandle m_closeDownloadPanel;
};

} // namespace zeko
