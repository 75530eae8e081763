#include "device/simple_rotation_loading.h"

#include "engine/element.h"
#include "engine/log.h"
#include "engine/scene.h"

namespace zeko {

namespace {
constexpr double kSlack = 1e-6;
} // namespace

void SimpleRotationLoading::OnAttach() {
    Behaviour::OnAttach();
    if (Scene* s = element().scene()) {
        _startTime = s->preciseTime();
        m_startTimeTaken = true;
    }
}

void SimpleRotationLoading::Start() {
    // Steps count from creation; an element built outside the scene counts from its start.
    if (!m_startTimeTaken) _startTime = scene().preciseTime();
    if (!_mainIcon) LogError("SimpleRotationLoading on " + element().Path() + ": _mainIcon is not set; nothing turns");
}

void SimpleRotationLoading::Update() {
    if (!_mainIcon) return;
    // Measured in the precise app time with a microsecond of slack: in single precision, the
    // elapsed time of six 1/60 s frames often comes out just below 0.1 s, and the icon would
    // then skip a frame on every other step instead of turning ten times a second.
    const double now = scene().preciseTime();
    if (now - _startTime + kSlack < double(_timeStep)) return;
    Vec3 angles = _mainIcon->localEulerAngles();
    angles.z += _oneStepAngle;
    _mainIcon->SetLocalEulerAngles(angles);
    _startTime = now;
}

} // namespace zeko
