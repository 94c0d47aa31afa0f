/*
 * Rewrites the position each frame from the stored rest position instead of adding to the current
 * one, so random offsets cannot build up into a drift.
 */
#include "game/tools/CameraShake.h"

#include "game/racecontrol/SimpleGUI.h"

namespace game {

void CameraShake::Awake() {
    // Must be filled in before OnEnable, which reads the rest position from it.
    if (!camTransform) camTransform = gameObject();
}

void CameraShake::OnEnable() {
    if (camTransform) originalPos = camTransform->transform().localPosition();
}

void CameraShake::Update() {
    if (!camTransform) return;
    eng::Transform& shaken = camTransform->transform();
    if (shakeDuration > 0.0f && !SimpleGUI::IsPause) {
        shaken.setLocalPosition(originalPos + engine().random().insideUnitSphere() * shakeAmount);
        shakeDuration -= engine().time().deltaTime() * decreaseFactor;
    } else {
        shaken.setLocalPosition(originalPos);
    }
}

}  // namespace game
