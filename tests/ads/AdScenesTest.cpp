// The adverts in the game's real scenes.
#include <gtest/gtest.h>

#include "ads/AdWorld.h"
#include "game/ads/AdsManager.h"
#include "game/racecontrol/SimpleGUI.h"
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
    void open(const std::string& scene) {
        w.engine.scenes().LoadScene(scene);
        w.engine.step(1.0 / 30.0);
    }
    AdWorld w;
};

TEST_F(AdScenes, BootStartsBothNetworksAndTheBannerAndAReturnStartsThemAgainOnTheSameFacade) {
    open("Boot");
    EXPECT_EQ(w.admob->calls(), (Calls{"Initialize app", "Create banner#1 bid banner top", "banner#1 LoadAd (handlers 0)",
                                       "Create interstitial#1 iid", "interstitial#1 LoadAd (handlers 5)",
                                       "banner#1 Show"}));
    EXPECT_EQ(w.orvane->calls, Calls{"Initialize oid live"});
    game::AdsController* facade = game::AdsController::Instance(w.engine);
    game::AdsManager* manager = game::AdsManager::Instance(w.engine);
    ASSERT_TRUE(facade && manager);

    open("MainMenu");
    open("Boot");
    EXPECT_EQ(game::AdsController::Instance(w.engine), facade);
    EXPECT_EQ(w.engine.FindObjectsOfType<game::AdsController>().size(), 1u);
    EXPECT_EQ(game::AdsManager::Instance(w.engine), manager);
    EXPECT_EQ(w.engine.FindObjectsOfType<game::AdsManager>().size(), 1u);
    EXPECT_EQ(w.admob->banners.size(), 2u);
    EXPECT_TRUE(w.admob->banners[0]->destroyed);
    EXPECT_EQ(w.admob->rewarded->OnAdLoaded.handlerCount(), 2);
    EXPECT_EQ(w.orvane->calls.size(), 1u);
}

TEST_F(AdScenes, TheEndScreensSwapInTheLargeBannerUntilTheRaceIsLeft) {
    w.writeConfig(adstest::configJson({true, false, false}).dump());
    open("Boot");
    for (auto& b : w.admob->banners) b->finishLoad();
    open("Gameplay");
    auto* race = w.engine.FindObjectOfType<game::SimpleGUI>();
    ASSERT_NE(race, nullptr);
    auto* standard = w.admob->latest(eng::AdSize::Banner);
    auto* large = w.admob->latest(eng::AdSize::MediumRectangle);
    race->gmOvrpanel->SetActive(true);
    EXPECT_FALSE(standard->visible());
    EXPECT_TRUE(large->visible());
    open("Shop");
    EXPECT_TRUE(standard->visible());
    EXPECT_FALSE(large->visible());
}

TEST_F(AdScenes, EveryPauseOfTheRaceTriesTheOrvaneVideoFirst) {
    open("Boot");
    open("Gameplay");
    auto* race = w.engine.FindObjectOfType<game::SimpleGUI>();
    ASSERT_NE(race, nullptr);
    w.orvane->ready.insert(eng::OrvaneSdk::kDefaultPlacement);
    race->pause_Func();
    race->resume_Func();
    EXPECT_EQ(w.orvane->calls.back(), "Show video");
}

TEST_F(AdScenes, TheMenusShareButtonSendsTheGamesLink) {
    auto& bridge = dynamic_cast<eng::RecordingJavaBridge&>(
        w.engine.addService<eng::JavaBridge>(std::make_unique<eng::RecordingJavaBridge>()));
    open("MainMenu");
    ASSERT_TRUE(eng::ui(w.engine).pressButton("ShareButton"));
    ASSERT_GE(bridge.steps.size(), 8u);
    EXPECT_EQ(bridge.steps[5],
              "call #1 putExtra(\"android.content.Intent.EXTRA_TEXT\", \"Race me in Bike Race! "
              "https://play.google.com/store/apps/details?id=com.quillfen.bikerace\")");
}

}  // namespace
