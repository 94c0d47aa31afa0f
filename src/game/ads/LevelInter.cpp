/*
 * x counts openings: the first finds 0 and skips the interstitial, and an opening counts even
 * without an AdsController.
 */
#include "game/ads/LevelInter.h"

#include "game/ads/AdsController.h"

namespace game {

void LevelInter::OnEnable() {
    AdsController* ads = AdsController::Instance(engine());
    if (ads && x >= 1) ads->Orvane_Interstitial();
    ++x;
    if (ads) ads->ShowAdMobBannerLarge();
}

void LevelInter::OnDisable() {
    if (auto* ads = AdsController::Instance(engine())) ads->HideAdMobBannerLarge();
}

}  // namespace game
