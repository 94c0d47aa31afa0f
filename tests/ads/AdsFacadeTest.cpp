/*
 * Checks AdsController directly, by comparing the exact calls the recording networks receive and
 * the lines written to the log. The usual path is to initialise the facade, clear the recorded
 * calls, act as the player or the network would, and compare what was recorded since. The
 * recorders number banners and interstitials in order of creation, so a number in an expected list
 * tells an old object from its replacement. Loads finish or fail only when a test says so, through
 * finishLoad and failLoad.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdWorld.h"
#include "game/ads/Ad_Ids.h"
#include "game/ads/AdsController.h"

namespace {

using adstest::AdSwitches;
using adstest::AdWorld;
using Calls = std::vector<std::string>;

// Compares the whole start sequence with the optional banners off and on. When they are on, they
// become banners 2 and 3 and are hidden as the last step, and the smart banner uses the same id as
// the standard one.
TEST(AdsFacade, InitialisationRunsItsEightStepsWithTheOptionalBannersOffAndOn) {
    struct Case {
        AdSwitches switches;
        Calls calls;
    };
    const Case cases[] = {
        {{false, false, false},
         {"Initialize app", "Create banner#1 bid banner top", "banner#1 LoadAd (handlers 0)",
          "Create interstitial#1 iid", "interstitial#1 LoadAd (handlers 5)"}},
        {{true, true, false},
         {"Initialize app", "Create banner#1 bid banner top", "banner#1 LoadAd (handlers 0)",
          "Create banner#2 lid medium rectangle bottom right", "banner#2 LoadAd (handlers 0)",
          "Create banner#3 bid smart banner top", "banner#3 LoadAd (handlers 0)", "Create interstitial#1 iid",
          "interstitial#1 LoadAd (handlers 5)", "banner#2 Hide", "banner#3 Hide"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.switches.rectangular ? "optional banners on" : "optional banners off");
        AdWorld w(c.switches);
        auto& ads = w.initialised();
        EXPECT_EQ(w.admob->calls(), c.calls);
        EXPECT_EQ(w.orvane->calls, Calls{"Initialize oid live"});
        // The lists above show no handlers on a banner at LoadAd, so the one found here was added
        // later in the initialisation.
        for (auto& b : w.admob->banners) EXPECT_EQ(b->OnAdLeavingApplication.handlerCount(), 1);
        EXPECT_EQ(w.admob->rewarded->OnAdRewarded.handlerCount(), 1);
        EXPECT_EQ(w.admob->rewarded->loads, 0) << "no video is loaded at start";
        EXPECT_EQ(static_cast<bool>(ads.bannerViewLarge), c.switches.rectangular);

        // Shows and hides of a banner that does not exist do nothing; smart never touches large.
        w.admob->clearCalls();
        ads.ShowAdMobBannerLarge();
        ads.HideAdMobBannerSmart();
        ads.ShowAdMobBannerSmart();
        ads.HideAdMobBannerLarge();
        // Only the calls for banners that exist are recorded, in the order they were made. With
        // the optional banners off the same four calls leave no trace.
        const Calls expected = c.switches.rectangular
                                   ? Calls{"banner#2 Show", "banner#3 Hide", "banner#3 Show", "banner#2 Hide"}
                                   : Calls{};
        EXPECT_EQ(w.admob->calls(), expected);
        ads.InitializeOrvaneAds();
        EXPECT_EQ(w.orvane->calls.size(), 1u) << "the second network is initialised once";
    }
}

// The shared rewarded video outlives the boot scene: a second initialisation gives it no second
// set of handlers, so each of its events is logged once.
TEST(AdsFacade, ASecondInitialisationRecreatesTheBannersAndKeepsOneSetOfVideoHandlers) {
    AdWorld w({true, true, false});
    auto& ads = w.initialised();
    w.admob->clearCalls();
    // Each old banner is destroyed just before its replacement is created, and numbering goes on,
    // so banners 1 to 3 give way to 4 to 6. The interstitial is replaced in the same way.
    ads.InitializeAdMob();
    EXPECT_EQ(w.admob->calls(),
              (Calls{"Initialize app", "banner#1 Destroy", "Create banner#4 bid banner top",
                     "banner#4 LoadAd (handlers 0)", "banner#2 Destroy",
                     "Create banner#5 lid medium rectangle bottom right", "banner#5 LoadAd (handlers 0)",
                     "banner#3 Destroy", "Create banner#6 bid smart banner top", "banner#6 LoadAd (handlers 0)",
                     "interstitial#1 Destroy", "Create interstitial#2 iid", "interstitial#2 LoadAd (handlers 5)",
                     "banner#5 Hide", "banner#6 Hide"}));
    w.admob->rewarded->finishLoad();
    // A second set of handlers on the shared video would write this line twice.
    EXPECT_EQ(w.engine.log().count("HandleRewardBasedVideoLoaded event received"), 1);
    w.admob->latest(eng::AdSize::Banner)->failLoad("No fill");
    EXPECT_EQ(w.engine.log().count("HandleFailedToReceiveAd event received with message: No fill"), 1);
}

// Takes one interstitial through a show and its replacement through a failed load.
TEST(AdsFacade, AShownInterstitialIsReplacedAndAFailedOneIsNotAskedForAgain) {
    AdWorld w;
    auto& ads = w.initialised();
    auto* first = w.admob->latestInterstitial();
    first->finishLoad();
    EXPECT_TRUE(w.engine.log().contains("HandleInterstitialLoaded event received"));
    w.admob->clearCalls();
    ads.ShowAdmobInterstitial();
    // The first call shows and destroys interstitial 1 and starts loading number 2. The second
    // finds number 2 unloaded and records nothing, so the list below holds one Show.
    ads.ShowAdmobInterstitial();  // the new one has not loaded yet
    EXPECT_EQ(w.admob->calls(), (Calls{"interstitial#1 Show", "interstitial#1 Destroy", "Create interstitial#2 iid",
                                       "interstitial#2 LoadAd (handlers 5)"}));

    w.admob->latestInterstitial()->failLoad("Network error");
    EXPECT_TRUE(w.engine.log().contains("HandleInterstitialFailedToLoad event received with message: Network error"));
    w.admob->clearCalls();
    // After the failure the call neither shows anything nor starts another load, so the record
    // stays empty.
    ads.ShowAdmobInterstitial();
    EXPECT_EQ(w.admob->calls(), Calls{});
}

// Raises the events by hand on the recorded objects and expects one line for each. The
// interstitial's loaded and failed lines are checked in the test before this one.
TEST(AdsFacade, BannerAndInterstitialEventsWriteTheirLines) {
    AdWorld w;
    w.initialised();
    auto& banner = *w.admob->banners[0];
    auto& inter = *w.admob->latestInterstitial();
    banner.OnAdOpening.raise(&banner);
    banner.OnAdClosed.raise(&banner);
    banner.OnAdLeavingApplication.raise(&banner);
    banner.finishLoad();
    inter.OnAdOpening.raise(&inter);
    inter.OnAdClosed.raise(&inter);
    inter.OnAdLeavingApplication.raise(&inter);
    for (const char* line : {"HandleAdOpened event received", "HandleAdClosed event received",
                             "HandleAdLeavingApplication event received", "HandleAdLoaded event received",
                             "HandleInterstitialOpened event received", "HandleInterstitialClosed event received",
                             "HandleInterstitialLeftApplication event received"})
        EXPECT_EQ(w.engine.log().count(line), 1) << line;
}

// Each request does one of two things: it shows the video if one is loaded, and otherwise starts a
// load.
TEST(AdsFacade, TheFirstVideoNetworksVideoAlternatesLoadAndShowAndItsRewardPaysNothing) {
    AdWorld w;
    auto& ads = w.facade();
    // This facade has not been initialised, so both calls must cope without a video object and
    // reach no network.
    ads.ShowAdMobRewardedVideo();  // before initialisation: no video object yet
    EXPECT_FALSE(ads.IsAdmobRewardedVideoReady());
    EXPECT_EQ(w.admob->calls(), Calls{});

    ads.InitializeAdMob();
    w.admob->clearCalls();
    auto& video = *w.admob->rewarded;
    // Traced through: nothing is loaded, so this call loads; after finishLoad the next one shows;
    // the one after that finds the video used and loads again.
    ads.ShowAdMobRewardedVideo();
    video.finishLoad();
    EXPECT_TRUE(ads.IsAdmobRewardedVideoReady());
    ads.ShowAdMobRewardedVideo();
    ads.ShowAdMobRewardedVideo();
    EXPECT_EQ(w.admob->calls(), (Calls{"rewarded LoadAd vid", "rewarded Show", "rewarded LoadAd vid"}));

    video.OnAdRewarded.raise(&video, {"coins", 2.5});
    // The amount is written without trailing zeros: 10.0 appears as "10", while 2.5 keeps its
    // fraction.
    video.OnAdRewarded.raise(&video, {"coins", 10.0});
    video.OnAdFailedToLoad.raise(&video, {"No fill"});
    EXPECT_TRUE(w.engine.log().contains("HandleRewardBasedVideoRewarded event received for 2.5 coins"));
    EXPECT_TRUE(w.engine.log().contains("HandleRewardBasedVideoRewarded event received for 10 coins"));
    EXPECT_TRUE(w.engine.log().contains("HandleRewardBasedVideoFailedToLoad event received with message: No fill"));
    // Two rewards named "coins" have been raised by now, and still the preferences have no such
    // key.
    EXPECT_FALSE(w.prefs().HasKey("coins"));
    // These four events share one type, so their addresses fit in one list and can be raised in a
    // loop.
    for (auto* e : {&video.OnAdOpening, &video.OnAdStarted, &video.OnAdClosed, &video.OnAdLeavingApplication})
        e->raise(&video);
    for (const char* line : {"HandleRewardBasedVideoOpened", "HandleRewardBasedVideoStarted",
                             "HandleRewardBasedVideoClosed", "HandleRewardBasedVideoLeftApplication"})
        EXPECT_TRUE(w.engine.log().contains(std::string(line) + " event received")) << line;
}

// Puts five bad configurations through the same calls. None may reach a network, and the log must
// give the reason.
TEST(AdsFacade, AMissingOrDamagedConfigurationMeansNoAdvertsAndOneClearLine) {
    const struct {
        const char* name;
        const char* text;  // nullptr: no file
        const char* why;
    } cases[] = {
        {"missing", nullptr, "is missing"},
        {"not JSON", "{\"AdmobBannerId\": ", "not valid JSON"},
        {"not an object", "[1, 2]", "not a JSON object"},
        {"a field missing", "{\"AdmobBannerId\": \"bid\"}", "the field AdmobInterstitialId is missing"},
        {"a switch of the wrong type", nullptr, "the field RectangularBanner is not true or false"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AdWorld w;
        // Two rows have no text, so the expected reason tells them apart: the one naming
        // RectangularBanner gets a complete configuration with a string in place of the switch,
        // the other has its file removed.
        if (std::string(c.why).find("RectangularBanner") != std::string::npos) {
            auto j = adstest::configJson({});
            j["RectangularBanner"] = "yes";
            w.writeConfig(j.dump());
        } else if (c.text) {
            w.writeConfig(c.text);
        } else {
            // AdWorld has written a good file by now, but nothing has read it, so removing it is
            // enough and no cached copy needs dropping.
            std::filesystem::remove(w.dir.path / "assets" / game::Ad_Ids::kAssetFile);
        }
        auto& ads = w.initialised();
        ads.ShowAdMobBanner();
        ads.ShowAdmobInterstitial();
        ads.ShowOrvaneRewardedvideo();
        EXPECT_EQ(game::Ad_Ids::Instance(w.engine), nullptr);
        EXPECT_EQ(w.admob->calls(), Calls{});
        EXPECT_TRUE(w.orvane->calls.empty());
        // Initialisation, the three show calls and the direct request all come before this, yet
        // the line may appear only once.
        EXPECT_EQ(w.engine.log().count("no adverts are shown"), 1);
        EXPECT_TRUE(w.engine.log().contains(c.why)) << w.engine.log().lines().back();
    }
}

// Loads the configuration from the repository's own assets folder, with a plain engine in place of
// AdWorld and its test file.
TEST(AdsFacade, TheShippedConfigurationLoads) {
    eng::Engine engine;
    engine.log().setEcho(false);
    // Clears any configuration cached earlier, so the file is really read. The reset at the end
    // keeps the shipped values out of later tests.
    game::resetClassWideFields();
    // Three steps up from this source file: tests/ads, then tests, then the root of the
    // repository. The path is fixed at compile time, so the sources must still be there when the
    // test runs.
    const auto repo = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
    engine.addService(std::make_unique<eng::AssetFolder>(repo / "assets"));
    auto ids = game::Ad_Ids::Instance(engine);
    ASSERT_NE(ids, nullptr) << engine.log().lines().back();
    EXPECT_FALSE(ids->AdmobBannerId.empty());
    // Searching backwards from position 0 can only match at the start, so this checks the prefix.
    EXPECT_TRUE(ids->Privacy.rfind("https://", 0) == 0);
    game::resetClassWideFields();
}

}  // namespace
