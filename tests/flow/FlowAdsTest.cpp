// The adverts along the whole flow, on the desktop's simulated networks as the command line sets
// them up: the banner leaves for the race, the level-clear panel brings an interstitial (the other
// network's video when the first has none), and the free-coins video in the shop pays its coins.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/ads/AdsController.h"
#include "game/ads/LevelCompleteAd.h"
#include "game/state/LaunchState.h"
#include "game/state/Prefs.h"
#include "game/tools/Autopilot.h"
#include "game/tools/RaceWatch.h"
#include "platform/backend/headless/HeadlessServices.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/DesktopServices.h"
#include "platform/ui/Text.h"
#include "scenes/BuildList.h"

namespace flowadstest {
namespace {

// The menus and one race take about 2000 frames.
constexpr int kFrameLimit = 20000;

// The game's own ad configuration, from the source tree.
const std::filesystem::path kAssets = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets";

// A player who stays on the level-clear panel until its advert has come and gone: the autopilot
// leaves that panel sooner than the advert comes, so its presses wait meanwhile.
class Lingering : public eng::InputSource {
public:
    Lingering(eng::Engine& engine, std::unique_ptr<game::Autopilot> pilot) : engine_(engine), pilot_(std::move(pilot)) {}

    eng::InputSnapshot poll(int frame, eng::Log& log) override {
        eng::InputSnapshot s = pilot_->poll(frame, log);
        if (!engine_.Find("LvlClearPanel")) {
            since_ = -1.0;
            return s;
        }
        const double now = engine_.time().unscaledTime();
        if (since_ < 0.0) since_ = now;
        if (now - since_ < game::LevelCompleteAd::kDelay + 1.0 || engine_.Find("AdScreen")) s.buttonPresses.clear();
        return s;
    }
    const game::Autopilot& pilot() const { return *pilot_; }

private:
    eng::Engine& engine_;
    std::unique_ptr<game::Autopilot> pilot_;
    double since_ = -1.0;
};

// One run of the app from its launch with the simulated networks told `settings`.
class AdsRun {
public:
    AdsRun(const std::filesystem::path& dir, const std::string& settings) : dir_(dir) {
        game::resetClassWideFields();
        engine.log().setEcho(false);
        engine.app().setDevelopmentRun(true);
        engine.addService(std::make_unique<eng::PrefsStore>(dir_ / "prefs.json", engine.log()));
        auto player = std::make_unique<Lingering>(engine, std::make_unique<game::Autopilot>(engine));
        lingering = player.get();
        eng::installHeadlessServices(engine, std::move(player));
        eng::installDesktopServices(engine, {dir_, kAssets, false, settings});
        scenes::registerBuildList(engine);
        engine.scenes().LoadScene(0);
    }
    ~AdsRun() { game::resetClassWideFields(); }

    // Frames until `done` holds; false past the limit.
    bool until(const std::function<bool()>& done) {
        for (int f = 0; f < kFrameLimit; ++f) {
            const int fps = engine.app().targetFrameRate();
            const bool wasRacing = watch.racing();
            engine.step(1.0 / (fps > 0 ? fps : 30));
            if (auto r = watch.afterFrame(engine)) results.push_back(*r);
            look(!wasRacing && watch.racing());
            if (done()) return true;
        }
        return false;
    }
    // Races until one has ended and been left for the shop.
    bool rideOne() {
        return until([&] {
            return watch.racesEnded() >= 1 && engine.scenes().activeName() != game::RaceWatch::kRaceScene;
        });
    }
    int savedCoins() { return eng::PrefsStore(dir_ / "prefs.json", engine.log()).GetInt("coins"); }
    bool logged(const std::string& line) { return engine.log().contains(line); }
    int loadedInterstitials() { return engine.log().count("HandleInterstitialLoaded event received"); }
    const std::vector<std::string>& pressed() const { return lingering->pilot().flow().pressed(); }

    eng::Engine engine{1};
    Lingering* lingering = nullptr;
    game::RaceWatch watch;
    std::vector<game::RaceResult> results;
    // Each full-screen advert as it came up: "<scene>: <its title>".
    std::vector<std::string> adverts;
    bool bannerBeforeRace = false;
    bool bannerAtRaceStart = true;
    int savedAtRaceStart = -1;

private:
    void look(bool raceBegan) {
        const std::string& scene = engine.scenes().activeName();
        const bool banner = engine.Find("AdBanner") != nullptr;
        if (scene == "Shop" && banner) bannerBeforeRace = true;
        if (raceBegan) {
            bannerAtRaceStart = banner;
            savedAtRaceStart = savedCoins();
        }
        const eng::GameObject* screen = engine.Find("AdScreen");
        if (screen && !onScreen_) {
            const eng::GameObject* title = engine.Find("AdTitle");
            adverts.push_back(scene + ": " + (title ? title->GetComponent<eng::Text>()->text : "?"));
        }
        onScreen_ = screen != nullptr;
    }

