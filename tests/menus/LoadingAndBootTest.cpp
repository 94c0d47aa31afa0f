/*
 * Runs the loading and boot scenes frame by frame and checks what is on screen and which scene
 * follows. The loading screen goes through stages: a wait, a panel, then an asynchronous load
 * whose progress drives both the bar and the bicycle, so the checks have to follow that order.
 */
#include "MenuFixture.h"
#include "game/menus/splashTexture.h"
#include "platform/ui/Image.h"

namespace menutest {
namespace {

constexpr int kBoot = 0;
constexpr int kLoading = 2;

using LoadingTest = MenuFixture;

TEST_F(LoadingTest, WaitsShowsThePanelThenLoadsTheShopWhileTheBicycleRides) {
    open(kLoading);
    auto* screen = engine.FindObjectOfType<game::splashTexture>();
    ASSERT_TRUE(screen && screen->bike && screen->loadingBar);
    const float start = screen->startingPoint;
    EXPECT_EQ(screen->levelname, "Shop");
    EXPECT_FALSE(on("BgPanel"));

    seconds(2.0);
    EXPECT_TRUE(on("BgPanel"));
    // Until 4 s neither the bar nor the picture moves.
    while (engine.time().time() < 3.99f) {
        EXPECT_EQ(screen->loadingBar->fillAmount(), 0.0f);
        EXPECT_EQ(screen->bike->transform().localPosition().x, start);
        engine.step(kFrame);
    }
    // Bounded to 60 frames, or 3 s, so a load that never starts fails the assertion below instead
    // of hanging the test.
    for (int i = 0; i < 60 && screen->async == nullptr; ++i) engine.step(kFrame);
    ASSERT_NE(screen->async, nullptr);

    for (int i = 0; i < 60 && screen->async->progress() < 0.5f - 1e-4f; ++i) engine.step(kFrame);
    ASSERT_NEAR(screen->async->progress(), 0.5f, 1e-4);
    EXPECT_NEAR(screen->loadingBar->fillAmount(), 0.5f, 1e-4);
    // The bicycle moves with the load's progress: at half, it is 275 units from its start.
    EXPECT_NEAR(screen->bike->transform().localPosition().x, start + 275.0f, 1e-2);

    frames(10);
    EXPECT_EQ(scene(), "Shop");
}

TEST_F(LoadingTest, FrameRateCounterFollowsTheStoredChoice) {
    for (int fps : {0, 1}) {
        prefs().SetInt("FPS", fps);
        open(kLoading);
        EXPECT_EQ(on("Fpstext"), fps == 1);
    }
}

using BootTest = MenuFixture;

TEST_F(BootTest, OpensTheMainMenuAfterTheSplash) {
    // A time scale left at 0 by an earlier scene must not stall the splash.
    engine.time().setTimeScale(0.0f);
    open(kBoot);
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
    EXPECT_EQ(engine.app().targetFrameRate(), 20);
    seconds(1.0);
    EXPECT_EQ(scene(), "Boot");
    seconds(1.0);
    EXPECT_EQ(engine.scenes().activeIndex(), 1);
}

}  // namespace
}  // namespace menutest
