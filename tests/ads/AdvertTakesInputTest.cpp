// A full-screen advert of the desktop's simulated networks, in the game's real scenes, takes every
// input while it is up: the back key does nothing to the race or the shop behind it, and the race's
// pads are not drawn over it.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "ads/AdWorld.h"
#include "game/ads/AdsController.h"
#include "game/ads/Ad_Ids.h"
#include "game/menus/shop.h"
#include "game/racecontrol/MotorCamera.h"
#include "game/racecontrol/SimpleGUI.h"
#include "game/state/LaunchState.h"
#include "game/state/Prefs.h"
#include "platform/backend/headless/HeadlessServices.h"
#include "platform/input/InputSource.h"
#include "platform/services/DesktopServices.h"
#include "platform/ui/GUI.h"
#include "platform/ui/UISystem.h"
#include "scenes/BuildList.h"
#include "racecontrol/RaceFixture.h"
#include "services/TempFolder.h"

namespace {

struct AdvertTakesInput : ::testing::Test {
    AdvertTakesInput() {
        game::resetClassWideFields();
        engine.log().setEcho(false);
        auto source = std::make_unique<racetest::BackKeySource>();
        keys = source.get();
        eng::installHeadlessServices(engine, std::move(source));
        std::ofstream(dir.path / game::Ad_Ids::kAssetFile) << adstest::configJson({}).dump();
        eng::installDesktopServices(engine, {dir.path, dir.path, false, ""});
        for (auto* n : eng::engineAdNetworks(engine)) n->setAutoDismiss(false);
        scenes::registerBuildList(engine);
        open("Boot");
    }
    ~AdvertTakesInput() override { game::resetClassWideFields(); }

    void open(const char* scene) {
        engine.scenes().LoadScene(scene);
        run(0.05f);
    }
    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 30.0f + 0.5f); ++i) engine.step(1.0 / 30.0);
    }
    void escape() {
        keys->pressNext = true;
        run(0.1f);
    }
    bool advertUp() { return engine.Find("AdScreen") != nullptr && eng::ui(engine).modalShown(); }

    servicestest::TempFolder dir;
    eng::Engine engine;
    racetest::BackKeySource* keys = nullptr;
};

TEST_F(AdvertTakesInput, BackKeyDuringThePauseAdvertKeepsTheRacePaused) {
    open("Gameplay");
    auto* race = engine.FindObjectOfType<game::SimpleGUI>();
    ASSERT_NE(race, nullptr);
    run(1.0f);  // the video network has its advert by now
    // The first pause of a race brings no advert, the second does.
    race->pause_Func();
    race->resume_Func();
    race->pause_Func();
    run(0.1f);
    ASSERT_TRUE(advertUp());
    escape();
    EXPECT_TRUE(game::SimpleGUI::IsPause);
    EXPECT_EQ(engine.time().timeScale(), 0.0f);
    EXPECT_TRUE(race->pausePanel->activeSelf());

    // With the advert gone the key works again.
    for (auto* n : eng::engineAdNetworks(engine)) n->setAutoDismiss(true);
    run(6.0f);
    ASSERT_FALSE(advertUp());
    escape();
    EXPECT_FALSE(game::SimpleGUI::IsPause);
}

TEST_F(AdvertTakesInput, BackKeyDuringTheFreeCoinsVideoStaysInTheShop) {
    open("Shop");
    run(1.0f);
    EXPECT_TRUE(eng::ui(engine).pressButton("FreeCoinsButton"));
    EXPECT_TRUE(eng::ui(engine).pressButton("VideoYes"));
    run(0.1f);
    ASSERT_TRUE(advertUp());
    escape();
    run(0.1f);
    EXPECT_EQ(engine.scenes().activeName(), "Shop");
    EXPECT_TRUE(game::shop::isShop);
    EXPECT_TRUE(advertUp());
}

TEST_F(AdvertTakesInput, PadsAreNotDrawnOverAnAdvert) {
    engine.app().setDevelopmentRun(false);  // a phone's race, whose pads are always drawn
    open("Gameplay");
    run(4.5f);  // past the start sequence: the pads are up
    ASSERT_TRUE(game::MotorCamera::isactivecontrols);
    EXPECT_EQ(eng::gui(engine).drawnButtons().size(), 2u);
    game::AdsController::Instance(engine)->ShowAdmobInterstitial();
    run(0.1f);
    ASSERT_TRUE(advertUp());
    EXPECT_TRUE(eng::gui(engine).drawnButtons().empty());
}

}  // namespace
