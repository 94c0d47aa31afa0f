/*
 * Plays banners, interstitials and one rewarded video without a real ad service. A load starts a
 * timer on the network's clock; when it runs out, the outcome set for that kind decides between
 * loaded and failed, and the matching event is posted to the queue. That clock moves only in
 * endFrame, so nothing loads or counts down unless frames run. Banners and interstitials belong to
 * the caller: their callbacks hold weak pointers and do nothing once the object is gone or
 * destroyed. The rewarded video is made once and kept by the network.
 */
#include "platform/services/SimulatedAdMob.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace eng {

namespace {

// Reference-screen pixels of each banner size as the desktop shows it.
void bannerBox(AdSize size, float& w, float& h) {
    switch (size) {
        case AdSize::Banner: w = 480.0f; h = 75.0f; return;
        case AdSize::MediumRectangle: w = 300.0f; h = 250.0f; return;
        case AdSize::SmartBanner: w = 1280.0f; h = 90.0f; return;
    }
    // Reached only by a value that none of the cases handles; the outputs still get the plain
    // banner's size.
    w = 480.0f;
    h = 75.0f;
}

}  // namespace

class SimulatedAdMob::Banner : public BannerView, public std::enable_shared_from_this<Banner> {
public:
    Banner(SimulatedAdMob& net, std::weak_ptr<bool> alive, AdSize size, AdPosition position)
        : size(size), position(position), id(net.nextId()), net_(&net), alive_(std::move(alive)) {}

    void LoadAd(const AdRequest&) override {
        SimulatedAdMob* net = network();
        if (!net || destroyed) return;
        // A reload takes the banner off the screen until the new load succeeds, since visible()
        // needs this flag.
        loaded = false;
        ++generation_;
        std::weak_ptr<Banner> self = shared_from_this();
        // Copied into the timer to be compared later. Two loads in a row take generations 1 and 2;
        // the first timer finds 2 instead of 1 and stops, so only the second load answers.
        const int generation = generation_;
        net->after(net->loadSeconds(), [self, generation] {
            auto b = self.lock();
            if (!b || b->destroyed || b->generation_ != generation) return;
            SimulatedAdMob* n = b->network();
            if (!n) return;
            // Asked when the delay is over, not when the load began, so a setting changed during
            // the wait still counts.
            const SimAdOutcome o = n->outcome(kBanner);
            if (o.loads) {
                b->loaded = true;
                // The handler runs later, from the queue, and an event delivered before it may
                // have destroyed the banner; hence the second check.
                n->post([self] {
                    if (auto v = self.lock(); v && !v->destroyed) v->OnAdLoaded.raise(v.get());
                });
            } else {
                n->post([self, message = o.message] {
                    if (auto v = self.lock(); v && !v->destroyed) v->OnAdFailedToLoad.raise(v.get(), {message});
                });
            }
        });
    }
    void Show() override {
        if (hidden) note("shown");
        hidden = false;
    }
    void Hide() override {
        if (!hidden) note("hidden");
        hidden = true;
    }
    // Final: later loads return at once, and a load still on its way ends without an event.
    void Destroy() override {
        destroyed = true;
        loaded = false;
    }

    // A banner starts out not hidden, so it appears as soon as it has loaded, without a call to
    // Show.
    bool visible() const { return loaded && !hidden && !destroyed; }

    const AdSize size;
    const AdPosition position;
    const int id;
    bool loaded = false;
    bool hidden = false;
    bool destroyed = false;

private:
    // The raw pointer may be used only while the network's token lives; callers must handle null,
    // as the caller may keep a view longer than the network.
    SimulatedAdMob* network() const { return alive_.expired() ? nullptr : net_; }
    void note(const char* what) const {
        if (SimulatedAdMob* n = network()) n->log().debug(std::string("admob (simulated): banner ") + what);
    }
    SimulatedAdMob* net_;
    std::weak_ptr<bool> alive_;
    int generation_ = 0;  // a new load makes the answer of an earlier one void
};

class SimulatedAdMob::Interstitial : public InterstitialAd, public std::enable_shared_from_this<Interstitial> {
public:
    Interstitial(SimulatedAdMob& net, std::weak_ptr<bool> alive) : net_(&net), alive_(std::move(alive)) {}

    void LoadAd(const AdRequest&) override {
        SimulatedAdMob* net = network();
        if (!net || destroyed) return;
        loaded_ = false;
        std::weak_ptr<Interstitial> self = shared_from_this();
        net->after(net->loadSeconds(), [self] {
            auto i = self.lock();
            if (!i || i->destroyed) return;
            SimulatedAdMob* n = i->network();
            if (!n) return;
            const SimAdOutcome o = n->outcome(kInterstitial);
            if (o.loads) {
                i->loaded_ = true;
                n->post([self] { i_raise(self, [](Interstitial& v) { v.OnAdLoaded.raise(&v); }); });
            } else {
                n->post([self, m = o.message] {
                    i_raise(self, [&m](Interstitial& v) { v.OnAdFailedToLoad.raise(&v, {m}); });
                });
            }
        });
    }
    bool IsLoaded() const override { return loaded_ && !destroyed; }
    void Show() override {
        SimulatedAdMob* net = network();
        if (!net || !IsLoaded()) return;
        // One load pays for one show: a second Show does nothing until another LoadAd has
        // succeeded.
        loaded_ = false;
        std::weak_ptr<Interstitial> self = shared_from_this();
        net->post([self] { i_raise(self, [](Interstitial& v) { v.OnAdOpening.raise(&v); }); });
        // The advert stays on the screen when its object is destroyed right after the show.
        net->showFullScreen(kInterstitial, "Test interstitial", false, {}, [self](ShowResult) {
            i_raise(self, [](Interstitial& v) { v.OnAdClosed.raise(&v); });
        });
    }
    void Destroy() override {
        destroyed = true;
        loaded_ = false;
    }

