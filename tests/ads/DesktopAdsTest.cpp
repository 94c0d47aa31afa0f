// The facade on the desktop's simulated networks, with their adverts drawn as screen UI.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/ads/AdsController.h"
#include "game/ads/Ad_Ids.h"
#include "game/racecontrol/SimpleGUI.h"
#include "game/state/LaunchState.h"
#include "game/state/Prefs.h"
#include "platform/backend/headless/HeadlessServices.h"
#include "platform/input/InputSource.h"
#include "platform/services/DesktopServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "ads/AdWorld.h"
#include "services/TempFolder.h"

namespace {

// Starts the facade on the simulated networks: both are initialised and the banner is asked for,
// but no frame has run when a test begins. Automatic dismissal is off, so a test closes or skips
// each advert itself by pressing its button.
struct DesktopAds : ::testing::Test {
    DesktopAds() {
        game::resetClassWideFields();
        engine.log().setEcho(false);
        eng::installHeadlessServices(engine);
        std::ofstream(dir.path / game::Ad_Ids::kAssetFile) << adstest::configJson({}).dump();
        eng::installDesktopServices(engine, {dir.path, dir.path, false, "admob.banner=ok"});
        for (auto* n : eng::engineAdNetworks(engine)) n->setAutoDismiss(false);
        ads = &engine.CreateObject("AdsController").AddComponent<game::AdsController>();
        ads->InitializeAdMob();
        ads->InitializeOrvaneAds();
        ads->ShowAdMobBanner();
    }
    ~DesktopAds() override { game::resetClassWideFields(); }

    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 30.0f + 0.5f); ++i) engine.step(1.0 / 30.0);
    }
    // Gives back whether the press succeeded, which the tests expect to be true; a button that is
    // not there yet shows up as a failure here.
    bool press(const char* name) { return eng::ui(engine).pressButton(name); }
    // Without an AdStatus object the result is an empty string, so a comparison fails with a
    // readable message.
    std::string status() {
        auto* o = engine.Find("AdStatus");
        return o ? o->GetComponent<eng::Text>()->text : "";
    }

    servicestest::TempFolder dir;
    eng::Engine engine;
    game::AdsController* ads = nullptr;
};

TEST_F(DesktopAds, TheBannerAppearsAndAnInterstitialCoversTheGameUntilItIsClosed) {
    // A button of the game, where the advert will cover it.
    auto& scene = engine.CreateObject("GameButton");
    // Fills the 1280 by 720 screen, so the point (640, 360) probed below hits this button unless
    // the advert really lies on top of it.
    scene.AddComponent<eng::Button>().size = {1280.0f, 720.0f};
    run(0.1f);
    // Loading takes time: the banner is still absent after 0.1 s and present by 0.7 s.
    EXPECT_EQ(engine.Find("AdBanner"), nullptr);
    run(0.6f);
    EXPECT_NE(engine.Find("AdBanner"), nullptr);
    EXPECT_TRUE(engine.log().contains("HandleAdLoaded event received"));
    // Asserted, not just expected, because the rest of the test needs an interstitial to show.
    ASSERT_TRUE(ads->interstitial->IsLoaded());

    ads->ShowAdmobInterstitial();
    run(0.1f);
    auto* covering = eng::ui(engine).buttonAt({640.0f, 360.0f});
    ASSERT_NE(covering, nullptr);
    EXPECT_EQ(covering->gameObject().name(), "AdScreen");
    // Shortly after opening, the countdown still reads 2 and there is no close button. Two more
    // seconds bring the advert to about 2.1 s, past the countdown, and the button can be pressed.
    EXPECT_EQ(status(), "Close in 2");
    EXPECT_EQ(engine.Find(eng::AdOverlayPresenter::kCloseButton), nullptr);
    run(2.0f);
    EXPECT_TRUE(press(eng::AdOverlayPresenter::kCloseButton));
    run(0.1f);
    EXPECT_EQ(engine.Find("AdScreen"), nullptr);
    EXPECT_NE(engine.Find("AdBanner"), nullptr) << "the banner stays";
    EXPECT_TRUE(ads->interstitial->IsLoaded()) << "the next one has loaded meanwhile";
}

TEST_F(DesktopAds, TheRaceVideoOfferRevivesAfterAWatchedVideoAndStaysOpenAfterASkip) {
    // Marks the race's offer as open. A finished video writes videoWatched only while this is set,
    // so the last check below depends on it.
    game::SimpleGUI::isWatchVideo = true;
    run(0.6f);
    ASSERT_TRUE(ads->ShowReviveVideo());
    run(1.0f);
    // One second in, 4 s remain, which puts the end at about 5 s; the second showing therefore
    // runs 5.1 s to be just past it.
    EXPECT_EQ(status(), "Video ends in 4 s");
    EXPECT_TRUE(press(eng::AdOverlayPresenter::kSkipButton));
    // The wait serves two checks: the skip has had time to write a reward if it wrongly did, and
    // the next video has had time to load.
    run(0.6f);
    EXPECT_FALSE(game::prefs(engine).HasKey("videoWatched"));

    ASSERT_TRUE(ads->ShowReviveVideo()) << "loaded again after the skip";
    run(5.1f);
    EXPECT_EQ(status(), "Video finished");
    EXPECT_TRUE(press(eng::AdOverlayPresenter::kCloseButton));
    run(0.1f);
    EXPECT_EQ(game::prefs(engine).GetString("videoWatched"), "True");
}

TEST_F(DesktopAds, AnalyticsGoToTheDataFolderAndAFailingNetworkIsOnlyLogged) {
    // No frame runs between the event and the reading of the file, so the line has to be on disk
    // when CustomEvent returns. The whole file is compared, which also shows that the setup wrote
    // no events of its own.
    eng::analytics(engine).CustomEvent("LevelStart", {{"level", 1}});
    std::ifstream in(dir.path / eng::JsonLinesAnalytics::kFileName);
    std::stringstream s;
    s << in.rdbuf();
    EXPECT_EQ(s.str(), "{\"event\":\"LevelStart\",\"params\":{\"level\":1}}\n");

    auto* admob = dynamic_cast<eng::SimulatedAdMob*>(eng::adMob(engine));
    // The failure is set before InitializeAdMob is called again and before any frame has run, so
    // the interstitial has not loaded under the earlier outcome.
    admob->setOutcome(eng::SimulatedAdMob::kInterstitial, {false, "Network error"});
    ads->InitializeAdMob();
    run(0.6f);
    EXPECT_TRUE(engine.log().contains("HandleInterstitialFailedToLoad event received with message: Network error"));
    // Asking for an interstitial after the failed load must leave the game uncovered: no AdScreen
    // appears.
    ads->ShowAdmobInterstitial();
    run(0.1f);
    EXPECT_EQ(engine.Find("AdScreen"), nullptr);
}

}  // namespace
