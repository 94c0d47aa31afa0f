/*
 * Enabling shows the large banner before hiding the standard one, and disabling reverses both
 * steps; without an AdsController neither does anything.
 */
#include "game/ads/LevelFailAd.h"

#include "game/ads/AdsController.h"

namespace game {

void LevelFailAd::OnEnable() {
    if (auto* ads = AdsController::Instance(engine())) {
        ads->ShowAdMobBannerLarge();
        if (destroybanner) ads->HideAdMobBanner();
    }
}

void LevelFailAd::OnDisable() {
    if (auto* ads = AdsController::Instance(engine())) {
        ads->HideAdMobBannerLarge();
        if (destroybanner) ads->ShowAdMobBanner();
    }
}

}  // namespace game
