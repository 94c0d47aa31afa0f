/*
 * Gives tests an ad network whose loads end only on demand. The network creates the ads, keeps
 * shared ownership of them in public lists, and hands the same call log to each, so the log shows
 * the order of calls across all of them. The game side calls LoadAd(), Show(), Hide() and
 * Destroy(), which write to the log and change flags; the test side then calls finishLoad() or
 * failLoad(), which raise the event before they return. Flags and counters are public so that a
 * test can read them directly.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/services/AdMob.h"

namespace eng {

// A stand-in for the first ad network that loads nothing by itself: it writes every call into one
// shared list, in order, and lets a test decide when a load ends and how. Events are raised at once.
class RecordingAdMob : public AdMobSdk {
public:
    using Calls = std::vector<std::string>;

    class Banner : public BannerView {
    public:
        // The parameters share their names with the members: inside the parentheses the parameter
        // is meant, so each member is set from its argument.
        Banner(std::shared_ptr<Calls> calls, std::string name, std::string unit, AdSize size, AdPosition position)
            : unit(std::move(unit)), size(size), position(position), calls_(std::move(calls)), name_(std::move(name)) {}

        void LoadAd(const AdRequest&) override {
            // The handler count is taken at the moment of the load, so a line such as "banner#1
            // LoadAd (handlers 2)" shows whether the game subscribed before it asked.
            record("LoadAd (handlers " + std::to_string(handlers()) + ")");
            ++loads;
        }
        void Show() override {
            record("Show");
            hidden = false;
        }
        void Hide() override {
            record("Hide");
            hidden = true;
        }
        void Destroy() override {
            record("Destroy");
            destroyed = true;
        }

        // Test side: the load ends.
        void finishLoad() {
            // An answer that comes after Destroy() is dropped: no flag changes and no event is
            // raised.
            if (destroyed) return;
            // Set before the event, so a handler that asks visible() already sees the loaded
            // banner.
            loaded = true;
            OnAdLoaded.raise(this);
        }
        // Leaves `loaded` alone, so a banner that had loaded earlier stays visible after a failed
        // reload.
        void failLoad(const std::string& message) {
            if (!destroyed) OnAdFailedToLoad.raise(this, {message});
        }
        // Hide() before the load ends is remembered: the banner then loads but stays out of sight
        // until Show().
        bool visible() const { return loaded && !hidden && !destroyed; }
        int handlers() const {
            return OnAdLoaded.handlerCount() + OnAdFailedToLoad.handlerCount() + OnAdOpening.handlerCount() +
                   OnAdClosed.handlerCount() + OnAdLeavingApplication.handlerCount();
        }

        const std::string unit;
        const AdSize size;
        const AdPosition position;
        int loads = 0;
        bool loaded = false;
        bool hidden = false;
        bool destroyed = false;

    private:
        void record(const std::string& what) { calls_->push_back(name_ + " " + what); }
        std::shared_ptr<Calls> calls_;
        std::string name_;
    };

    class Interstitial : public InterstitialAd {
    public:
        Interstitial(std::shared_ptr<Calls> calls, std::string name, std::string unit)
            : unit(std::move(unit)), calls_(std::move(calls)), name_(std::move(name)) {}

        void LoadAd(const AdRequest&) override {
            record("LoadAd (handlers " + std::to_string(handlers()) + ")");
            ++loads;
        }
        bool IsLoaded() const override { return loaded && !destroyed; }
        void Show() override {
            record("Show");
            // The call is in the log even when nothing is loaded, but only a loaded advert counts
            // in `shows`. Showing uses up the load, so a second Show() needs another finishLoad().
            // No opening or closing event is raised here; a test raises those itself.
            if (!IsLoaded()) return;
            loaded = false;
            ++shows;
        }
        void Destroy() override {
            record("Destroy");
            destroyed = true;
        }

        void finishLoad() {
            // As with the banner, a destroyed advert ignores a late answer.
            if (destroyed) return;
            loaded = true;
            OnAdLoaded.raise(this);
        }
        void failLoad(const std::string& message) {
            if (!destroyed) OnAdFailedToLoad.raise(this, {message});
        }
        int handlers() const {
            return OnAdLoaded.handlerCount() + OnAdFailedToLoad.handlerCount() + OnAdOpening.handlerCount() +
                   OnAdClosed.handlerCount() + OnAdLeavingApplication.handlerCount();
        }

        const std::string unit;
        int loads = 0;
        int shows = 0;
        bool loaded = false;
        bool destroyed = false;

    private:
        void record(const std::string& what) { calls_->push_back(name_ + " " + what); }
        std::shared_ptr<Calls> calls_;
        std::string name_;
    };

    // There is one such object for the whole network, so its log lines carry a fixed word instead
    // of a numbered name, and it has no destroyed state.
    class Rewarded : public RewardBasedVideoAd {
    public:
        explicit Rewarded(std::shared_ptr<Calls> calls) : calls_(std::move(calls)) {}

        void LoadAd(const AdRequest&, const std::string& adUnitId) override {
            // The unit id is logged here because it arrives with each load, not at creation.
            calls_->push_back("rewarded LoadAd " + adUnitId);
            ++loads;
        }
        bool IsLoaded() const override { return loaded; }
        void Show() override {
            calls_->push_back("rewarded Show");
            // Same rule as the interstitial: the attempt is logged, but only a loaded video is
            // counted and used up.
            if (!loaded) return;
            loaded = false;
            ++shows;
        }

        void finishLoad() {
            loaded = true;
            OnAdLoaded.raise(this);
        }

        int loads = 0;
        int shows = 0;
        bool loaded = false;

    private:
        std::shared_ptr<Calls> calls_;
    };


    void Initialize(const std::string& appId) override { log_->push_back("Initialize " + appId); }

    std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                 AdPosition position) override {
        // Numbers start at 1 and follow the list's length. Destroyed banners stay in the list, so
        // the second one created is banner#2 even if the first is gone.
        const std::string name = "banner#" + std::to_string(banners.size() + 1);
        log_->push_back("Create " + name + " " + adUnitId + " " + adSizeName(size) + " " + adPositionName(position));
        banners.push_back(std::make_shared<Banner>(log_, name, adUnitId, size, position));
        return banners.back();
    }
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) override {
        const std::string name = "interstitial#" + std::to_string(interstitials.size() + 1);
        log_->push_back("Create " + name + " " + adUnitId);
        interstitials.push_back(std::make_shared<Interstitial>(log_, name, adUnitId));
        return interstitials.back();
    }
    std::shared_ptr<RewardBasedVideoAd> RewardBasedVideo() override { return rewarded; }

    const Calls& calls() const { return *log_; }
    // Empties the list in place. Ads already handed out share it and go on writing to the same
    // log.
    void clearCalls() { log_->clear(); }
    // The banner of that size created last, or nullptr.
    Banner* latest(AdSize size) const {
        // Searches from the newest back and does not skip destroyed banners, so the result may be
        // one the game has already let go.
        for (auto it = banners.rbegin(); it != banners.rend(); ++it)
            if ((*it)->size == size) return it->get();
        return nullptr;
    }
    Interstitial* latestInterstitial() const { return interstitials.empty() ? nullptr : interstitials.back().get(); }

private:
    // Must stay declared before `rewarded`: members are initialised in order of declaration, and
    // `rewarded` copies this pointer when it is built.
    std::shared_ptr<Calls> log_ = std::make_shared<Calls>();

public:
    // Shared ownership keeps an advert alive for the test after the game drops its own pointer.
    std::vector<std::shared_ptr<Banner>> banners;
    std::vector<std::shared_ptr<Interstitial>> interstitials;
    std::shared_ptr<Rewarded> rewarded = std::make_shared<Rewarded>(log_);
};

}  // namespace eng
