#include "device/simple_rotation_loading.h"

#include "engine/element.h"
#include "engine/log.h"
#include "engine/scene.h"

namespace zeko {

void SimpleRotationLoading::OnAttach() {
    if (Scene* s = element().scene()) {
        _startTime = s->time();
        m_startTimeTaken = true;
    }
}

void SimpleRotationLoading::Start() {
    // Steps count from creation; an element built outside the scene counts from its start.
    if (!m_startTimeTaken) _startTime = scene().time();
    if (!_mainIcon) LogError("SimpleRotationLoading on " + element().Path() + ": _mainIcon is not set; nothing turns");
}

void SimpleRotationLoading::Update() {
    if (!_mainIcon) return;
    const float now = scene().time();
    if (now - _startTime < _timeStep) return;
    Vec3 angles = _mainIcon->localEulerAngles();
    angles.z += _oneStepAngle;
    _mainIcon->SetLocalEulerAngles(angles);
    _startTime = now;
}

} // namespace zeko
