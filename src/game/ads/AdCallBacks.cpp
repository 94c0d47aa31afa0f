/*
 * Forwards named entry points to the AdsController facade, which is looked up at the time of the
 * call and may be absent. Direct calls go to one facade operation, fallback calls first test which
 * network is ready, and a few entry points only write a debug line. The last two change the
 * preference store and touch no advert.
 */
#include "game/ads/AdCallBacks.h"

#include "game/ads/Ad_Ids.h"
#include "game/ads/AdsController.h"
#include "game/state/Prefs.h"
#include "platform/services/Orvane.h"

namespace game {

AdCallBacks* AdCallBacks::Instance(eng::Engine& engine) {
    // The search runs again whenever the reference is empty, so a component from a newly loaded
    // scene can take the place of one that is gone.
    if (!GlobalRefrence) GlobalRefrence.reset(engine.FindObjectOfType<AdCallBacks>());
    return GlobalRefrence.get();
}

void AdCallBacks::debug(const char* entryPoint) {
    if (adDebugs(engine())) engine().log().debug(std::string("<color=green>Calling :- ") + entryPoint + " </color>");
}

void AdCallBacks::ShowAdMobBanners() {
    // The debug line follows even without a facade: it shows that the entry point was called, not
    // that a banner appeared.
    if (auto* ads = AdsController::Instance(engine())) ads->ShowAdMobBanner();
    debug("ShowAdMobBanners");
}

void AdCallBacks::HideAdMobBanners() {
    if (auto* ads = AdsController::Instance(engine())) ads->HideAdMobBanner();
    debug("HideAdMobBanners");
}

void AdCallBacks::ShowAdMobInterstial() {
    if (auto* ads = AdsController::Instance(engine())) ads->ShowAdmobInterstitial();
    debug("ShowAdMobInterstial");
}

void AdCallBacks::ShowAdMobRewarded() {
    if (auto* ads = AdsController::Instance(engine())) ads->ShowAdMobRewardedVideo();
    debug("ShowAdMobRewarded");
}

void AdCallBacks::OrvaneVideo() {
    if (auto* ads = AdsController::Instance(engine())) ads->OrvaneVideo();
    debug("OrvaneVideo");
}

void AdCallBacks::OrvaneRewardedVideo() {
    if (auto* ads = AdsController::Instance(engine())) ads->ShowOrvaneRewardedvideo();
    debug("OrvaneRewardedVideo");
}

void AdCallBacks::HeyZapInterstial() { debug("HeyZapInterstial"); }
void AdCallBacks::HeyZapVideo() { debug("HeyZapVideo"); }
void AdCallBacks::HeyZapRewardedVideo() { debug("HeyZapRewardedVideo"); }

void AdCallBacks::AdMob_StartApp_Interstitial() {
    AdsController* ads = AdsController::Instance(engine());
    if (!ads) return;
    // Readiness is tested here because ShowAdmobInterstitial returns silently when nothing is
    // loaded, with no result to fall back on.
    if (ads->interstitial && ads->interstitial->IsLoaded()) ads->ShowAdmobInterstitial();
    else ads->StartAppInterstitial();
}

void AdCallBacks::fallbackB() {
    AdsController* ads = AdsController::Instance(engine());
    if (!ads) return;
    eng::OrvaneSdk* orvane = eng::orvane(engine());
    if (ads->interstitial && ads->interstitial->IsLoaded()) ads->ShowAdmobInterstitial();
    else if (orvane && orvane->IsReady()) OrvaneVideo();
    else ads->StartAppInterstitial();
}

void AdCallBacks::StartApp_AdMob_Interstitial() { fallbackB(); }
void AdCallBacks::Orvane_AdMob_StartApp_Interstitial() { fallbackB(); }

void AdCallBacks::ResetStatus() { prefs(*this).DeleteAll(); }

void AdCallBacks::LoadLevel() {
    eng::PrefsStore& store = prefs(*this);
    store.SetInt("Level", store.GetInt("Level", 0) + 1);
    // The counter is read back after the increment: a stored 3 becomes 4 and "Level5" is set to
    // "0"; with nothing stored, "Level" becomes 1 and "Level2" is set.
    const int next = store.GetInt("Level", 0) + 1;
    store.SetString("Level" + std::to_string(next), "0");
}

}  // namespace game
