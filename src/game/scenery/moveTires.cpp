#include "game/scenery/moveTires.h"

#include "game/race/playerControl.h"

namespace game {

void moveTires::Update() {
    const float dt = engine().time().deltaTime();
    const std::string& name = gameObject().name();
    if (name == "sportsCar") {
        spin(kSportsCarSpin * dt);
    } else if (name == "Van" || name == "Bus") {
        spin(kVanOrBusSpin * dt);
    } else {
        // The rider's wheels: full spin while pushing, then a slow run-down of one per frame tick.
        if (playerControl::isClicked)
            myspeed = kPushSpin;
        else if (myspeed > 0.0f)
            myspeed -= 1.0f;
        spin(myspeed * dt);
    }
}

void moveTires::spin(float degrees) {
    for (const auto* tire : {&tire1, &tire2})
        if (*tire) (*tire)->transform().Rotate(glm::vec3(degrees, 0.0f, 0.0f));
}

}  // namespace game
