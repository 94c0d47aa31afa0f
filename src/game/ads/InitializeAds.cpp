#include "game/ads/InitializeAds.h"

#include "game/ads/Ad_Ids.h"
#include "game/ads/AdsController.h"

namespace game {

void InitializeAds::Awake() { engine().time().setTimeScale(1.0f); }

// Both networks start through the ad facade, then the standard banner is asked for. The facade
// kept from an earlier visit of this scene is the one that starts again.
void InitializeAds::Start() {
    if (AdsController* ads = AdsController::Instance(engine())) ads->InitializeAdMob();
    if (AdsController* ads = AdsController::Instance(engine())) ads->InitializeOrvaneAds();
    if (adDebugs(engine())) engine().log().debug("<color=green> Ads Initialized </color>");
    if (AdsController* ads = AdsController::Instance(engine())) ads->ShowAdMobBanner();
}

void InitializeAds::LoadMainMenu() { engine().scenes().LoadScene(kMainMenuScene); }

}  // namespace game
