// Scene start, the per-frame step, and the download, consent and offline panels.
#include <chrono>

#include "common/control_line.h"
#include "common/confined_path.h"
#include "common/hex_color.h"
#include "common/local_files.h"
#include "common/temp_files.h"
#include "common/text_trim.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scenefile/binder.h"
#include "engine/ui_controls.h"
#include "engine/ui_graphics.h"
#include "multiroom/panel_multi_app.h"
#include "screens/home_page_swiper.h"
#include "screens/modal_window.h"
#include "sync/prepare_target_features.h"

namespace zeko {

namespace {

// Accepts null, so the panel methods below can run before the elements are bound or in a scene
// that lacks some of them.
void Show(Element* element, bool shown) {
    if (element) element->SetActive(shown);
}

void SetText(Text* text, const std::string& value) {
    if (text) text->text = value;
}

std::string UnixSecondsNow() {
    using namespace std::chrono;
    return std::to_string(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
}

// A control file that a crash left missing reads as empty instead of stopping the start.
std::string ReadControlFile(const std::string& path) {
    if (!FileExists(path)) return {};
    auto line = ReadFirstLine(path);
    // A file that is there but cannot be read is logged, while a missing one is passed over
    // silently; both give an empty string.
    if (!line) {
        LogError(line.error());
        return {};
    }
    return *line;
}

// The write has already happened when this is entered, as it is the argument; only its outcome is
// handled here. A failure is logged and the caller goes on.
void WriteControl(const std::string& path, Result<void> written) {
    if (!written) LogError("cannot write " + path + ": " + written.error());
}

}  // namespace

// Looks up every element first and lets Finish report on the lookups together. The retry button
// gets no listener here: its action depends on which panel is shown, so SetRetryAction sets it
// then.
Result<void> PrepareTargetFeatures::Bind(Element& root) {
    m_root = &root;
    Binder b(root);
    DownloadPanel = b.Element("DownloadPanel");
    IntroText = b.Text("IntroText");
    IntroTextPresentFiles = b.Text("IntroTextPresentFiles");
    IntroCenterImage = b.Image("IntroCenterImage");
    IntroFooterImage = b.Image("IntroFooterImage");
    PromptDownloadFilesPanel = b.Element("PromptDownloadFilesPanel");
    ButtonPromptDownloadFilesPanel = b.Button("ButtonPromptDownloadFilesPanel");
    ButtonPromptNoDownloadFilesPanel = b.Button("ButtonPromptNoDownloadFilesPanel");
    ButtonPromptDownloadText = b.Text("ButtonPromptDownloadText");
    NoInternetPanel = b.Element("NoInternetPanel");
    NoInternetText = b.Text("NoInternetText");
    RetryInternetButton = b.Button("RetryInternetButton");
    RetryInternetButtonText = b.Text("RetryInternetButtonText");
    SafeImageAndroidDownload = b.Element("SafeImageAndroidDownload");
    SafeImageIOSDownload = b.Element("SafeImageIOSDownload");
    // Has to come before the listeners, which use the two button pointers without a null check.
    if (auto bound = b.Finish("PrepareTargetFeatures"); !bound) return bound;
    // The controller lives as long as the scene and its buttons, so the listeners cannot outlive it.
    ButtonPromptDownloadFilesPanel->onClick.AddListener([this] { IAgreeDownloadFirstTime(); });
    ButtonPromptNoDownloadFilesPanel->onClick.AddListener([this] { IDontAgreeDownloadFirstTime(); });
    return {};
}

// Addresses and paths come first, as everything after them reads or writes through them. Both ways
// out lead to exactly one GoToServerFirstInit, either through the consent method or directly at
// the end.
void PrepareTargetFeatures::Start() {
    Application& app = scene().application();
    app.targetFrameRate = 60;
    app.sleepTimeout = kNeverSleep;

    strAppVersion = app.version;
    BuildAddresses();
    BuildGroupPaths();
    if (GetDownloadFolder().empty()) LogError("PrepareTargetFeatures: no persistent data folder is set");

    // Downloads and control files that a stopped run left half-written.
    if (auto swept = SweepTempFiles(GetDownloadFolder() + "/zekoContent/" + urlServerSite); !swept)
        LogError("cannot sweep temporary files: " + swept.error());
    else if (*swept > 0)
        Log("removed " + std::to_string(*swept) + " temporary files of an earlier run");

    // Also creates the group folder on a first start, before the consent file is written into it.
    WriteFirstInstallFiles();

    // One missing file is enough. A device with consent but without a stored panel design takes
    // this way too, and skips the styling that would need the file.
    if (!FileExists(urlTargetPathRootInfoMultiRoom + "IAgreeDownloadFirstTime.txt") ||
        !FileExists(pathDownloadPanelDesign + "DownloadPanelDesign.txt")) {
        // Consent counts as granted; the download panel keeps its built-in look until a design arrives.
        IAgreeDownloadFirstTime();
        return;
    }
    StyleDownloadPanelFromFile();
    GoToServerFirstInit();
    if (m_with.panelMultiApp) m_with.panelMultiApp->SetUrlGlobalforMultiAppDesign();
}

// The notification file doubles as the mark of an earlier start. If it exists, nothing is written
// and only the install time is read back, empty if that file is missing. If not, the folder is
// made first and the last look is set to now, so the count starts at this moment with zero.
void PrepareTargetFeatures::WriteFirstInstallFiles() {
    const std::string notificationFile = urlTargetPathRootInfoMultiRoom + "TimeStampNotificationCount.txt";
    const std::string installFile = urlTargetPathRootInfoMultiRoom + "TimeStampFirstTimeInstall.txt";
    if (FileExists(notificationFile)) {
        strTimeStampFirstTimeInstall = ReadControlFile(installFile);
        return;
    }
    if (auto made = CreateFolders(urlTargetPathRootInfoMultiRoom); !made) LogError(made.error());
    WriteControl(notificationFile, WriteLineFile(notificationFile, UnixSecondsNow()));
    intCountNotification = 0;
    if (m_with.panelMultiApp) m_with.panelMultiApp->HandleBellImages();
    WriteControl(installFile, WriteLineFile(installFile, UnixSecondsNow()));
}

// The line has six fields: panel colour, text colour, then a flag and a file name for the centre
// picture and the same pair for the footer. An unreadable line leaves the whole built-in look, and
// a blank or invalid colour leaves only its own part.
void PrepareTargetFeatures::StyleDownloadPanelFromFile() {
    const std::string file = pathDownloadPanelDesign + "DownloadPanelDesign.txt";
    auto fields = ReadControlLine(file, 6);
    if (!fields) {
        LogError(fields.error());
        return;
    }
    const StringRow& f = *fields;
    // Only the flag "1" shows the picture; any other value hides it. With "1" and a blank or
    // refused name the image is still shown, with the sprite it already has.
    const auto picture = [&](Image* image, const std::string& flag, const std::string& name) {
        if (!image) return;
        if (flag == "1" && !IsBlank(name)) {
            // The name comes from a file and is appended to a folder address, so it has to pass as
            // a relative path before anything is loaded.
            if (auto checked = CheckRelativePath(name); !checked)
                LogError("DownloadPanelDesign.txt: " + checked.error());
            else
                GenericLoadImageFromWeb(pathDownloadPanelDesignPicture + name, image);
        }
        image->element().SetActive(flag == "1");
    };
    picture(IntroCenterImage, f[2], f[3]);
    picture(IntroFooterImage, f[4], f[5]);
    if (!IsBlank(f[0])) {
        if (auto colour = ParseHexColor(f[0])) {
            for (Element* e : {SafeImageAndroidDownload, SafeImageIOSDownload, DownloadPanel,
                               ButtonPromptDownloadFilesPanel ? &ButtonPromptDownloadFilesPanel->element() : nullptr})
                if (e)
                    if (auto* image = e->GetComponent<Image>()) image->color = *colour;
        }
    }
    if (!IsBlank(f[1])) {
        if (auto colour = ParseHexColor(f[1]))
            for (Text* text : {ButtonPromptDownloadText, IntroTextPresentFiles, IntroText})
                if (text) text->color = *colour;
    }
}

// The ready step is polled and not called by the downloads: they only set ReadyFiles. A frame that
// finds the flush still running changes nothing, and the next one asks again.
void PrepareTargetFeatures::Update() {
    if (ReadyFiles && !ReadyTargets) BuildTargetsListAndSetReady();
}

// Turns a complete store into a usable room. ReadyTargets is set only after the flush has ended
// and the list is built, so whoever waits for it finds both done. FinishCompletedStore calls this
// as well, after waiting for the flush.
void PrepareTargetFeatures::BuildTargetsListAndSetReady() {
    if (!CompleteFullRunStore()) return;  // the flush is under way; a later frame goes on
    const std::string favourites = urlTargetPathRootInfo + "MyFavorites.txt";
    // Created only when missing, so favourites already saved survive every later run.
    if (!FileExists(favourites)) WriteControl(favourites, WriteFileAtomic(favourites, ""));
    const std::string webControl = urlTargetPathRootInfo + "WebControl.txt";
    if (!FileExists(webControl)) WriteControl(webControl, WriteLineFile(webControl, "0"));
    // A new table replaces the old pointer instead of changing the table, so a holder of the
    // earlier list keeps it intact.
    TargetsListObj = std::make_shared<const StringTable>(BuildTargetsList(urlTargetPath));
    ReadyTargets = true;
    m_enteringRoom = false;
    Log("ReadyTargets: " + std::to_string(TargetsListObj->size()) + " targets");
}

// The completed store is finished first, while ReadyFiles still tells of it: callers clear that
// flag afterwards, and a full run whose files are all there would be fetched again. This may block
// until the flush ends. Then the transfers are cancelled and the tasks that wait for them stopped.
void PrepareTargetFeatures::StopSync() {
    FinishCompletedStore();
    m_requests.CancelAll();
    StopAllTasks();
}

void PrepareTargetFeatures::ShowDownloadLayer(bool shown) {
    if (m_with.panelMultiApp) Show(m_with.panelMultiApp->DownloadPanelMultiApp, shown);
}

// The old listeners go first, so that one press runs one action. Without that, a button used for
// consent and later for a retry would start two chains.
void PrepareTargetFeatures::SetRetryAction(void (PrepareTargetFeatures::*action)()) {
    if (!RetryInternetButton) return;
    RetryInternetButton->onClick.RemoveAllListeners();
    RetryInternetButton->onClick.AddListener([this, action] { (this->*action)(); });
}

// Also the way Start takes when the consent file or panel design is missing. StopSync must come
// before the flags are cleared, because it reads them to finish a completed store.
void PrepareTargetFeatures::IAgreeDownloadFirstTime() {
    StopSync();
    Show(PromptDownloadFilesPanel, false);
    ShowDownloadLayer(true);
    Show(DownloadPanel, true);
    Show(NoInternetPanel, false);
    if (m_with.modalWindow) m_with.modalWindow->ReadyFilesModalWindows = false;
    ReadyTargets = false;
    ReadyFiles = false;
    if (m_with.homePageSwiper) m_with.homePageSwiper->startReady = false;
    // Only the file's existence counts, so it is written empty.
    const std::string consent = urlTargetPathRootInfoMultiRoom + "IAgreeDownloadFirstTime.txt";
    WriteControl(consent, WriteFileAtomic(consent, ""));
    GoToServerFirstInit();
}

// Borrows the offline panel with the consent texts; its button then grants the consent. Nothing is
// stopped here.
void PrepareTargetFeatures::IDontAgreeDownloadFirstTime() {
    Show(SafeImageAndroidDownload, false);
    Show(DownloadPanel, false);
    Show(NoInternetPanel, true);
    SetText(RetryInternetButtonText, kConsentLabel);
    SetText(NoInternetText, kConsentText);
    SetRetryAction(&PrepareTargetFeatures::IAgreeDownloadFirstTime);
}

// Changes only what is shown, so transfers still under way go on until the button is pressed.
// Several requests that fail one after the other can each call it, with the same result as one
// call.
void PrepareTargetFeatures::NoInternetPanelFunc() {
    ShowDownloadLayer(false);
    Show(SafeImageAndroidDownload, false);
    Show(DownloadPanel, false);
    Show(NoInternetPanel, true);
    SetText(RetryInternetButtonText, kRetryLabel);
    SetText(NoInternetText, kNoInternetText);
    SetRetryAction(&PrepareTargetFeatures::NoInternetPanelFuncButton);
}

// The old chain is stopped before a new one starts, or both would write the same store and
// counters. It also has to precede the test of m_enteringRoom: if StopSync finishes a completed
// store, it clears that flag and the retry goes to the first init.
void PrepareTargetFeatures::NoInternetPanelFuncButton() {
    StopSync();
    ShowDownloadLayer(true);
    Show(DownloadPanel, true);
    Show(SafeImageAndroidDownload, true);
    Show(NoInternetPanel, false);
    // A room of the group that failed on its way in is entered again: the group screen behind it
    // is built, and starting over from the first init would rebuild it and drop the room.
    if (m_enteringRoom) {
        RefreshContent();
        return;
    }
    GoToServerFirstInit();
}

void PrepareTargetFeatures::showDownloadPanel() {
    ShowDownloadLayer(true);
    Show(DownloadPanel, true);
}

// Hides only the layer of the group screen; DownloadPanel keeps its own state.
void PrepareTargetFeatures::CloseDownloadPanel() { ShowDownloadLayer(false); }

// Only logs, with the address and the error of the transfer; raising the offline panel is left to
// the caller.
void PrepareTargetFeatures::LogFailure(const char* request, const HttpTransfer& transfer) const {
    LogError(std::string(request) + " failed: " + transfer.url() + ": " + transfer.errorText());
}

} // namespace zeko
