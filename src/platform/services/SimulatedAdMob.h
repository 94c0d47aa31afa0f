#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/services/AdMob.h"
#include "platform/services/SimulatedAdNetwork.h"

namespace eng {

// The first ad network as the desktop plays it: banners, interstitials and the rewarded video load
// after a short delay (or fail, as set per kind), banners show at their place on the screen, and the
// full-screen adverts wait for the player's close or skip.
class SimulatedAdMob : public AdMobSdk, public SimulatedAdNetwork {
public:
    static constexpr const char* kNetwork = "admob";
    static constexpr const char* kBanner = "banner";
    static constexpr const char* kInterstitial = "interstitial";
    static constexpr const char* kRewarded = "rewarded";
    static constexpr double kRewardAmount = 10.0;
    static constexpr const char* kRewardType = "coins";

    explicit SimulatedAdMob(Log& log);
    ~SimulatedAdMob() override;

    void Initialize(const std::string& appId) override;
    std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                 AdPosition position) override;
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) override;
    std::shared_ptr<RewardBasedVideoAd> RewardBasedVideo() override;

    void endFrame(Engine& engine) override;

    bool initialized() const { return initialized_; }
    // Banners that are on the screen now.
    int visibleBanners() const;

    class Banner;
    class Interstitial;
    class Rewarded;

private:
    void addBannerOverlays(std::vector<AdOverlay>& out) const override;

    // Views made by this network may outlive it; they check this before they call back.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool initialized_ = false;
    std::vector<std::weak_ptr<Banner>> banners_;
    std::shared_ptr<Rewarded> rewarded_;
};

}  // namespace eng
