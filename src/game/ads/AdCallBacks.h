#pragma once
#include "platform/engine/Engine.h"

namespace game {

// The ad entry points that the scenes' buttons and animation events call by name: each calls one
// operation of the ad facade, or tries the networks in a fixed fallback order, and says so in the
// log when the configuration asks for debug lines. Not kept across scene loads.
class AdCallBacks : public eng::Component {
public:
    static inline eng::Ref<AdCallBacks> GlobalRefrence;

    // The first entry-point component among the loaded objects, or nullptr.
    static AdCallBacks* Instance(eng::Engine& engine);

    void ShowAdMobBanners();
    void HideAdMobBanners();
    void ShowAdMobInterstial();
    void ShowAdMobRewarded();
    void OrvaneVideo();
    void OrvaneRewardedVideo();
    void HeyZapInterstial();
    void HeyZapVideo();
    void HeyZapRewardedVideo();
    // Fallback order A: the AdMob interstitial, else the (empty) StartApp step.
    void AdMob_StartApp_Interstitial();
    // Fallback order B: the AdMob interstitial, else the Orvane default video, else StartApp.
    void StartApp_AdMob_Interstitial();
    void Orvane_AdMob_StartApp_Interstitial();
    // Deletes every saved preference.
    void ResetStatus();
    // Advances the "Level" counter.
    void LoadLevel();

private:
    void debug(const char* entryPoint);
    void fallbackB();
};

}  // namespace game
