#pragma once
// What lies on and beside the race's road: the two leapfrogging road segments, the pickups and coin
// sets on the lanes, the traffic and moving hurdles, the roadside signs, the world-space panel, the
// prop bicycles, and what the rider and the race camera carry for them (wheel spin, shadow, shake).
// Everything is made once when the scene is built; during the race it is only moved and recycled.
#include "platform/engine/Engine.h"

namespace scenes {

// What the road world needs from the rest of the race scene.
struct GameplayRefs {
    eng::GameObject* rider = nullptr;   // the player's rider, tagged "Player"
    eng::GameObject* racer = nullptr;   // its bicycle-and-rider model
    eng::GameObject* camera = nullptr;  // the race camera's lens
};

void buildGameplayWorld(eng::Engine& engine, const GameplayRefs& refs);

}  // namespace scenes
