#pragma once
#include <memory>

#include "platform/engine/Engine.h"

namespace eng {
class AudioClip;
class Collider;
}  // namespace eng

namespace game {

// A single coin: the rider's touch swaps its face for the taken face for 3 s, plays the coin sound
// and, for a gold coin, counts it for the race. The coin set around it does the moving.
class coinCounter : public eng::Component {
public:
    static inline int newcounter = 0;

    // The one name that counts as a gold coin.
    static constexpr const char* kGoldCoin = "coinsGold";

    eng::Ref<eng::GameObject> coin_1;  // the coin as normally shown
    eng::Ref<eng::GameObject> coin_2;  // shown for 3 s after a take
    std::shared_ptr<eng::AudioClip> coin_Sound;

    void OnTriggerEnter(eng::Collider& other) override;
    // Shows the coin again after a take.
    void reset();
};

}  // namespace game
