#pragma once
#include <memory>
#include <string>

#include "platform/engine/EngineSystem.h"
#include "platform/services/AdEvent.h"

namespace eng {

class Engine;

// What the game needs of the first ad network: banners, interstitials and its one shared rewarded
// video. Events reach the game on the main thread, during a frame.

enum class AdSize { Banner, MediumRectangle, SmartBanner };
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

const char* adSizeName(AdSize size);
const char* adPositionName(AdPosition position);

// What to ask the network for. The game asks for the default: no targeting, no extras.
struct AdRequest {
    class Builder {
    public:
        AdRequest Build() const { return AdRequest{}; }
    };
};

// A banner: appears by itself once its ad has loaded, unless it has been hidden; Show and Hide only
// change whether it is visible. After Destroy it does nothing and raises nothing.
class BannerView {
public:
    virtual ~BannerView() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;

    AdEvent<> OnAdLoaded;
    AdEvent<AdFailedToLoadEventArgs> OnAdFailedToLoad;
    AdEvent<> OnAdOpening;
    AdEvent<> OnAdClosed;
    AdEvent<> OnAdLeavingApplication;
};

// A full-screen advert shown between screens; it can be shown once per load.
class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;

    AdEvent<> OnAdLoaded;
    AdEvent<AdFailedToLoadEventArgs> OnAdFailedToLoad;
    AdEvent<> OnAdOpening;
    AdEvent<> OnAdClosed;
    AdEvent<> OnAdLeavingApplication;
};

// The network's single rewarded video. A shown video leaves it empty until the next load.
class RewardBasedVideoAd {
public:
    virtual ~RewardBasedVideoAd() = default;
    virtual void LoadAd(const AdRequest& request, const std::string& adUnitId) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;

    AdEvent<> OnAdLoaded;
    AdEvent<AdFailedToLoadEventArgs> OnAdFailedToLoad;
    AdEvent<> OnAdOpening;
    AdEvent<> OnAdStarted;
    AdEvent<Reward> OnAdRewarded;
    AdEvent<> OnAdClosed;
    AdEvent<> OnAdLeavingApplication;
};

// The network itself. Banners and interstitials belong to whoever created them; the rewarded video
// belongs to the network and lives as long as it: keep it as a weak reference.
class AdMobSdk : public EngineSystem {
public:
    virtual void Initialize(const std::string& appId) = 0;
    virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                         AdPosition position) = 0;
    virtual std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) = 0;
    virtual std::shared_ptr<RewardBasedVideoAd> RewardBasedVideo() = 0;
};

// The network of this run, or nullptr when the run has none (no adverts).
AdMobSdk* adMob(Engine& engine);

}  // namespace eng
