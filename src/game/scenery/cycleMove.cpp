/*
 * Carries its own object forward along world z each frame, while a repeating timer set at start
 * snaps it back to its first position.
 */
#include "game/scenery/cycleMove.h"

namespace game {

void cycleMove::Start() {
    player = gameObject();
    startPoint = transform().position();
    InvokeRepeating(&cycleMove::Launch, kFirstLaunch, kLaunchEvery);
}

void cycleMove::Update() {
    if (player)
        player->transform().Translate(glm::vec3(0.0f, 0.0f, speed * engine().time().deltaTime()), eng::Space::World);
}

void cycleMove::Launch() {
    if (player) player->transform().setPosition(startPoint);
}

}  // namespace game
