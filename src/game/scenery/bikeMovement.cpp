#include "game/scenery/bikeMovement.h"

namespace game {

void bikeMovement::Start() {
    if (!Bikes.empty() && Bikes.front()) {
        pos = Bikes.front()->transform().localPosition();
    } else {
        // Without its bicycles the group starts over from its own place.
        engine().log().warn("bikeMovement: no bicycles set on " + gameObject().name());
        pos = transform().localPosition();
    }
}

void bikeMovement::Update() {
    transform().Translate(glm::vec3(0.0f, 0.0f, kRideSpeed * engine().time().deltaTime()));
}

void bikeMovement::OnCollisionEnter(eng::GameObject& other) {
    if (other.name() == "Trigger") transform().setLocalPosition(pos);
}

}  // namespace game
