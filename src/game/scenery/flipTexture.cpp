/*
 * Swaps the material's picture through a delayed call that Update queues again while the rider
 * moves.
 */
#include "game/scenery/flipTexture.h"

#include "game/race/playerControl.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Resources.h"

namespace game {

void flipTexture::Start() {
    isFlip = true;
    show(kShadowA);
}

void flipTexture::Update() {
    // One flip waits at a time; without the IsInvoking test each frame would queue another.
    if (playerControl::speed > 0.0f && !IsInvoking(&flipTexture::reset)) Invoke(&flipTexture::reset, kFlipEvery);
}

void flipTexture::reset() {
    isFlip = !isFlip;
    flip();
}

void flipTexture::flip() { show(isFlip ? kShadowB : kShadowA); }

void flipTexture::show(const char* picture) {
    auto* renderer = GetComponent<eng::MeshRenderer>();
    if (!renderer) return;
    renderer->ownMaterial().mainTexture = eng::resources(engine()).texture(picture);
}

}  // namespace game
