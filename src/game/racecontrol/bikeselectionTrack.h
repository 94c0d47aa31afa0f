#pragma once
#include <array>

#include <glm/vec3.hpp>

#include "platform/engine/Engine.h"

namespace eng {
class Collider;
}

namespace game {

// Keeps the road endless with two segments: whenever the carrier (the rider) passes the marker near
// the far end of the road, the segment lying behind leapfrogs ahead by one segment length. After
// each leapfrog a 4 s cooldown blocks the next one.
class bikeselectionTrack : public eng::Component {
public:
    // Scene references.
    std::array<eng::Ref<eng::GameObject>, 2> Track;  // the two road segments
    eng::Ref<eng::GameObject> TimeFinishLine;         // the segment marker, 20 before the far end

    glm::vec3 position{0.0f};  // x and y at which segments are placed
    float endPoint = 0.0f;     // z of the segment placed furthest ahead
    float other = 0.0f;        // segment length
    bool trackBool = true;     // true: element 1 moves next
    bool triggered = false;    // a leapfrog happened and its cooldown runs
    bool instantiate = false;  // a trigger exit may leapfrog
    int level_ID = 0;          // 1 "Gameplay", 2 "desertLevel", 0 any other scene

    void Start() override;
    void Update() override;
    void OnTriggerExit(eng::Collider& collider) override;

    // Re-arms the component once the cooldown is over.
    void setting();

private:
    void leapfrog();
    void placeMarker();
    static void place(const eng::Ref<eng::GameObject>& object, const glm::vec3& at);
};

}  // namespace game
