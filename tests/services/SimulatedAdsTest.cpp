/*
 * Runs the two simulated advert networks on a clock that the tests move by hand. Loading,
 * countdowns and playback progress only through advance(), and events and show results are queued
 * until the next advance() delivers them. That is why a test acts, advances, and only then looks
 * at the recorded events. A step of 0.0 delivers what is waiting without letting time pass.
 * Adverts on screen are seen as overlays, and they are closed or skipped by id as a player would
 * do it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/services/SimulatedAdMob.h"
#include "platform/services/SimulatedOrvane.h"

namespace {

using eng::AdOverlay;
using eng::ShowResult;
using eng::SimulatedAdMob;
using eng::SimulatedAdNetwork;
using eng::SimulatedOrvane;

// Tests advance by 1.1 of this to get safely past a load, and by a part of it to look while the
// load is still pending.
constexpr float kLoad = SimulatedAdNetwork::kLoadSeconds;

struct SimAds : ::testing::Test {
    SimAds() { log.setEcho(false); }

    // Counts every event of an object under a short name.
    template <class Ad>
    void watch(Ad& ad, const std::string& name) {
        // The name is captured by value because the handlers outlive this call; the events land in
        // the fixture's shared list in the order they are delivered.
        ad.OnAdLoaded += [this, name](const void*, const eng::AdEventArgs&) { events.push_back(name + " loaded"); };
        ad.OnAdFailedToLoad += [this, name](const void*, const eng::AdFailedToLoadEventArgs& a) {
            events.push_back(name + " failed: " + a.Message);
        };
        ad.OnAdOpening += [this, name](const void*, const eng::AdEventArgs&) { events.push_back(name + " opening"); };
        ad.OnAdClosed += [this, name](const void*, const eng::AdEventArgs&) { events.push_back(name + " closed"); };
    }
    const AdOverlay* fullScreen(const SimulatedAdNetwork& net) {
        // The returned pointer points into this copy and is good until the next call replaces it.
        // It shows the state at the time of the call, so tests ask again after advancing.
        shown = net.overlays();
        for (const AdOverlay& o : shown)
            if (o.place == AdOverlay::Place::FullScreen) return &o;
        return nullptr;
    }

    // Declared before both networks because they are built with a reference to it; members are
    // destroyed in reverse order, so the log also outlives them.
    eng::Log log;
    SimulatedAdMob admob{log};
    SimulatedOrvane orvane{log};
    std::vector<std::string> events;
    std::vector<AdOverlay> shown;
};

TEST_F(SimAds, BannerAppearsAfterItsLoadUnlessHiddenAndEventsWaitForTheFrame) {
    auto banner = admob.CreateBannerView("unit", eng::AdSize::Banner, eng::AdPosition::Top);
    watch(*banner, "banner");
    banner->LoadAd(eng::AdRequest::Builder().Build());
    // Half a load time: nothing has arrived. The next 0.6 brings the total to 1.1 and completes
    // the load.
    admob.advance(kLoad * 0.5f);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(admob.visibleBanners(), 0);
    admob.advance(kLoad * 0.6f);
    EXPECT_EQ(events, std::vector<std::string>{"banner loaded"});
    ASSERT_EQ(admob.overlays().size(), 1u);
    EXPECT_EQ(admob.overlays()[0].place, AdOverlay::Place::Top);

    banner->Hide();
    EXPECT_EQ(admob.visibleBanners(), 0);
    banner->Show();
    EXPECT_EQ(admob.visibleBanners(), 1);

    auto large = admob.CreateBannerView("unit", eng::AdSize::MediumRectangle, eng::AdPosition::BottomRight);
    large->Hide();  // hidden before its ad arrives: it stays hidden
    large->LoadAd({});
    admob.advance(kLoad * 1.1f);
    // Still one: the top banner. The load of the large one finished but did not undo its Hide().
    EXPECT_EQ(admob.visibleBanners(), 1);
}

TEST_F(SimAds, ADestroyedBannerRaisesNothingAndAFailedKindReportsItsMessage) {
    // The outcome is set for the kind, not for one object, so both banners below are due to fail;
    // only the one that still exists reports it.
    admob.setOutcome(SimulatedAdMob::kBanner, {false, "No fill"});
    auto gone = admob.CreateBannerView("unit", eng::AdSize::Banner, eng::AdPosition::Top);
    auto failing = admob.CreateBannerView("unit", eng::AdSize::Banner, eng::AdPosition::Top);
    watch(*gone, "gone");
    watch(*failing, "failing");
    gone->LoadAd({});
    failing->LoadAd({});
    gone->Destroy();
    admob.advance(kLoad * 1.1f);
    EXPECT_EQ(events, std::vector<std::string>{"failing failed: No fill"});
    EXPECT_EQ(admob.visibleBanners(), 0);
}

TEST_F(SimAds, InterstitialStaysOnScreenAfterItsObjectIsDestroyedAndClosesOnlyAfterItsCountdown) {
    auto ad = admob.CreateInterstitial("unit");
    watch(*ad, "inter");
    ad->LoadAd({});
    admob.advance(kLoad * 1.1f);
    ASSERT_TRUE(ad->IsLoaded());
    ad->Show();
    ad->Destroy();  // what the facade does at once when it asks for the next one
    EXPECT_FALSE(ad->IsLoaded());
    admob.advance(0.1f);
    const AdOverlay* o = fullScreen(admob);
    ASSERT_NE(o, nullptr);
    EXPECT_FALSE(o->canClose);
    EXPECT_EQ(o->status, "Close in 2");
    // An early close is refused and leaves the advert where it is.
    EXPECT_FALSE(admob.closeOverlay(o->id));
    admob.advance(SimulatedAdNetwork::kInterstitialCloseAfter);
    // Fetched again because the earlier pointer shows the overlay as it was before the countdown
    // ended.
    o = fullScreen(admob);
    ASSERT_TRUE(o && o->canClose);
    EXPECT_TRUE(admob.closeOverlay(o->id));
    // The close takes effect for the events in the next frame, so an empty step is run before
    // looking at them.
    admob.advance(0.0f);
    EXPECT_EQ(fullScreen(admob), nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"inter loaded"}))
        << "the destroyed object raises neither its opening (queued) nor its closing";
}

TEST_F(SimAds, RewardedVideoPaysOnlyWhenWatchedToTheEnd) {
    auto video = admob.RewardBasedVideo();
    std::vector<std::string> rewards;
    video->OnAdRewarded += [&](const void*, const eng::Reward& r) { rewards.push_back(r.Type); };
    watch(*video, "video");
    // Skipping comes first and watching second, on the same video object. Both rounds end in a
    // closed event, but only the second adds a reward, so the list holds exactly one.
    for (bool skip : {true, false}) {
        video->LoadAd({}, "unit");
        admob.advance(kLoad * 1.1f);
        ASSERT_TRUE(video->IsLoaded());
        video->Show();
        EXPECT_FALSE(video->IsLoaded()) << "a shown video leaves the object empty";
        admob.advance(0.1f);
        // The id is kept instead of the pointer, as it stays usable while the network advances.
        const int id = fullScreen(admob)->id;
        if (skip) {
            EXPECT_TRUE(admob.skipOverlay(id));
        } else {
            EXPECT_FALSE(admob.closeOverlay(id)) << "no close while it plays";
            // Together with the 0.1 before, this passes the end of the video: from then on
            // skipping is refused and closing is accepted.
            admob.advance(SimulatedAdNetwork::kVideoSeconds);
            EXPECT_FALSE(admob.skipOverlay(id));
            EXPECT_TRUE(admob.closeOverlay(id));
        }
        admob.advance(0.0f);
    }
    EXPECT_EQ(rewards, std::vector<std::string>{SimulatedAdMob::kRewardType});
    EXPECT_EQ(std::count(events.begin(), events.end(), "video closed"), 2);
}

TEST_F(SimAds, OrvaneVideoEndsWithTheResultOfWhatThePlayerDidAndLoadsAgain) {
    struct Case {
        const char* setting;
        bool skip;
        ShowResult result;
    };
    // In the playfail case the video still loads and reports ready, and the failure comes only
    // with the show. Loading and playing can therefore fail independently.
    for (const Case& c : {Case{"orvane.rewardedVideo=ok", false, ShowResult::Finished},
                          Case{"orvane.rewardedVideo=ok", true, ShowResult::Skipped},
                          Case{"orvane.rewardedVideo=playfail", false, ShowResult::Failed}}) {
        SCOPED_TRACE(c.setting + std::string(c.skip ? " skip" : ""));
        // A new network for each case, so settings and loaded placements do not carry over from
        // the one before.
        SimulatedOrvane net(log);
        EXPECT_TRUE(net.applySettings(c.setting));
        EXPECT_FALSE(net.IsReady(SimulatedOrvane::kRewardedPlacement)) << "nothing before initialisation";
        net.Initialize("game", false);
        net.advance(kLoad * 1.1f);
        ASSERT_TRUE(net.IsReady(SimulatedOrvane::kRewardedPlacement));
        std::vector<ShowResult> results;
        net.Show(SimulatedOrvane::kRewardedPlacement, {[&](ShowResult r) { results.push_back(r); }});
        EXPECT_FALSE(net.IsReady(SimulatedOrvane::kRewardedPlacement));
        // A show that puts nothing on screen skips this block, and its result is still expected
        // below.
        if (const AdOverlay* o = fullScreen(net)) {
            const int id = o->id;
            if (c.skip) net.skipOverlay(id);
            else {
                net.advance(SimulatedAdNetwork::kVideoSeconds + 0.1f);
                net.closeOverlay(id);
            }
        }
        EXPECT_TRUE(results.empty()) << "results wait for the frame";
        // The callback runs inside this step, not inside Show(), skipOverlay() or closeOverlay().
        net.advance(0.0f);
        EXPECT_EQ(results, std::vector<ShowResult>{c.result});
        net.advance(kLoad * 1.1f);
        EXPECT_TRUE(net.IsReady(SimulatedOrvane::kRewardedPlacement)) << "loads again after a show";
    }
}

TEST_F(SimAds, NotReadyShowFailsAndAFailingPlacementLoadsOnceAllowed) {
    orvane.setOutcome(SimulatedOrvane::kRewardedPlacement, {false, "offline"});
    orvane.Initialize("game", false);
    orvane.advance(kLoad * 1.1f);
    // Without an argument another placement is asked about, which loaded normally; the failure is
    // confined to the rewarded one, and an unknown name is simply not ready.
    EXPECT_TRUE(orvane.IsReady());
    EXPECT_FALSE(orvane.IsReady(SimulatedOrvane::kRewardedPlacement));
    EXPECT_FALSE(orvane.IsReady("nosuch"));
    std::vector<ShowResult> results;
    orvane.Show(SimulatedOrvane::kRewardedPlacement, {[&](ShowResult r) { results.push_back(r); }});
    orvane.advance(0.0f);
    // Showing a placement that is not ready still answers its callback, with Failed in the next
    // frame, so a caller waiting for a result is not left hanging.
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Failed});
    EXPECT_EQ(orvane.fullScreenCount(), 0);

    // The default outcome lets loads succeed. No second Initialize follows, so the placement must
    // try again on its own within the next load time.
    orvane.setOutcome(SimulatedOrvane::kRewardedPlacement, {});
    orvane.advance(kLoad * 1.1f);
    EXPECT_TRUE(orvane.IsReady(SimulatedOrvane::kRewardedPlacement));
}

TEST_F(SimAds, AutoDismissEndsFullScreenAdvertsByThemselves) {
    orvane.setAutoDismiss(true);
    orvane.Initialize("game", false);
    orvane.advance(kLoad * 1.1f);
    std::vector<ShowResult> results;
    orvane.Show(SimulatedOrvane::kRewardedPlacement, {[&](ShowResult r) { results.push_back(r); }});
    // At most 60 steps of 0.1, about 6 seconds, with no close or skip from the test. The loop ends
    // as soon as a result arrives.
    for (int i = 0; i < 60 && results.empty(); ++i) orvane.advance(0.1f);
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Finished});
}

TEST_F(SimAds, SettingsTable) {
    struct Case {
        const char* text;
        bool understood;
        bool bannerLoads;
        std::string message;
        bool interstitialLoads;
    };
    // Entries are separated by ";" or ",", and a text after "fail:" replaces the default message
    // with the blanks around it removed: "fail: Network error ;" gives "Network error". An entry
    // for the other network is accepted and changes nothing here. An unknown value or kind makes
    // the call return false and leaves the defaults in place.
    const Case cases[] = {
        {"", true, true, "No fill", true},
        {"admob.banner=fail", true, false, "No fill", true},
        {"admob.banner=fail: Network error ; admob.interstitial=fail", true, false, "Network error", false},
        {"orvane.video=fail,admob.interstitial=ok", true, true, "No fill", true},
        {"admob.banner=maybe", false, true, "No fill", true},
        {"admob.wallpaper=fail", false, true, "No fill", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SimulatedAdMob net(log);
        EXPECT_EQ(net.applySettings(c.text), c.understood);
        EXPECT_EQ(net.outcome(SimulatedAdMob::kBanner).loads, c.bannerLoads);
        EXPECT_EQ(net.outcome(SimulatedAdMob::kBanner).message, c.message);
        EXPECT_EQ(net.outcome(SimulatedAdMob::kInterstitial).loads, c.interstitialLoads);
    }
}

TEST_F(SimAds, EventsPostedFromAnotherThreadArriveInTheFrame) {
    int delivered = 0;
    std::thread other([&] {
        // Posting only queues the call. The counter is raised inside advance() on the test's own
        // thread, so it needs no lock.
        for (int i = 0; i < 100; ++i) admob.post([&] { ++delivered; });
    });
    other.join();
    EXPECT_EQ(delivered, 0);
    admob.advance(0.016f);
    // One frame delivers the whole queue, not one entry per frame.
    EXPECT_EQ(delivered, 100);
}

}  // namespace
