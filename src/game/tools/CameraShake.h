#pragma once
#include <glm/vec3.hpp>

#include "platform/engine/Engine.h"

namespace game {

// Shakes a transform (normally a camera) around the local position it had when the component was
// switched on, for shakeDuration seconds of game time; holds it still while the race is paused.
class CameraShake : public eng::Component {
public:
    eng::Ref<eng::GameObject> camTransform;  // what shakes; the own object when left empty
    float shakeDuration = 0.0f;              // seconds of shaking left
    float shakeAmount = 0.7f;                // radius of the random offset, local units
    float decreaseFactor = 1.0f;             // seconds of shaking used per second of game time

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    // Before the rider: its boost pulls the lens back after the shake has put it in place.
    int executionOrder() const override { return -10; }

    const glm::vec3& restPosition() const { return originalPos; }

private:
    glm::vec3 originalPos{0.0f};
};

}  // namespace game
