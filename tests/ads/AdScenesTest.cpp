// The adverts in the game's real scenes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ads/AdWorld.h"
#include "game/ads/AdsManager.h"
#include "game/menus/MainMenuScript.h"
#include "game/racecontrol/SimpleGUI.h"
#include "game/state/Prefs.h"
#include "platform/services/JavaBridge.h"
#include "platform/ui/UISystem.h"
#include "scenes/BuildList.h"

namespace {

using adstest::AdSwitches;
using adstest::AdWorld;
using Calls = std::vector<std::string>;

struct AdScenes : ::testing::Test {
    explicit AdScenes(AdSwitches switches = {false, false, false}) : w(switches) {
        scenes::registerBuildList(w.engine);
    }
    // The load is followed by one frame of 1/30 s, so a test looks for the scene's objects only
    // after the engine has stepped.
    void open(const std::string& scene) {
        w.engine.scenes().LoadScene(scene);
        w.engine.step(1.0 / 30.0);
    }
    AdWorld w;
};

TEST_F(AdScenes, BootStartsBothNetworksAndTheBannerAndAReturnStartsThemAgainOnTheSameFacade) {
    open("Boot");
    // The whole list is compared, so an extra, missing or reordered call fails. The interstitial
    // has its five handlers attached before LoadAd; the banner loads with none.
    EXPECT_EQ(w.admob->calls(), (Calls{"Initialize app", "Create banner#1 bid banner top", "banner#1 LoadAd (handlers 0)",
                                       "Create interstitial#1 iid", "interstitial#1 LoadAd (handlers 5)",
                                       "banner#1 Show"}));
    EXPECT_EQ(w.orvane->calls, Calls{"Initialize oid live"});
    game::AdsController* facade = game::AdsController::Instance(w.engine);
    game::AdsManager* manager = game::AdsManager::Instance(w.engine);
    ASSERT_TRUE(facade && manager);

    // Passing through MainMenu makes the second Boot a real scene load. Comparing pointers and
    // object counts then shows that the first facade and manager were kept, with no second copy
    // beside them.
    open("MainMenu");
    open("Boot");
    EXPECT_EQ(game::AdsController::Instance(w.engine), facade);
    EXPECT_EQ(w.engine.FindObjectsOfType<game::AdsController>().size(), 1u);
    EXPECT_EQ(game::AdsManager::Instance(w.engine), manager);
    EXPECT_EQ(w.engine.FindObjectsOfType<game::AdsManager>().size(), 1u);
    // The list keeps destroyed banners: two entries with the first destroyed mean the return
    // replaced the banner.
    EXPECT_EQ(w.admob->banners.size(), 2u);
    EXPECT_TRUE(w.admob->banners[0]->destroyed);
    EXPECT_EQ(w.admob->rewarded->OnAdLoaded.handlerCount(), 1) << "one set of handlers however often the boot comes back";
    // The calls were not cleared since the first boot, so a size of one means the return added no
    // Orvane call.
    EXPECT_EQ(w.orvane->calls.size(), 1u);
}

TEST_F(AdScenes, TheEndScreensSwapInTheLargeBannerUntilTheRaceIsLeft) {
    w.writeConfig(adstest::configJson({true, false, false}).dump());
    open("Boot");
    // Loads finish only when the test says so, and nothing below finishes another one.
    for (auto& b : w.admob->banners) b->finishLoad();
    open("Gameplay");
    auto* race = w.engine.FindObjectOfType<game::SimpleGUI>();
    ASSERT_NE(race, nullptr);
    auto* standard = w.admob->latest(eng::AdSize::Banner);
    auto* large = w.admob->latest(eng::AdSize::MediumRectangle);
    // No frame is stepped before the checks, so the swap has to happen within SetActive itself.
    race->gmOvrpanel->SetActive(true);
    EXPECT_FALSE(standard->visible());
    EXPECT_TRUE(large->visible());
    // The panel is never switched off: loading another scene alone must swap the same two banners
    // back.
    open("Shop");
    EXPECT_TRUE(standard->visible());
    EXPECT_FALSE(large->visible());
}

// The race's setup must not spend the pause panel's first opening: the first real pause of each
// loaded race shows only the large banner, every later one tries the Orvane video first.
TEST_F(AdScenes, TheFirstPauseOfEachLoadedRaceShowsNoInterstitialAndLaterOnesTry) {
    w.writeConfig(adstest::configJson({true, false, false}).dump());
    open("Boot");
    // The second load shows that the count of pauses starts again with each race.
    for (int load = 1; load <= 2; ++load) {
        SCOPED_TRACE("load " + std::to_string(load));
        open("Gameplay");
        auto* race = w.engine.FindObjectOfType<game::SimpleGUI>();
        ASSERT_NE(race, nullptr);
        for (int pause = 1; pause <= 3; ++pause) {
            SCOPED_TRACE("pause " + std::to_string(pause));
            // A video is made ready before every pause, so its absence on the first is a choice
            // and not a lack of one. Clearing the calls limits the count below to this pause.
            w.orvane->ready.insert(eng::OrvaneSdk::kDefaultPlacement);
            w.orvane->calls.clear();
            race->pause_Func();
            auto* large = w.admob->latest(eng::AdSize::MediumRectangle);
            ASSERT_NE(large, nullptr);
            large->finishLoad();
            EXPECT_TRUE(large->visible());
            EXPECT_EQ(std::count(w.orvane->calls.begin(), w.orvane->calls.end(), "Show video"), pause == 1 ? 0 : 1);
            race->resume_Func();
            EXPECT_FALSE(large->visible());
            w.engine.step(1.0 / 30.0);
        }
    }
}

// The entry points are on the scenes' buttons: leaving a race from the pause tries an interstitial
// (home: AdMob's only; restart: AdMob's, else the video network's), a next-level press counts on
// "Level", and staying on at the quit question tries AdMob's, else the video network's.
TEST_F(AdScenes, TheRaceAndMenuButtonsReachTheAdEntryPoints) {
    // Each row is one button press with the adverts available at that moment. The third row has
    // both networks ready and expects AdMob's alone, so a second advert after the first would
    // fail.
    struct Case {
        const char* scene;
        const char* button;
        bool admobLoaded;
        bool orvaneReady;
        const char* shown;  // "" for none
    } cases[] = {
        {"Gameplay", "PauseHomeButton", true, false, "interstitial Show"},
        {"Gameplay", "PauseHomeButton", false, true, ""},
        {"Gameplay", "ReloadButton", true, true, "interstitial Show"},
        {"Gameplay", "ReloadButton", false, true, "Show video"},
        {"MainMenu", "NoButton", false, true, "Show video"},
        {"MainMenu", "NoButton", true, false, "interstitial Show"},
    };
    open("Boot");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.button);
        open(c.scene);
        auto* race = w.engine.FindObjectOfType<game::SimpleGUI>();
        // MainMenu has no SimpleGUI, so a null race selects the quit panel.
        if (race) {
            race->pause_Func();  // the race's first pause shows no advert of its own
        } else {
            w.engine.FindObjectOfType<game::MainMenuScript>()->quitPanel->SetActive(true);  // as the back key opens it
        }
        if (c.admobLoaded) w.admob->latestInterstitial()->finishLoad();
        if (c.orvaneReady) w.orvane->ready.insert(eng::OrvaneSdk::kDefaultPlacement);
        // Cleared after the pause and the finished load, so that only calls caused by the press
        // remain.
        w.admob->clearCalls();
        w.orvane->calls.clear();
        ASSERT_TRUE(eng::ui(w.engine).pressButton(c.button));
        std::vector<std::string> shown;
        // AdMob's calls carry a number, so "interstitial#1 Show" is reduced to "interstitial
        // Show", while banner and LoadAd calls are dropped. Orvane's calls are all kept, so any
        // unexpected one fails the row.
        for (const std::string& call : w.admob->calls())
            if (call.find("interstitial") == 0 && call.find(" Show") != std::string::npos) shown.push_back("interstitial Show");
        for (const std::string& call : w.orvane->calls) shown.push_back(call);
        EXPECT_EQ(shown, c.shown[0] ? Calls{c.shown} : Calls{});
        // The world lives through all rows; a video left ready would otherwise carry over into the
        // next one.
        w.orvane->ready.clear();
        w.engine.step(1.0 / 30.0);
    }

    open("Gameplay");
    auto* race = w.engine.FindObjectOfType<game::SimpleGUI>();
    race->LvlClearPanel->SetActive(true);
    ASSERT_TRUE(eng::ui(w.engine).pressButton("NextButton"));
    EXPECT_EQ(game::prefs(w.engine).GetInt("Level"), 1);
    EXPECT_EQ(game::prefs(w.engine).GetString("Level2"), "0");
}

