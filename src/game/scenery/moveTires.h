#pragma once
#include "platform/engine/Engine.h"

namespace game {

class moveTires : public eng::Component {
public:
    // Wheel spin in degrees per second of wheel sets not tied to a vehicle.
    static inline float myspeed = 0.0f;
};

}  // namespace game
