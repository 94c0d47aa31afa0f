/*
 * Enabling the component schedules invoker, which does nothing when there is no AdsController.
 */
#include "game/ads/LevelCompleteAd.h"

#include "game/ads/AdsController.h"

namespace game {

void LevelCompleteAd::OnEnable() { Invoke(&LevelCompleteAd::invoker, kDelay); }

void LevelCompleteAd::invoker() {
    if (auto* ads = AdsController::Instance(engine())) ads->Interstitial_orvane();
}

}  // namespace game