    bool destroyed = false;

private:
    // Holds a strong reference while the handler runs, so a handler that lets go of the last
    // outside pointer does not delete the object under itself. After Destroy no event is raised,
    // not even OnAdClosed for an advert still on the screen.
    template <class Fn>
    static void i_raise(const std::weak_ptr<Interstitial>& self, Fn fn) {
        if (auto v = self.lock(); v && !v->destroyed) fn(*v);
    }
    SimulatedAdMob* network() const { return alive_.expired() ? nullptr : net_; }
    SimulatedAdMob* net_;
    std::weak_ptr<bool> alive_;
    bool loaded_ = false;
};

class SimulatedAdMob::Rewarded : public RewardBasedVideoAd {
public:
    explicit Rewarded(SimulatedAdMob& net) : net_(net) {}

    void LoadAd(const AdRequest&, const std::string&) override {
        // A call while a load, a ready video or a show is in progress is ignored and raises no
        // event of its own.
        if (loading_ || loaded_ || showing_) return;
        loading_ = true;
        net_.after(net_.loadSeconds(), [this] {
            loading_ = false;
            const SimAdOutcome o = net_.outcome(kRewarded);
            if (o.loads) {
                loaded_ = true;
                net_.post([this] { OnAdLoaded.raise(this); });
            } else {
                net_.post([this, m = o.message] { OnAdFailedToLoad.raise(this, {m}); });
            }
        });
    }
    bool IsLoaded() const override { return loaded_; }
    void Show() override {
        if (!loaded_) return;
        loaded_ = false;
        showing_ = true;
        // Both go in one queued call, so handlers always see the opening before the start.
        net_.post([this] {
            OnAdOpening.raise(this);
            OnAdStarted.raise(this);
        });
        // The reward hangs on the video reaching its end. The result is ignored, so a skipped or
        // failed video also ends in OnAdClosed, but without a reward from here.
        net_.showFullScreen(
            kRewarded, "Test rewarded video", true,
            [this] { OnAdRewarded.raise(this, {kRewardType, kRewardAmount}); },
            [this](ShowResult) {
                // Cleared before the event so that a handler of OnAdClosed can call LoadAd right
                // away; otherwise that load would be ignored.
                showing_ = false;
                OnAdClosed.raise(this);
            });
    }

private:
    // The network owns this object: its timers and events die with it.
    SimulatedAdMob& net_;
    bool loading_ = false;
    bool loaded_ = false;
    bool showing_ = false;
};

SimulatedAdMob::SimulatedAdMob(Log& log)
    : SimulatedAdNetwork(kNetwork, {kBanner, kInterstitial, kRewarded}, log), rewarded_(std::make_shared<Rewarded>(*this)) {}

SimulatedAdMob::~SimulatedAdMob() = default;

void SimulatedAdMob::Initialize(const std::string&) {
    if (!initialized_) log().debug("admob (simulated): initialised");
    initialized_ = true;
}

std::shared_ptr<BannerView> SimulatedAdMob::CreateBannerView(const std::string&, AdSize size, AdPosition position) {
    auto banner = std::make_shared<Banner>(*this, alive_, size, position);
    // The list holds weak pointers and does not keep banners alive; entries of released ones are
    // swept out here so that it does not grow with every banner made.
    std::erase_if(banners_, [](const std::weak_ptr<Banner>& b) { return b.expired(); });
    banners_.push_back(banner);
    return banner;
}

std::shared_ptr<InterstitialAd> SimulatedAdMob::CreateInterstitial(const std::string&) {
    return std::make_shared<Interstitial>(*this, alive_);
}

std::shared_ptr<RewardBasedVideoAd> SimulatedAdMob::RewardBasedVideo() { return rewarded_; }

// Unscaled time keeps loads and countdowns running while the game is slowed or paused.
void SimulatedAdMob::endFrame(Engine& engine) { advance(engine.time().unscaledDeltaTime()); }

int SimulatedAdMob::visibleBanners() const {
    int n = 0;
    for (const auto& w : banners_)
        if (auto b = w.lock(); b && b->visible()) ++n;
    return n;
}

void SimulatedAdMob::addBannerOverlays(std::vector<AdOverlay>& out) const {
    for (const auto& w : banners_) {
        auto b = w.lock();
        if (!b || !b->visible()) continue;
        AdOverlay o;
        o.id = b->id;
        // Both bottom positions share the lower right corner; every other position is drawn at the
        // top.
        const bool bottomRight = b->position == AdPosition::BottomRight || b->position == AdPosition::Bottom;
        o.place = bottomRight ? AdOverlay::Place::BottomRight : AdOverlay::Place::Top;
        bannerBox(b->size, o.width, o.height);
        o.title = std::string("Test ") + adSizeName(b->size);
        out.push_back(std::move(o));
    }
}

}  // namespace eng