// Erasing the progress from the settings asks first, and only ERASE erases.
TEST_F(AdScenes, TheSettingsResetErasesEverythingOnlyWhenConfirmed) {
    open("MainMenu");
    // One integer and one string key, so the erase is seen to reach both kinds.
    game::prefs(w.engine).SetInt("coins", 250);
    game::prefs(w.engine).SetString("cycleA", "true");
    auto& ui = eng::ui(w.engine);
    ASSERT_TRUE(ui.pressButton("SettingsButton"));
    w.engine.step(1.0 / 30.0);
    ASSERT_TRUE(ui.pressButton("ResetButton"));
    ASSERT_TRUE(ui.pressButton("ResetNo"));
    EXPECT_EQ(game::prefs(w.engine).GetInt("coins"), 250);
    ASSERT_TRUE(ui.pressButton("ResetButton"));
    ASSERT_TRUE(ui.pressButton("ResetYes"));
    // HasKey tells an erased key from one merely set back to zero or empty.
    EXPECT_FALSE(game::prefs(w.engine).HasKey("coins"));
    EXPECT_FALSE(game::prefs(w.engine).HasKey("cycleA"));
    EXPECT_FALSE(ui.pressButton("ResetYes")) << "the question has closed";
}

TEST_F(AdScenes, TheMenusShareButtonSendsTheGamesLink) {
    // The recording bridge is installed before the menu opens. addService hands back the result as
    // the service, so the cast is needed to reach the recorded steps.
    auto& bridge = dynamic_cast<eng::RecordingJavaBridge&>(
        w.engine.addService<eng::JavaBridge>(std::make_unique<eng::RecordingJavaBridge>()));
    open("MainMenu");
    ASSERT_TRUE(eng::ui(w.engine).pressButton("ShareButton"));
    // This must stop the test when too few steps were recorded, as the next check indexes the
    // sixth.
    ASSERT_GE(bridge.steps.size(), 8u);
    EXPECT_EQ(bridge.steps[5],
              "call #1 putExtra(\"android.content.Intent.EXTRA_TEXT\", \"Race me in Bike Race! "
              "https://play.google.com/store/apps/details?id=com.quillfen.bikerace\")");
}

}  // namespace
