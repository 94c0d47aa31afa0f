#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/Engine.h"

namespace game {

// A group of prop bicycles riding along at a fixed pace; touching the object named "Trigger" sends
// the group back to where its first bicycle stood at the start.
class bikeMovement : public eng::Component {
public:
    static constexpr float kRideSpeed = 16.0f;

    std::vector<eng::Ref<eng::GameObject>> Bikes;  // only the first one's local position is used
    glm::vec3 pos{0.0f};

    void Start() override;
    void Update() override;
    void OnCollisionEnter(eng::GameObject& other) override;
};

}  // namespace game
