#pragma once
#include <glm/vec3.hpp>

#include "platform/engine/Engine.h"

namespace game {

// Sends a prop forward along the road at its own speed and puts it back where it started, first
// after 7 s and then every 10 s.
class cycleMove : public eng::Component {
public:
    static constexpr float kFirstLaunch = 7.0f;
    static constexpr float kLaunchEvery = 10.0f;

    eng::Ref<eng::GameObject> player;  // what moves: the own object, taken at start
    float speed = 0.0f;                // units per second (scene value)
    glm::vec3 startPoint{0.0f};

    void Start() override;
    void Update() override;
    void Launch();
};

}  // namespace game
