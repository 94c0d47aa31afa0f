#include "game/scenery/moveTires.h"

#include <cstdint>
#include <cstring>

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

namespace {

// The float's bits, so that a step of -0 or a NaN counts as the change it is (memcpy rather than
// std::bit_cast: the browser build's library lacks it).
uint32_t bitsOf(float v) {
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

}  // namespace

void moveTires::spin(float degrees) {
    // A vehicle's wheels turn by the same step frame after frame: the turn is worked out again
    // only when the step changes (to the bit, so the wheels turn exactly as before).
    if (!spinKnown_ || bitsOf(degrees) != bitsOf(spinDegrees_)) {
        spinTurn_ = eng::Transform::quatFromEuler(glm::vec3(degrees, 0.0f, 0.0f));
        spinDegrees_ = degrees;
        spinKnown_ = true;
    }
    for (const auto* tire : {&tire1, &tire2})
        if (*tire) {
            eng::Transform& t = (*tire)->transform();
            t.setLocalRotation(t.localRotation() * spinTurn_);
        }
}

}  // namespace game
