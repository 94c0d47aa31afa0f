#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/services/AdMob.h"
#include "platform/services/Orvane.h"

namespace game {

class Ad_Ids;

// The ad facade: the one long-lived component through which every advert of the game goes. It owns
// the three banners and the interstitial of the first network, refers to that network's shared
// rewarded video, and drives the second network's video placements. Its object survives scene
// loads; a second facade brought by a scene destroys its own object when it is created.
class AdsController : public eng::Component {
public:
    static inline eng::Ref<AdsController> _instance;

    static constexpr const char* kOrvaneRewardedPlacement = "rewardedVideo";
    static constexpr int kVideoReward = 50;

    std::shared_ptr<eng::BannerView> bannerView;
    std::shared_ptr<eng::BannerView> bannerViewSmart;
    std::shared_ptr<eng::BannerView> bannerViewLarge;
    std::shared_ptr<eng::InterstitialAd> interstitial;
    // The network's own object; only referred to.
    std::weak_ptr<eng::RewardBasedVideoAd> rewardBasedVideo;
    // The shared video that already has this facade's handlers.
    std::weak_ptr<eng::RewardBasedVideoAd> handlersOn_;

    // The facade, found among the loaded objects when none is known yet; nullptr when there is none.
    static AdsController* Instance(eng::Engine& engine);

    void Awake() override;
    void OnDestroy() override;

    void InitializeAdMob();
    void InitializeOrvaneAds();
    void RequestBanner();
    void RequestBannerLarge();
    void RequestBannerSmart();
    void ShowAdMobBanner();
    void HideAdMobBanner();
    void ShowAdMobBannerLarge();
    void HideAdMobBannerLarge();
    void ShowAdMobBannerSmart();
    void HideAdMobBannerSmart();
    void RequestInterstitial();
    void ShowAdmobInterstitial();
    void OrvaneVideo();
    void Interstitial_orvane();
    void Orvane_Interstitial();

    // Rewarded videos.
    void InitializeAdMobRewardedVideo();
    void RequestRewardBasedVideo();
    bool IsAdmobRewardedVideoReady();
    void ShowAdMobRewardedVideo();
    bool IsOrvaneRewardedVideoReady();
    void ShowOrvaneRewardedvideo();
    void Rewarded_Video();
    // The race's video offer: plays the rewarded video; one watched to the end writes "videoWatched"
    // = "True" (saved), which the race turns into a revive. False, and nothing plays, when no video
    // is ready: the race then tells the player.
    bool ShowReviveVideo();

    // Kept for the scenes' bindings; they do nothing.
    void StartAppInterstitial() {}
    void StartAppShowBanner() {}
    void HideStartAppBanner() {}
    void RequestBannerLeft() {}
    void Result() {}

    // Banner and interstitial events: each writes its log line.
    void HandleOnAdLoaded(const void* sender, const eng::AdEventArgs& args);
    void HandleOnAdFailedToLoad(const void* sender, const eng::AdFailedToLoadEventArgs& args);
    void HandleOnAdOpened(const void* sender, const eng::AdEventArgs& args);
    void HandleOnAdClosed(const void* sender, const eng::AdEventArgs& args);
    void HandleOnAdLeavingApplication(const void* sender, const eng::AdEventArgs& args);
    void HandleInterstitialLoaded(const void* sender, const eng::AdEventArgs& args);
    void HandleInterstitialFailedToLoad(const void* sender, const eng::AdFailedToLoadEventArgs& args);
    void HandleInterstitialOpened(const void* sender, const eng::AdEventArgs& args);
    void HandleInterstitialClosed(const void* sender, const eng::AdEventArgs& args);
    void HandleInterstitialLeftApplication(const void* sender, const eng::AdEventArgs& args);
    // Rewarded-video events: each writes its log line; the reward pays nothing.
    void HandleRewardBasedVideoLoaded(const void* sender, const eng::AdEventArgs& args);
    void HandleRewardBasedVideoFailedToLoad(const void* sender, const eng::AdFailedToLoadEventArgs& args);
    void HandleRewardBasedVideoOpened(const void* sender, const eng::AdEventArgs& args);
    void HandleRewardBasedVideoStarted(const void* sender, const eng::AdEventArgs& args);
    void HandleRewardBasedVideoRewarded(const void* sender, const eng::Reward& args);
    void HandleRewardBasedVideoClosed(const void* sender, const eng::AdEventArgs& args);
    void HandleRewardBasedVideoLeftApplication(const void* sender, const eng::AdEventArgs& args);

private:
    void HandleShowResults(eng::ShowResult result);
    void HandleReviveVideoResults(eng::ShowResult result);

    std::shared_ptr<Ad_Ids> config();
    void requestBanner(std::shared_ptr<eng::BannerView>& field, const std::string& unitId, eng::AdSize size,
                       eng::AdPosition position);
    static void show(const std::shared_ptr<eng::BannerView>& banner);
    static void hide(const std::shared_ptr<eng::BannerView>& banner);
    void log(const std::string& line);

    // A handler that does nothing once this facade is gone: the network may outlive it.
    template <class Args>
    std::function<void(const void*, const Args&)> handler(void (AdsController::*fn)(const void*, const Args&)) {
        eng::Ref<AdsController> self(this);
        return [self, fn](const void* sender, const Args& args) {
            if (AdsController* c = self.get()) (c->*fn)(sender, args);
        };
    }
    std::function<void(eng::ShowResult)> resultHandler(void (AdsController::*fn)(eng::ShowResult)) {
        eng::Ref<AdsController> self(this);
        return [self, fn](eng::ShowResult r) {
            if (AdsController* c = self.get()) (c->*fn)(r);
        };
    }
};

}  // namespace game
