#pragma once
#include "platform/engine/Engine.h"

namespace game {

// Spins a pair of wheels about their own x axis: traffic vehicles at their own fixed rate, every
// other wheel set (the rider's bicycle) at a shared rate that follows the rider's pushing.
class moveTires : public eng::Component {
public:
    // Wheel spin in degrees per second of wheel sets not tied to a vehicle.
    static inline float myspeed = 0.0f;

    static constexpr float kSportsCarSpin = -400.0f;
    static constexpr float kVanOrBusSpin = -350.0f;
    static constexpr float kPushSpin = 100.0f;

    eng::Ref<eng::GameObject> tire1;
    eng::Ref<eng::GameObject> tire2;

    void Update() override;

private:
    void spin(float degrees);

    bool spinKnown_ = false;
    float spinDegrees_ = 0.0f;
    glm::quat spinTurn_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace game
