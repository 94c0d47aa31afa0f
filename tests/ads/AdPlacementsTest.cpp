/*
 * Runs the ad placements against recording networks and checks which advert or banner each one
 * brings up. Each test builds its own AdWorld, decides which adverts are ready, then places a
 * component on an active object or calls an entry point on it, and reads the result from the
 * recorders, the log or the preference store. Readiness has to be set before the component is
 * placed or the call is made, because the choice of network follows from it. Most placements go
 * through the facade that initialised() creates, and the last test leaves it out.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ads/AdWorld.h"
#include "game/ads/AdCallBacks.h"
#include "game/ads/BannerCall.h"
#include "game/ads/LargerBannerCall.h"
#include "game/ads/LevelCompleteAd.h"
#include "game/ads/LevelFailAd.h"
#include "game/ads/LevelInter.h"

namespace {

using adstest::AdSwitches;
using adstest::AdWorld;

// Which advert a fallback order put on the screen.
std::string shown(AdWorld& w) {
    // Looking at entry 0 is enough: showing the first interstitial appends a replacement to the
    // list, and the shown one stays in place with its count.
    const bool admob = !w.admob->interstitials.empty() && w.admob->interstitials[0]->shows > 0;
    // The recorder also holds the "Initialize" call, so the show has to be searched for by its
    // text.
    const bool orvane = std::find(w.orvane->calls.begin(), w.orvane->calls.end(), "Show video") != w.orvane->calls.end();
    return admob && orvane ? "both" : admob ? "admob" : orvane ? "orvane" : "none";
}

// Runs every row in four fresh worlds. The loop variable ready is a two-bit mask that also indexes
// expected: bit 0 readies the Orvane video, bit 1 the AdMob interstitial, so 2 means AdMob alone
// and 3 means both.
TEST(AdPlacements, EveryFallbackOrderWithEveryReadiness) {
    using Run = std::function<void(AdWorld&)>;
    struct Row {
        const char* name;
        Run run;
        // Shown with: nothing ready, only the Orvane video, only the AdMob interstitial, both.
        const char* expected[4];
    };
    // Turns a member function of AdCallBacks into a Run that places a new component in the given
    // world and calls the function on it.
    auto callbacks = [](void (game::AdCallBacks::*fn)()) {
        return [fn](AdWorld& w) { (w.placed<game::AdCallBacks>("Buttons").*fn)(); };
    };
    const Row rows[] = {
        {"A AdMob_StartApp_Interstitial", callbacks(&game::AdCallBacks::AdMob_StartApp_Interstitial),
         {"none", "none", "admob", "admob"}},
        {"B StartApp_AdMob_Interstitial", callbacks(&game::AdCallBacks::StartApp_AdMob_Interstitial),
         {"none", "orvane", "admob", "admob"}},
        {"B Orvane_AdMob_StartApp_Interstitial", callbacks(&game::AdCallBacks::Orvane_AdMob_StartApp_Interstitial),
         {"none", "orvane", "admob", "admob"}},
        {"LevelCompleteAd, 3 s after activation",
         [](AdWorld& w) {
             // The wait starts when the component is placed. Eleven steps of 0.25 s reach 2.75 s,
             // and the twelfth lands on 3 s exactly.
             w.placed<game::LevelCompleteAd>("LvlClearPanel");
             w.run(2.75f);
             EXPECT_EQ(shown(w), "none") << "nothing before 3 s";
             w.run(0.25f);
         },
         {"none", "orvane", "admob", "admob"}},
        {"LevelInter, second activation",
         [](AdWorld& w) {
             // Placing the component is its first activation, which brings no full-screen advert,
             // so switching the object off and on makes the second. With both networks ready this
             // row expects Orvane, where the other rows expect AdMob.
             auto& inter = w.placed<game::LevelInter>("pausePanel");
             inter.gameObject().SetActive(false);
             inter.gameObject().SetActive(true);
         },
         {"none", "orvane", "admob", "orvane"}},
    };
    for (const Row& row : rows)
        for (int ready = 0; ready < 4; ++ready) {
            SCOPED_TRACE(std::string(row.name) + ", ready " + std::to_string(ready));
            AdWorld w;
            w.initialised();
            if (ready & 1) w.orvane->ready.insert(eng::OrvaneSdk::kDefaultPlacement);
            if (ready & 2) w.admob->latestInterstitial()->finishLoad();
            row.run(w);
            EXPECT_EQ(shown(w), row.expected[ready]);
            // Only an AdMob show adds to the list: the shown interstitial plus its replacement
            // make two.
            if (shown(w) == "admob") {
                EXPECT_EQ(w.admob->interstitials.size(), 2u) << "the next one is asked for";
            }
        }
}

// Follows one LevelInter through three activations: the first brings the large banner alone, the
// two after it bring a video each.
TEST(AdPlacements, LevelInterShowsOnlyTheLargeBannerOnItsFirstActivation) {
    AdWorld w;
    w.initialised();
    w.orvane->ready.insert(eng::OrvaneSdk::kDefaultPlacement);
    // Both networks are ready, so "none" below comes from the first activation's own rule and not
    // from a lack of adverts.
    w.admob->latestInterstitial()->finishLoad();
    auto* large = w.admob->latest(eng::AdSize::MediumRectangle);
    large->finishLoad();
    auto& inter = w.placed<game::LevelInter>("pausePanel");
    EXPECT_EQ(shown(w), "none");
    EXPECT_TRUE(large->visible());
    inter.gameObject().SetActive(false);
    EXPECT_FALSE(large->visible());
    // The placement is marked ready before each activation, so the result does not depend on
    // whether a show uses the advert up.
    for (int i = 0; i < 2; ++i) {
        w.orvane->ready.insert(eng::OrvaneSdk::kDefaultPlacement);
        inter.gameObject().SetActive(true);
        inter.gameObject().SetActive(false);
    }
    // The count covers the whole test, so exactly two also shows that the first activation played
    // no video.
    EXPECT_EQ(std::count(w.orvane->calls.begin(), w.orvane->calls.end(), "Show video"), 2);
}

TEST(AdPlacements, BannerPlacementsOnActivationAndDeactivation) {
    // Starting from the race, where the standard banner is hidden: visible standard and large banner
    // while the panel is active, then after it closes.
    struct Row {
        const char* name;
        std::function<eng::GameObject&(AdWorld&)> place;
        // In both arrays index 0 is the standard banner and index 1 the large one.
        bool whileOpen[2];
        bool afterwards[2];
    };
    const Row rows[] = {
        {"BannerCall", [](AdWorld& w) -> eng::GameObject& { return w.placed<game::BannerCall>().gameObject(); },
         {true, false}, {false, false}},
        {"LargerBannerCall",
         [](AdWorld& w) -> eng::GameObject& { return w.placed<game::LargerBannerCall>().gameObject(); },
         {false, true}, {true, false}},
        {"LevelFailAd with destroybanner",
         [](AdWorld& w) -> eng::GameObject& {
             // The object is inactive while the component is added and its field set, so
             // destroybanner already has its value when activation runs. The placed() helper adds
             // to an active object, which would be too late.
             auto& o = w.engine.CreateObject("gmOvrpanel");
             o.SetActive(false);
             o.AddComponent<game::LevelFailAd>().destroybanner = true;
             o.SetActive(true);
             return o;
         },
         {false, true}, {true, false}},
        {"LevelFailAd without destroybanner",
         [](AdWorld& w) -> eng::GameObject& { return w.placed<game::LevelFailAd>().gameObject(); },
         {false, true}, {false, false}},
    };
    for (const Row& row : rows)
        for (bool rectangular : {true, false}) {
            SCOPED_TRACE(std::string(row.name) + (rectangular ? "" : ", no large banner"));
            AdWorld w(AdSwitches{rectangular, false, false});
            auto& ads = w.initialised();
            for (auto& b : w.admob->banners) b->finishLoad();
            ads.HideAdMobBanner();
            auto* standard = w.admob->latest(eng::AdSize::Banner);
            auto* large = w.admob->latest(eng::AdSize::MediumRectangle);
            // With the large banner switched off there is no such object and latest gives a null
            // pointer, which counts as not visible.
            auto largeVisible = [&] { return large && large->visible(); };
            eng::GameObject& panel = row.place(w);
            EXPECT_EQ(standard->visible(), row.whileOpen[0]);
            // Without a large banner the expectation falls to false. The check after closing needs
            // no such term, because no row expects the large banner then.
            EXPECT_EQ(largeVisible(), row.whileOpen[1] && rectangular);
            panel.SetActive(false);
            EXPECT_EQ(standard->visible(), row.afterwards[0]);
            EXPECT_EQ(largeVisible(), row.afterwards[1]);
        }
}

// Calls the entry points once with ShowDebugs off and once with it on. Their effects must be the
// same, and only the green log lines may differ.
TEST(AdPlacements, EntryPointsCallTheFacadeAndWriteDebugLinesOnlyWhenAsked) {
    for (bool debugs : {false, true}) {
        SCOPED_TRACE(debugs ? "ShowDebugs on" : "ShowDebugs off");
        AdWorld w(AdSwitches{true, false, debugs});
        w.initialised();
        w.admob->banners[0]->finishLoad();
        auto& cb = w.placed<game::AdCallBacks>("Buttons");
        EXPECT_EQ(game::AdCallBacks::Instance(w.engine), &cb);
        cb.HideAdMobBanners();
        EXPECT_FALSE(w.admob->banners[0]->visible());
        cb.ShowAdMobBanners();
        EXPECT_TRUE(w.admob->banners[0]->visible());
        cb.ShowAdMobRewarded();
        // No video is loaded yet, so asking to show one starts a load instead.
        EXPECT_EQ(w.admob->rewarded->loads, 1);
        w.orvane->ready.insert(eng::OrvaneSdk::kDefaultPlacement);
        // The interstitial has not finished loading, so the order falls through to Orvane and
        // writes the "OrvaneVideo" line counted below.
        cb.StartApp_AdMob_Interstitial();  // reaches the Orvane step through the entry point
        for (auto fn : {&game::AdCallBacks::HeyZapInterstial, &game::AdCallBacks::HeyZapVideo,
                        &game::AdCallBacks::HeyZapRewardedVideo, &game::AdCallBacks::OrvaneRewardedVideo})
            (cb.*fn)();
        for (const char* entry : {"HideAdMobBanners", "ShowAdMobBanners", "ShowAdMobRewarded", "OrvaneVideo",
                                  "HeyZapInterstial", "HeyZapVideo", "HeyZapRewardedVideo", "OrvaneRewardedVideo"})
            EXPECT_EQ(w.engine.log().count(std::string("<color=green>Calling :- ") + entry + " </color>"), debugs ? 1 : 0)
                << entry;
    }
}

// Each LoadLevel raises "Level" by one and writes the key of the level after it: the first call
// gives Level 1 and "Level2", the second Level 2 and "Level3". ResetStatus also removes keys that
// have nothing to do with levels, such as "coins".
TEST(AdPlacements, LoadLevelCountsAndResetStatusEmptiesTheStore) {
    AdWorld w;
    auto& cb = w.placed<game::AdCallBacks>("Buttons");
    cb.LoadLevel();
    EXPECT_EQ(w.prefs().GetInt("Level"), 1);
    EXPECT_EQ(w.prefs().GetString("Level2"), "0");
    cb.LoadLevel();
    EXPECT_EQ(w.prefs().GetInt("Level"), 2);
    EXPECT_TRUE(w.prefs().HasKey("Level3"));
    w.prefs().SetInt("coins", 300);
    cb.ResetStatus();
    EXPECT_FALSE(w.prefs().HasKey("Level"));
    EXPECT_EQ(w.prefs().GetInt("coins"), 0);
}

TEST(AdPlacements, WithoutAFacadeEveryStepDoesNothing) {
    AdWorld w;
    auto& cb = w.placed<game::AdCallBacks>("Buttons");
    for (auto fn : {&game::AdCallBacks::ShowAdMobBanners, &game::AdCallBacks::ShowAdMobInterstial,
                    &game::AdCallBacks::AdMob_StartApp_Interstitial, &game::AdCallBacks::Orvane_AdMob_StartApp_Interstitial})
        (cb.*fn)();
    w.placed<game::LevelInter>().gameObject().SetActive(false);
    w.placed<game::LevelCompleteAd>();
    // Runs past the 3 s wait of LevelCompleteAd, so its delayed step is covered as well.
    w.run(3.25f);
    EXPECT_TRUE(w.admob->calls().empty());
    EXPECT_TRUE(w.orvane->calls.empty());
}

}  // namespace
