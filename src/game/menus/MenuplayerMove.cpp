/*
 * Moves the rider forward in LateUpdate and loops its riding clip, returning it to the position
 * recorded in Start.
 */
#include "game/menus/MenuplayerMove.h"

#include "platform/anim/Animation.h"

namespace game {

void MenuplayerMove::Start() {
    if (player) startPos = player->transform().position();
    anim = racer ? racer->GetComponent<eng::Animation>() : nullptr;
    if (!anim) return;
    anim->wrapMode = eng::WrapMode::Loop;
    if (auto* ride = anim->state(kRideClip)) ride->speed = kClipSpeed;
    anim->Play();
}

void MenuplayerMove::LateUpdate() {
    if (!player) return;
    eng::Transform& t = player->transform();
    // 30.5 units at 2.5 per second make a lap of about 12.2 seconds.
    if (t.position().z - startPos.z > kLoopLength)
        t.setPosition(startPos);
    else
        t.Translate({0.0f, 0.0f, kRideSpeed * engine().time().deltaTime()});
}

}  // namespace game
