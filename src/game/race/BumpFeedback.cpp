/*
 * Compares the rider's static hit counter and revive flag with last frame's values and turns a
 * drop or a new fall into a fading red flash. The health bars are recoloured from the same two
 * values. Start takes the first snapshot, so the opening state does not count as a bump.
 */
#include "game/race/BumpFeedback.h"

#include <algorithm>

#include "game/race/playerControl.h"
#include "game/racecontrol/SimpleGUI.h"
#include "platform/ui/Image.h"

namespace game {

namespace {
const glm::vec4 kLit{0.35f, 0.85f, 0.4f, 1.0f};
const glm::vec4 kLastLit{0.95f, 0.35f, 0.25f, 1.0f};  // one bump from the fall
const glm::vec4 kSpent{1.0f, 1.0f, 1.0f, 0.15f};
}  // namespace

void BumpFeedback::Start() {
    lastCounter_ = playerControl::counter;
    lastFall_ = SimpleGUI::isRevive;
    if (flash) flash->setEnabled(false);
    showHealth(lastCounter_);
}

void BumpFeedback::Update() {
    const int hitsLeft = playerControl::counter;
    const bool fall = SimpleGUI::isRevive;
    if (hitsLeft < lastCounter_ || (fall && !lastFall_)) flashLeft_ = kFlashSeconds;
    lastCounter_ = hitsLeft;
    lastFall_ = fall;
    // -1 puts out even bar 0, which 0 hits left would still light.
    showHealth(fall ? -1 : hitsLeft);

    if (!flash) return;
    flashLeft_ = std::max(0.0f, flashLeft_ - engine().time().unscaledDeltaTime());
    flash->setEnabled(flashLeft_ > 0.0f);
    // Fades linearly: with 0.2 s left the alpha is 0.225.
    flash->color.w = kFlashAlpha * flashLeft_ / kFlashSeconds;
}

void BumpFeedback::showHealth(int hitsLeft) {
    for (size_t i = 0; i < healthBars.size(); ++i) {
        eng::Image* bar = healthBars[i].get();
        if (!bar) continue;
        const bool lit = static_cast<int>(i) <= hitsLeft;
        bar->color = !lit ? kSpent : hitsLeft == 0 ? kLastLit : kLit;
    }
}

}  // namespace game
