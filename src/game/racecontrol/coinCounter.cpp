/*
 * Turns a player's touch into a face swap, a sound and, on an exact name match, one more in the
 * count that all coins share; a delayed reset swaps the faces back, and either face or the sound
 * may be unset.
 */
#include "game/racecontrol/coinCounter.h"

#include "game/state/Prefs.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"

namespace game {

namespace {
constexpr float kTakenFor = 3.0f;

void show(const eng::Ref<eng::GameObject>& face, bool on) {
    if (face) face->SetActive(on);
}
}  // namespace

void coinCounter::OnTriggerEnter(eng::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    show(coin_1, false);
    show(coin_2, true);
    if (soundOn(*this) && coin_Sound)
        if (auto* source = GetComponent<eng::AudioSource>()) source->PlayOneShot(coin_Sound);
    // Every entry counts: the coin is not guarded against a second touch.
    if (gameObject().name() == kGoldCoin) ++newcounter;
    Invoke(&coinCounter::reset, kTakenFor);
}

void coinCounter::reset() {
    show(coin_1, true);
    show(coin_2, false);
}

}  // namespace game
