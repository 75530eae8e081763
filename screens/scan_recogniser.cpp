#include "screens/scan_recogniser.h"

#include <cmath>

#include "engine/element.h"
#include "engine/layout.h"
#include "engine/ui_graphics.h"
#include "screens/modal_window.h"

namespace zeko {
namespace {

float Length(Vec3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// The middle of a frame of `aspect` (width / height) that has the shape of `area`, in fractions of
// the frame from the top left.
Rect MiddleOf(float aspect, Vec2 area) {
    const float shape = area.x / std::max(area.y, 1.0f);
    if (shape > aspect) {
        const float height = aspect / shape;
        return {0, (1 - height) / 2, 1, height};
    }
    const float width = shape / aspect;
    return {(1 - width) / 2, 0, width, 1};
}

} // namespace

void ScanRecognition::Update() {
    if (!objMW || !recogniser) return;
    LearnMarkersAfterRebuild();

    // At scene start the latch is set while the home panel covers the camera picture; the camera
    // runs only while the scan view can be seen, or while a green-screen film is keyed over it.
    const bool armed = objMW->Search_Target && !Covered();
    const bool cameraShown = armed || GreenScreenShown();
    if (cameraShown != m_cameraOn) {
        m_cameraOn = cameraShown;
        recogniser->SetScanning(cameraShown);
    }
    const std::vector<ScanSighting> sightings = recogniser->Recognise();
    ShowPicture(recogniser->CameraState(), armed);
    if (!armed) {
        // Whatever the camera saw before the view was covered or a target opened counts for nothing.
        ResetStreak();
        ShowOutline(nullptr);
        return;
    }
    const ScanSighting* latest = nullptr;
    for (const ScanSighting& s : sightings) {
        latest = &s;
        if (s.id.empty() || !OnScreen(s)) {
            ResetStreak();
            continue;
        }
        m_streak = s.id == m_streakId ? m_streak + 1 : 1;
        m_streakId = s.id;
        if (m_streak >= kScanConfirmFrames) {
            const std::string id = m_streakId;
            ResetStreak();
            ShowOutline(nullptr);
            objMW->CallOnTargetFoundModalWindow(id);
            return;
        }
    }
    if (latest) ShowOutline(m_streak > 0 ? latest : nullptr);
}

void ScanRecognition::LearnMarkersAfterRebuild() {
    // Each rebuild replaces the target table; the one learned last is kept, so a new one is told
    // apart from it even if it lands at the same address.
    if (!objMW->ReadyFilesModalWindows || objMW->TargetsList == m_learnedTable) return;
    m_learnedTable = objMW->TargetsList;
    std::vector<ScanMarker> markers;
    for (const StringRow& row : *m_learnedTable) {
        // The target table is built from the store's own marker files, so the ids are file names.
        if (row.empty() || row[0].empty() || row[0].find('/') != std::string::npos) continue;
        markers.push_back({row[0], objMW->urlTargetPathRoot + row[0] + ".jpg"});
    }
    recogniser->LearnMarkers(std::move(markers));
}

void ScanRecognition::ShowPicture(ScanCameraState state, bool armed) {
    // The frame, the hint and the message belong to the scan view; elsewhere the camera element
    // draws nothing of its own, so gaps between the viewer's panels show the page, not the still.
    const bool missing = armed && state == ScanCameraState::Missing;
    if (noCameraPanel) noCameraPanel->SetActive(missing);
    if (hintPanel) hintPanel->SetActive(armed && !missing);
    if (frameImage) frameImage->SetActive(armed);
    // Under the keypad card the scan view stays the screen, so its still stays behind the card.
    const bool scanViewShown = objMW->Search_Target && !(objMW->HomePanel && objMW->HomePanel->activeSelf());
    if (auto* still = element().GetComponent<Image>()) still->enabled = m_cameraOn || scanViewShown;
    if (!cameraPicture) return;
    Element& e = cameraPicture->element();
    Element* parent = e.parent();
    // The picture fills the camera element; the camera crops and scales its picture to the pixels
    // that covers, so that a software renderer draws it as a plain copy.
    int pixelWidth = 0, pixelHeight = 0;
    if (parent) {
        const ElementLayout layout = LayoutOf(*parent);
        pixelWidth = int(std::lround(layout.size.x * Length(layout.world.axisX)));
        pixelHeight = int(std::lround(layout.size.y * Length(layout.world.axisY)));
        recogniser->SetPictureSize(pixelWidth, pixelHeight);
    }
    const ScanPicture picture = m_cameraOn && state == ScanCameraState::Running ? recogniser->CameraPicture() : ScanPicture{};
    const Texture* texture = picture.texture.get();
    const Rect& part = picture.part;
    const bool shown = parent && texture && texture->width > 0 && texture->height > 0 && part.width > 0 && part.height > 0;
    e.SetActive(shown);
    if (!shown) return;
    cameraPicture->texture = picture.texture;
    // Fill the camera element and crop what sticks out, as a phone's camera view does. A picture
    // made at the element's size is that crop already; an older one (the whole frame before the
    // first at this size, or one of another size) is cropped here, through its uv rectangle.
    const Vec2 area = parent->size();
    if (texture->width == pixelWidth && texture->height == pixelHeight) {
        m_view = part;
    } else {
        const float frameAspect = (float(texture->width) / part.width) / (float(texture->height) / part.height);
        const Rect middle = MiddleOf(frameAspect, area);
        m_view = middle.Intersect(part);
        if (m_view.width <= 0 || m_view.height <= 0) m_view = part;
    }
    // uv rectangles count from the bottom of the texture.
    const float width = m_view.width / part.width, height = m_view.height / part.height;
    const float top = (m_view.y - part.y) / part.height;
    cameraPicture->uvRect = {(m_view.x - part.x) / part.width, 1 - top - height, width, height};
    m_pictureSize = {area.x / m_view.width, area.y / m_view.height};
    e.rt.anchorMin = e.rt.anchorMax = e.rt.pivot = {0.5f, 0.5f};
    e.rt.anchoredPosition = {0, 0};
    e.rt.sizeDelta = area;
}

void ScanRecognition::ShowOutline(const ScanSighting* sighting) {
    const Vec2 size = m_pictureSize;  // the camera's whole frame, of which the element shows m_view
    const Vec2 centre = m_view.Center();
    for (int i = 0; i < 4; ++i) {
        Element* edge = outlineEdges[i];
        if (!edge) continue;
        edge->SetActive(sighting != nullptr);
        if (!sighting) continue;
        // From picture shares (top left origin) to the picture element's local units (centre origin, y up).
        auto local = [&](Vec2 p) { return Vec2{(p.x - centre.x) * size.x, (centre.y - p.y) * size.y}; };
        const Vec2 a = local(sighting->outline[i]), b = local(sighting->outline[(i + 1) % 4]);
        const Vec2 d = b - a;
        edge->rt.anchorMin = edge->rt.anchorMax = edge->rt.pivot = {0.5f, 0.5f};
        edge->rt.anchoredPosition = (a + b) * 0.5f;
        edge->rt.sizeDelta = {std::sqrt(d.x * d.x + d.y * d.y), edge->rt.sizeDelta.y};
        edge->rt.localRotation = Quat::AngleAxis(std::atan2(d.y, d.x) * 180.0f / 3.14159265f, {0, 0, 1});
    }
}

bool ScanRecognition::OnScreen(const ScanSighting& s) const {
    // The camera sees more than the screen shows of it: a marker counts once its middle is in view.
    if (!cameraPicture || m_pictureSize.x <= 0 || m_pictureSize.y <= 0) return true;
    Vec2 middle{};
    for (Vec2 c : s.outline) middle += c * 0.25f;
    return middle.x >= m_view.x && middle.x <= m_view.x + m_view.width && middle.y >= m_view.y &&
           middle.y <= m_view.y + m_view.height;
}

bool ScanRecognition::GreenScreenShown() const {
    return objMW->AllVideoPanel && objMW->AllVideoPanel->activeInHierarchy() && objMW->currentVideoNumber == kGreenScreenMode;
}

bool ScanRecognition::Covered() const {
    if (objMW->HomePanel && objMW->HomePanel->activeSelf()) return true;
    for (const Element* panel : coveringPanels)
        if (panel && panel->activeInHierarchy()) return true;
    return false;
}

void ScanRecognition::ResetStreak() {
    m_streakId.clear();
    m_streak = 0;
}

} // namespace zeko
