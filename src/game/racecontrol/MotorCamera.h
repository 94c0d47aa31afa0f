#pragma once
#include <cstdint>

#include "platform/engine/Engine.h"

namespace game {

// The race camera: runs the start sequence that releases the race, then follows the rider in one
// of four views with damped angles, pulled in front of anything that would hide the rider.
class MotorCamera : public eng::Component {
public:
    static inline int camCounter = 0;
    static inline bool isGameStart = false;
    static inline bool isactivecontrols = false;

    eng::Ref<eng::GameObject> target;  // the player's rider (set in the scene)
    float smooth = 0.0f;
    float distance = 0.0f;
    float height = 0.0f;
    float Angle = 0.0f;
    float backAngle = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float xAngle = 0.0f;
    float yAngle = 0.0f;
    float xVelocity = 0.0f;
    float yVelocity = 0.0f;
    eng::Ref<eng::GameObject> trafficPanel;  // start lights (set in the scene)
    eng::Ref<eng::GameObject> idlePanel;     // in-race controls panel (set in the scene)
    int prev = 0;
    uint32_t lineOfSightMask = 0;  // layers that hide the rider (set in the scene)

    void Start() override;
    void LateUpdate() override;

    void PanelTrue();
    void green();
    void boolTrue();
    // The camera button: another of the three riding views.
    void CamView();
    float AdjustLineOfSight(const glm::vec3& origin, const glm::vec3& direction);

    // A critically damped step from current towards goal (degrees), the short way round.
    static float dampAngle(float current, float goal, float& velocity, float smoothTime, float dt);

private:
    void applyView(int view);

    bool warnedTarget_ = false;
};

}  // namespace game
