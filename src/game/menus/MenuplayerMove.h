#pragma once
#include <glm/vec3.hpp>

#include "platform/engine/Engine.h"

namespace eng {
class Animation;
}

namespace game {

// The rider that rides along behind the main menu's buttons, over and over.
class MenuplayerMove : public eng::Component {
public:
    // How far the figure rides before it starts again, and how fast (units per second).
    static constexpr float kLoopLength = 30.5f;
    static constexpr float kRideSpeed = 2.5f;
    static constexpr float kClipSpeed = 2.0f;
    static constexpr const char* kRideClip = "Race_Animation_03";

    // Scene references.
    eng::Ref<eng::GameObject> player;
    eng::Ref<eng::GameObject> racer;

    // Found at start.
    eng::Ref<eng::Animation> anim;
    glm::vec3 startPos{0.0f};

    void Start() override;
    void LateUpdate() override;
};

}  // namespace game
