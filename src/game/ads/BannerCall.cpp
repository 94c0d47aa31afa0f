/*
 * Ties the standard banner to this component's enabled state through the ad facade; without a
 * facade nothing happens.
 */
#include "game/ads/BannerCall.h"

#include "game/ads/AdsController.h"

namespace game {

void BannerCall::OnEnable() {
    if (auto* ads = AdsController::Instance(engine())) ads->ShowAdMobBanner();
}

void BannerCall::OnDisable() {
    if (auto* ads = AdsController::Instance(engine())) ads->HideAdMobBanner();
}

}  // namespace game
