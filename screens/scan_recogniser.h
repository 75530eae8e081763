#pragma once
// The camera and the image recognition behind the scan view, as the main screen expects them:
// while the scan view is armed (`Search_Target`) the camera runs and the recogniser looks at its
// frames; a target seen in three recognised frames in a row is reported by its id (column 0 of the
// target table) through `ModalWindow::CallOnTargetFoundModalWindow`.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "common/string_table.h"
#include "engine/behaviour.h"
#include "engine/math.h"
#include "engine/texture.h"

namespace zeko {

class ModalWindow;
class RawImage;
class Text;

// A target's marker picture in the store (targets/<id>.jpg).
struct ScanMarker {
    std::string id;
    std::string path;
};

// One camera frame the recogniser looked at.
struct ScanSighting {
    std::string id;                 // empty: no known marker in the frame
    std::array<Vec2, 4> outline{};  // the marker's corners in the picture, 0..1 from the top left, clockwise
};

// The camera's picture as it is shown: a texture updated in place, and the part of the camera's
// frame it holds (fractions from the top left), since the camera may crop it to its drawn shape.
struct ScanPicture {
    std::shared_ptr<const Texture> texture;
    Rect part{0, 0, 1, 1};
};

enum class ScanCameraState {
    Off,      // not scanning
    Starting, // asked to run, no picture yet
    Running,  // pictures arrive
    Missing,  // no camera, or it went away while scanning
};

class ScanRecogniser {
public:
    virtual ~ScanRecogniser() = default;
    // The store's markers, after each rebuild; learning them happens off the main thread.
    virtual void LearnMarkers(std::vector<ScanMarker> markers) {}
    // Whether the scan view is armed: the camera runs only then.
    virtual void SetScanning(bool scanning) {}
    // The frames recognised since the last call, oldest first.
    virtual std::vector<ScanSighting> Recognise() = 0;
    virtual ScanCameraState CameraState() const { return ScanCameraState::Missing; }
    // The pixels the camera picture is drawn at: the camera may deliver it cropped to that shape
    // and scaled to that size, so that drawing it is a plain copy.
    virtual void SetPictureSize(int width, int height) {}
    // The newest camera picture while the camera runs.
    virtual ScanPicture CameraPicture() const { return {}; }
};

// A target counts as found after this many recognised frames in a row show it.
inline constexpr int kScanConfirmFrames = 3;
// The display mode of a film keyed over the camera picture.
inline constexpr int kGreenScreenMode = 30;

// Sits on the camera element. Hands the markers over after each rebuild, runs the camera while
// the scan view is armed or a green-screen film is keyed over the camera picture, shows its picture
// (or the message that there is none), draws the outline of a marker being confirmed and reports a
// confirmed one. Sightings while disarmed are dropped.
class ScanRecognition final : public Behaviour {
public:
    ModalWindow* objMW = nullptr;
    ScanRecogniser* recogniser = nullptr;
    // Scene elements; any may be missing (tests without a camera picture).
    RawImage* cameraPicture = nullptr;          // fills the camera element, cropped to its shape
    Element* noCameraPanel = nullptr;           // "Keine Kamera gefunden."
    Element* hintPanel = nullptr;               // "Kamera auf ein Exponat richten", hidden while there is no camera
    Element* frameImage = nullptr;              // the corners the visitor aims with
    std::array<Element*, 4> outlineEdges{};     // thin bars, children of the camera picture
    // Cards laid over the scan view (the number keypad): while one is shown the view counts as
    // covered, as it does under the home panel.
    std::vector<Element*> coveringPanels;

    void Update() override;

    // The target seen in the current run of recognised frames, and how many frames in a row.
    const std::string& confirmingId() const { return m_streakId; }
    int confirmingFrames() const { return m_streak; }

private:
    void LearnMarkersAfterRebuild();
    void ShowPicture(ScanCameraState state, bool armed);
    void ShowOutline(const ScanSighting* sighting);
    void ResetStreak();
    bool Covered() const;
    bool GreenScreenShown() const;
    bool OnScreen(const ScanSighting& sighting) const;

    SharedStringTable m_learnedTable;
    bool m_cameraOn = false;
    Rect m_view{0, 0, 1, 1};  // the part of the camera's frame the picture element shows
    Vec2 m_pictureSize{};     // the camera's whole frame at the element's scale, in layout units
    std::string m_streakId;
    int m_streak = 0;
};

} // namespace zeko
