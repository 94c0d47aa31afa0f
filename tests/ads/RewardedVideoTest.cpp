/*
 * Plays rewarded videos through the ads facade and checks what each ending pays. A test marks the
 * placement ready, asks for a show and then calls endShow with the result, which sets off the
 * payment. Coins and the videoWatched mark are read from the saved preferences, and ShopPanels
 * supplies the two panels that the shop's path opens and closes. The revive path depends instead
 * on the static SimpleGUI::isWatchVideo.
 */
#include <gtest/gtest.h>

#include <string>

#include "ads/AdWorld.h"
#include "game/menus/shop.h"
#include "game/racecontrol/SimpleGUI.h"

namespace {

using adstest::AdWorld;
using eng::ShowResult;
constexpr const char* kPlacement = game::AdsController::kOrvaneRewardedPlacement;

// The shop's two video panels, without the rest of the shop screen.
struct ShopPanels {
    // Starts with the video panel open and the internet panel closed, so a change of either is
    // visible. The screen is also put in the static shop::instance, through which code without a
    // reference to it can find these panels.
    explicit ShopPanels(AdWorld& w) {
        auto& screen = w.engine.CreateObject("Shop");
        auto& s = screen.AddComponent<game::shop>();
        video = &w.engine.CreateObject("VideoPanel", &screen);
        internet = &w.engine.CreateObject("InternetPanel", &screen);
        internet->SetActive(false);
        s.VideoPanel.reset(video);
        s.InternetPanel.reset(internet);
        game::shop::instance.reset(&s);
    }
    eng::GameObject* video;
    eng::GameObject* internet;
};

TEST(RewardedVideo, AFinishedVideoPaysFiftyCoinsSavedAtOnceAndOtherEndsPayNothing) {
    struct Case {
        const char* name;
        std::vector<ShowResult> results;
        int coins;
        bool panelOpen;
    };
    const Case cases[] = {
        {"finished", {ShowResult::Finished}, 50, false},
        {"finished twice", {ShowResult::Finished, ShowResult::Finished}, 100, false},
        {"skipped", {ShowResult::Skipped}, 0, true},
        {"failed", {ShowResult::Failed}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdWorld w;
        auto& ads = w.initialised();
        ShopPanels panels(w);
        for (ShowResult r : c.results) {
            // Readiness has to be set before the show is asked for; otherwise no video starts and
            // the internet panel opens instead.
            w.orvane->ready.insert(kPlacement);
            ads.ShowOrvaneRewardedvideo();
            w.orvane->endShow(r);
            // No engine step lies between endShow and this line, so a save put off to a later
            // frame would fail here.
            EXPECT_EQ(w.savedInt("coins"), w.prefs().GetInt("coins")) << "saved in the same step";
        }
        // Payments add up: two finished videos give 50 + 50 = 100, not 50 written twice.
        EXPECT_EQ(w.savedInt("coins"), c.coins);
        // An unpaid ending must not even store a zero, so the key itself has to be missing.
        EXPECT_EQ(w.prefs().HasKey("coins"), c.coins > 0);
        EXPECT_EQ(panels.video->activeSelf(), c.panelOpen);
        EXPECT_FALSE(panels.internet->activeSelf());
    }
}

TEST(RewardedVideo, NoVideoReadyOpensTheInternetPanelAndOutsideTheShopCoinsAreStillPaid) {
    AdWorld w;
    auto& ads = w.initialised();
    {
        ShopPanels panels(w);
        ads.ShowOrvaneRewardedvideo();
        // The one call on record dates from the setup, so the request has added no show.
        EXPECT_TRUE(w.orvane->calls.size() == 1) << "nothing shown";
        EXPECT_TRUE(panels.internet->activeSelf());
        EXPECT_FALSE(panels.video->activeSelf());
        // Destroys the parent, and with it both panels, as leaving the shop would. The step after
        // the block lets this take effect before the next video, whose payment must then manage
        // without a shop screen.
        w.engine.Destroy(panels.video->transform().parent()->gameObject());
    }
    w.engine.step(0.05);
    w.orvane->ready.insert(kPlacement);
    ads.ShowOrvaneRewardedvideo();
    w.orvane->endShow(ShowResult::Finished);
    EXPECT_EQ(w.savedInt("coins"), 50);
}

// Unlike ShowOrvaneRewardedvideo, Rewarded_Video leaves the panels alone when nothing is ready.
// The log is cleared between the two halves, so the second count of 2 does not include the line
// from the first.
TEST(RewardedVideo, RewardedVideoWritesItsLineOnceWhenNotReadyAndTwiceAroundTheShow) {
    AdWorld w;
    auto& ads = w.initialised();
    ShopPanels panels(w);
    ads.Rewarded_Video();
    EXPECT_EQ(w.engine.log().count("isorvane"), 1);
    EXPECT_FALSE(panels.internet->activeSelf()) << "no panel is touched";
    EXPECT_TRUE(panels.video->activeSelf());
    w.orvane->ready.insert(kPlacement);
    w.engine.log().clear();
    ads.Rewarded_Video();
    EXPECT_EQ(w.engine.log().count("isorvane"), 2);
    EXPECT_EQ(w.orvane->calls.back(), "Show rewardedVideo with result");
}

// Five cases vary readiness, the offer and the ending. An empty expected string means that no
// videoWatched value was saved.
TEST(RewardedVideo, TheRacesOfferRevivesOnlyAfterAFinishedVideoWhileItIsOpen) {
    struct Case {
        const char* name;
        bool ready;
        bool offerOpen;
        ShowResult result;
        bool started;
        const char* watched;
    };
    const Case cases[] = {
        {"finished", true, true, ShowResult::Finished, true, "True"},
        {"skipped", true, true, ShowResult::Skipped, true, ""},
        {"failed", true, true, ShowResult::Failed, true, ""},
        {"none ready", false, true, ShowResult::Finished, false, ""},
        {"finished after the race was left", true, false, ShowResult::Finished, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdWorld w;
        auto& ads = w.initialised();
        if (c.ready) w.orvane->ready.insert(kPlacement);
        game::SimpleGUI::isWatchVideo = true;
        EXPECT_EQ(ads.ShowReviveVideo(), c.started);
        // The flag changes between the start and the end of the video. In the last case it was
        // true at the start and is false at the end, and nothing is saved, so the value at the end
        // decides.
        game::SimpleGUI::isWatchVideo = c.offerOpen;
        // Called even when no video was started; the none ready case shows that a stray ending
        // then writes nothing.
        w.orvane->endShow(c.result);
        EXPECT_EQ(w.savedString("videoWatched"), c.watched);
        EXPECT_FALSE(w.prefs().HasKey("coins")) << "the revive is the reward";
    }
}

}  // namespace