    std::filesystem::path dir_;
    bool onScreen_ = false;
};

class FlowAdsTest : public ::testing::Test {
protected:
    std::filesystem::path dir;

    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(kAssets / "Ad_Ids.json")) << kAssets;
        dir = std::filesystem::temp_directory_path() / ("flowads-" + std::to_string(getpid()));
        fresh();
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void fresh() {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
};

constexpr int kPaid = game::AdsController::kVideoReward;

TEST_F(FlowAdsTest, OneRaceThroughTheMenusShowsEachAdvertInItsPlaceAndTheVideoPaysItsCoins) {
    AdsRun run(dir, "");
    ASSERT_TRUE(run.rideOne()) << "stopped in " << run.engine.scenes().activeName();
    ASSERT_EQ(run.results.size(), 1u);
    ASSERT_EQ(run.results[0].outcome, "levelclear");

    // The banner of the menus is not over the race.
    EXPECT_TRUE(run.logged("HandleAdLoaded event received"));
    EXPECT_TRUE(run.bannerBeforeRace);
    EXPECT_FALSE(run.bannerAtRaceStart);

    // The video asked for in the shop, watched to its end, and the level-clear interstitial.
    EXPECT_EQ(run.adverts, (std::vector<std::string>{"Shop: Test rewarded video", "Gameplay: Test interstitial"}));
    // The facade asks for the next interstitial as it shows one (the shown one's own events go with
    // its object): loaded at the boot and again at the level-clear panel.
    EXPECT_EQ(run.loadedInterstitials(), 2);
    EXPECT_TRUE(run.logged("autopilot: the free-coins video paid 50 coins"));
    // The log tells the same story as the screen.
    EXPECT_TRUE(run.logged("admob (simulated): banner hidden"));
    EXPECT_TRUE(run.logged("admob (simulated): showing \"Test interstitial\" full screen"));
    EXPECT_TRUE(run.logged("orvane (simulated): \"Test rewarded video\" finished"));
    const auto& pressed = run.pressed();
    EXPECT_EQ(std::count(pressed.begin(), pressed.end(), "FreeCoinsButton"), 1);
    EXPECT_EQ(std::count(pressed.begin(), pressed.end(), "VideoYes"), 1);
    EXPECT_EQ(std::count(pressed.begin(), pressed.end(), "AdSkip"), 0);

    // Saved as soon as paid, and banked with the race's coins on the way home.
    EXPECT_EQ(run.savedAtRaceStart, kPaid);
    EXPECT_EQ(run.savedCoins(), kPaid + run.results[0].coins);
}

// With a player watching, a video waits for its close button once it has played: the pilot sits
// through the countdown with the skip button offered, then closes it.
TEST_F(FlowAdsTest, AWatchedVideoIsClosedOnceItHasPlayedNeverSkipped) {
    AdsRun run(dir, "");
    for (auto* n : eng::engineAdNetworks(run.engine)) n->setAutoDismiss(false);
    ASSERT_TRUE(run.until([&] { return run.watch.racing(); }));
    EXPECT_EQ(run.adverts, std::vector<std::string>{"Shop: Test rewarded video"});
    const auto& pressed = run.pressed();
    EXPECT_EQ(std::count(pressed.begin(), pressed.end(), "AdClose"), 1);
    EXPECT_EQ(std::count(pressed.begin(), pressed.end(), "AdSkip"), 0);
    EXPECT_TRUE(run.logged("autopilot: the free-coins video paid 50 coins"));
    EXPECT_EQ(run.savedAtRaceStart, kPaid);
}

// A network with nothing to show: the level-clear panel falls back to the other network, and a
// shop without a video goes on to the race without the coins.
TEST_F(FlowAdsTest, ANetworkWithNothingToShowIsFallenBackOnOrGoneWithout) {
    struct Case {
        const char* settings;
        std::vector<std::string> adverts;
        int paid;
        const char* line;
    } cases[] = {
        {"admob.interstitial=fail", {"Shop: Test rewarded video", "Gameplay: Test video"}, kPaid,
         "HandleInterstitialFailedToLoad event received with message: No fill"},
        {"admob.interstitial=fail;orvane.video=fail:Offline", {"Shop: Test rewarded video"}, kPaid,
         "orvane (simulated): placement video failed to load: Offline"},
        {"orvane.rewardedVideo=fail", {"Gameplay: Test interstitial"}, 0, "autopilot: no free-coins video to watch"},
        {"orvane.rewardedVideo=playfail", {"Gameplay: Test interstitial"}, 0, "autopilot: no free-coins video to watch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        fresh();
        AdsRun run(dir, c.settings);
        ASSERT_TRUE(run.rideOne()) << "stopped in " << run.engine.scenes().activeName();
        ASSERT_EQ(run.results.size(), 1u);
        EXPECT_EQ(run.adverts, c.adverts);
        EXPECT_TRUE(run.logged(c.line));
        EXPECT_EQ(run.loadedInterstitials(), c.adverts.back() == "Gameplay: Test interstitial" ? 2 : 0);
        EXPECT_EQ(run.savedCoins(), c.paid + run.results[0].coins);
    }
}

}  // namespace
}  // namespace flowadstest
