#pragma once
// Turns a loading icon in discrete steps about its z axis.
#include "engine/behaviour.h"

namespace zeko {

class SimpleRotationLoading : public Behaviour {
public:
    Element* _mainIcon = nullptr;
    float _timeStep = 0.1f;        // seconds between steps
    float _oneStepAngle = -30;     // degrees per step; negative turns clockwise
    double _startTime = 0;         // app time of the last step

    void Start() override;
    void Update() override;

protected:
    void OnAttach() override;

private:
    bool m_startTimeTaken = false;
};

} // namespace zeko
