// Settings, server addresses, derived local paths, the path record and the dumped state.
#include "engine/scene.h"
#include "engine/state.h"
#include "sync/prepare_target_features.h"

namespace zeko {

// The token comes from a macro fixed at build time and is used only when the settings bring none.
// It becomes the first folder of the server's content addresses.
const char* BuildPathToken() { return ZEKO_PATH_TOKEN; }

// Members are initialised in the order the class declares them, not in the order written here. The
// strings read from settings must therefore be declared ahead of m_settings, which moves settings
// away, while m_pathToken and m_requests read m_settings and must be declared after it.
PrepareTargetFeatures::PrepareTargetFeatures(SyncSettings settings)
    : urlServerSiteSSL(settings.scheme),
      urlServerSite(settings.host),
      ARGrupeID(settings.group),
      resources_files(settings.contentSource),
      ARUserID(settings.user),
      ARroomID(settings.room),
      m_settings(std::move(settings)),
      m_pathToken(m_settings.pathToken.empty() ? BuildPathToken() : m_settings.pathToken),
      m_requests(m_settings.http) {}

// A folder from the settings wins over the platform's data path. Without either the result is
// empty, which Start logs; the local paths would then begin at "/zekoContent".
std::string PrepareTargetFeatures::GetDownloadFolder() const {
    if (!m_settings.dataFolder.empty()) return m_settings.dataFolder;
    return element().scene() ? element().scene()->application().persistentDataPath : std::string();
}

// The values are matched to PathRecord by position, so a swapped pair would still compile.
PathRecord PrepareTargetFeatures::GetPathWork() const {
    return {urlsave, urlsaveAndroid, urlGetfromServerFTP, urlsaveMultiRooms, urlsaveAndroidMultiRooms};
}

// Puts scheme and host in front of the script names the members start with. It overwrites them in
// place, so it may run only once per object: a second call would prefix the full addresses again.
// The scheme has to bring its own "://", as only the slash after the host is added.
void PrepareTargetFeatures::BuildAddresses() {
    const std::string base = urlServerSiteSSL + urlServerSite + "/";
    for (std::string* address :
         {&urlGetfromServerFirstInitMultiRoomsCount, &urlGetfromServerALLFilesDesignApp, &urlGetfromServerFilesUPDATEDesignApp,
          &urlGetfromServerALLFilesDesignMultiApp, &urlGetfromServerALLFilesOnlyTEXTMultiApp, &urlGetfromServerTargetControl,
          &urlGetfromServerContentControlAll, &urlGetfromServerALLFilesOnlyTEXT, &urlGetfromServerALLFiles,
          &urlGetfromServerFilesUPDATE, &urlGetfromServerFilesDELETE, &urlGetfromServerCountNotifiction,
          &urlGetfromServerContentControlSearchNotification})
        *address = base + *address;
}

// Must run before BuildRoomPaths, which extends tmpurlsave and tmpurlsaveAndroid. For host "h" and
// group "7" the local folder is the data folder plus "/zekoContent/h/Grupe/7/"; the slash in front
// means that the data folder is expected without one at its end.
void PrepareTargetFeatures::BuildGroupPaths() {
    const std::string base = urlServerSiteSSL + urlServerSite + "/";
    const std::string P = GetDownloadFolder();
    tmpurlsave = "C:\\zekoContent\\" + urlServerSite;
    tmpurlsaveAndroid = "/zekoContent/" + urlServerSite;
    urlsaveMultiRooms = "C:\\zekoContent\\" + urlServerSite + "\\Grupe\\" + ARGrupeID + "\\";
    urlsaveAndroidMultiRooms = "/zekoContent/" + urlServerSite + "/Grupe/" + ARGrupeID + "/";
    urlGetfromServerMultiRoomFTP = base + m_pathToken + "/Grupe/" + ARGrupeID + "/";
    urlTargetPathRootInfoMultiRoom = P + urlsaveAndroidMultiRooms;
    pathDownloadPanelDesign = P + urlsaveAndroidMultiRooms + "DeviceImages/";
    // The same folder as an address, so that the image fetch can load local pictures through the
    // request path it uses for the server.
    pathDownloadPanelDesignPicture = "file://" + P + urlsaveAndroidMultiRooms + "DeviceImages/";
}

// Overwrites the paths of the room before, so it runs on each entry. User "12" and room "3" share
// one local folder name, "12_3/", but are two nested folders on the server, "12/3/".
// urlsaveAndroid is set before the two target paths that are built from it.
void PrepareTargetFeatures::BuildRoomPaths(const std::string& user, const std::string& room) {
    const std::string base = urlServerSiteSSL + urlServerSite + "/";
    const std::string P = GetDownloadFolder();
    urlsave = tmpurlsave + "\\" + user + "_" + room + "\\";
    urlsaveAndroid = tmpurlsaveAndroid + "/" + user + "_" + room + "/";
    urlGetfromServerFTP = base + m_pathToken + "/" + user + "/" + room + "/";
    urlTargetPath = P + urlsaveAndroid + "targets/";
    urlTargetPathRootInfo = P + urlsaveAndroid;
}

// urlsaveAndroid already ends in a slash, so the text holds "//" before DesignApp. File systems
// read that as one separator, but a comparison of paths as text has to expect it.
std::string PrepareTargetFeatures::DesignFolder() const { return GetDownloadFolder() + urlsaveAndroid + "/DesignApp/"; }

// The field names are the keys of the dump, so renaming a member need not change them. The run
// flags, counters and stamps together show how far a run has come.
void PrepareTargetFeatures::DescribeState(StateWriter& out) const {
    out.Field("urlServerSiteSSL", urlServerSiteSSL);
    out.Field("urlServerSite", urlServerSite);
    out.Field("ARGrupeID", ARGrupeID);
    out.Field("ARUserID", ARUserID);
    out.Field("ARroomID", ARroomID);
    out.Field("resources_files", resources_files);
    out.Field("urlsaveAndroid", urlsaveAndroid);
    out.Field("urlsaveAndroidMultiRooms", urlsaveAndroidMultiRooms);
    out.Field("urlGetfromServerFTP", urlGetfromServerFTP);
    out.Field("strAppVersion", strAppVersion);
    out.Field("MultiApp", MultiApp);
    out.Field("MultiAppTopNewsCount", MultiAppTopNewsCount);
    out.Field("MultiAppRoomsCatrgorysCount", MultiAppRoomsCatrgorysCount);
    out.Field("MultiAppRoomsCount", MultiAppRoomsCount);
    out.Field("boolFlagUPDATE", boolFlagUPDATE);
    out.Field("ReadyFiles", ReadyFiles);
    out.Field("ReadyTargets", ReadyTargets);
    out.Field("ReadyTargetsMultiApp", ReadyTargetsMultiApp);
    out.Field("enteringRoom", m_enteringRoom);
    out.Field("strTimeStampFirstTimeInstall", strTimeStampFirstTimeInstall);
    out.Field("intCountNotification", intCountNotification);
    out.Field("totalNumFiles", totalNumFiles);
    out.Field("numPresentFiles", numPresentFiles);
    out.Field("DesignApptotalNumFiles", DesignApptotalNumFiles);
    out.Field("numPresentFilesDesignApp", numPresentFilesDesignApp);
    out.Field("strTimeStampNEWUPDATE", strTimeStampNEWUPDATE);
    out.Field("strTimeStampNEWUPDATEDesignApp", strTimeStampNEWUPDATEDesignApp);
    out.Field("DesignAppClientUrl", DesignAppClientUrl);
    out.Field("completedFileList", completed.fileList);
    out.Field("completedGroupTexts", completed.groupTexts);
    out.Field("completedDeletedFiles", completed.deletedFiles);
    out.Field("completedTargetControl", completed.targetControl);
    out.Field("completedContentControl", completed.contentControl);
    out.TableLength("UWRstrPathContentFromServer", UWRstrPathContentFromServer.size());
    // Tables are given by length only. These pointers are followed unchecked, so they must never
    // be null; an empty list is an empty table, as the file list sets it with EmptyStringTable.
    out.TableLength("TargetsListObj", TargetsListObj->size());
    out.TableLength("ContentControlAll", ContentControlAll->size());
    out.TableLength("ContentControlPerson", ContentControlPerson->size());
    out.TableLength("ContentControlMultiAll", ContentControlMultiAll->size());
}

} // namespace zeko
