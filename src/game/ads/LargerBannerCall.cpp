/*
 * Hides the standard banner and asks for the large one while this component is enabled, and
 * reverses both when it is disabled.
 */
#include "game/ads/LargerBannerCall.h"

#include "game/ads/AdsController.h"

namespace game {

void LargerBannerCall::OnEnable() {
    if (auto* ads = AdsController::Instance(engine())) {
        ads->ShowAdMobBannerLarge();
        ads->HideAdMobBanner();
    }
}

void LargerBannerCall::OnDisable() {
    if (auto* ads = AdsController::Instance(engine())) {
        ads->HideAdMobBannerLarge();
        ads->ShowAdMobBanner();
    }
}

}  // namespace game
