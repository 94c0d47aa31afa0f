// The autopilot through the whole game, as a player goes: the splash, Play, the loading screen, the
// shop (buying and choosing bicycles), a level button, the race, and home to the shop again, race
// after race, with the progress kept on disk for the next run of the app.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/ads/AdsController.h"
#include "game/menus/MainMenuScript.h"
#include "game/menus/shop.h"
#include "game/state/LaunchState.h"
#include "game/state/Prefs.h"
#include "game/tools/Autopilot.h"
#include "game/tools/RaceWatch.h"
#include "platform/backend/headless/HeadlessServices.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/DesktopServices.h"
#include "scenes/BuildList.h"

namespace flowtest {
namespace {

// Menus and twelve races need about 40000 frames.
constexpr int kFrameLimit = 200000;
// The game's own ad configuration, from the source tree.
const std::filesystem::path kAssets = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets";
// What the free-coins video the pilot watches once a run pays.
constexpr int kVideo = game::AdsController::kVideoReward;

// What the player had when a race began.
struct RaceStart {
    int bicycle;
    int coins;
    bool ownsSecond;
    bool ownsThird;
};

// One run of the app from its launch, as the command line runs it: the saved preferences in a
// folder, the desktop's simulated ad networks, the build list from the splash on, the frame rate
// the scenes ask for.
class FlowRun {
public:
    explicit FlowRun(const std::filesystem::path& dir) : dir_(dir) {
        game::resetClassWideFields();
        engine.log().setEcho(false);
        engine.app().setDevelopmentRun(true);
        engine.addService(std::make_unique<eng::PrefsStore>(dir_ / "prefs.json", engine.log()));
        auto pilot = std::make_unique<game::Autopilot>(engine);
        autopilot = pilot.get();
        eng::installHeadlessServices(engine, std::move(pilot));
        eng::installDesktopServices(engine, {dir_, kAssets, false, ""});
        scenes::registerBuildList(engine);
        engine.scenes().LoadScene(0);
    }

    // Frames until `done` holds; false past the limit.
    bool until(const std::function<bool()>& done) {
        for (int f = 0; f < kFrameLimit; ++f) {
            const int fps = engine.app().targetFrameRate();
            const bool wasRacing = watch.racing();
            engine.step(1.0 / (fps > 0 ? fps : 30));
            if (auto r = watch.afterFrame(engine)) results.push_back(*r);
            if (!wasRacing && watch.racing()) {
                auto& p = game::prefs(engine);
                starts.push_back({p.GetInt("CycleCount"), p.GetInt("coins"), p.GetString("cycleA") == "true",
                                  p.GetString("cycleB") == "true"});
            }
            if (done()) return true;
        }
        return false;
    }
    // Races until that many have ended and the last one was left for the shop, then quits as the
    // app does (saving); gives what the next run will find.
    std::string ride(int races) {
        const bool finished = until([&] {
            return watch.racesEnded() >= races && engine.scenes().activeName() != game::RaceWatch::kRaceScene;
        });
        EXPECT_TRUE(finished) << "stopped in " << engine.scenes().activeName();
        EXPECT_TRUE(game::prefs(engine).Save());
        return game::SavedProgress::of(*saved()).json();
    }
    bool inScene(const std::string& name) { return engine.scenes().activeName() == name; }
    std::unique_ptr<eng::PrefsStore> saved() { return std::make_unique<eng::PrefsStore>(dir_ / "prefs.json", engine.log()); }
    int coinsWon() const {
        int sum = 0;
        for (const auto& r : results) sum += r.coins;
        return sum;
    }

    eng::Engine engine{1};
    game::Autopilot* autopilot = nullptr;
    game::RaceWatch watch;
    std::vector<game::RaceResult> results;
    std::vector<RaceStart> starts;

private:
    std::filesystem::path dir_;
};

class FlowTest : public ::testing::Test {
protected:
    std::filesystem::path dir;

    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("flow-" + std::to_string(getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        game::resetClassWideFields();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

std::string summary(int coins, const std::string& levels, const std::string& bicycles) {
    return "{\"summary\":true,\"coins\":" + std::to_string(coins) + ",\"levels\":[" + levels + "],\"bicycles\":[" +
           bicycles + "]}";
}

constexpr const char* kAllLevels = "1,2,3,4,5,6,7,8,9,10";
constexpr int kBothBicycles = game::shop::kPriceBike2 + game::shop::kPriceBike3;

TEST_F(FlowTest, TwelveRacesFromNothingOpenEveryLevelBuyBothBicyclesAndTheNextRunGoesOnFromThere) {
    int banked = 0;
    {
        FlowRun run(dir);
        const std::string left = run.ride(12);
        ASSERT_EQ(run.results.size(), 12u);
        ASSERT_EQ(run.starts.size(), 12u);
        // Every race is on the highest open level and the best bicycle owned, and nothing that could
        // be afforded was left unbought.
        int open = 1;
        for (size_t i = 0; i < run.results.size(); ++i) {
            SCOPED_TRACE("race " + std::to_string(i + 1));
            const auto& r = run.results[i];
            const RaceStart& at = run.starts[i];
            EXPECT_EQ(r.level, open);
            if (r.outcome == "levelclear") open = std::min(10, std::max(open, r.level + 1));
            EXPECT_EQ(at.bicycle, at.ownsThird ? 3 : at.ownsSecond ? 2 : 1);
            EXPECT_FALSE(!at.ownsThird && at.coins >= game::shop::kPriceBike3);
            EXPECT_FALSE(!at.ownsSecond && at.coins >= game::shop::kPriceBike2);
        }
        EXPECT_EQ(run.starts.front().bicycle, 1);
        EXPECT_EQ(run.starts.back().bicycle, 3);
        // Every race's coins were banked by the game on the way home, the last one's too, and the
        // free-coins video paid on the first visit of the shop.
        banked = run.coinsWon() + kVideo - kBothBicycles;
        EXPECT_EQ(left, summary(banked, kAllLevels, "1,2,3"));
        const auto& pressed = run.autopilot->flow().pressed();
        EXPECT_EQ(std::count(pressed.begin(), pressed.end(), "buy_Btn2"), 1);
        EXPECT_EQ(std::count(pressed.begin(), pressed.end(), "buy_Btn3"), 1);
    }
    {
        // A new run of the app shows bicycle 1 in the shop first: the pilot watches the video of
        // this run, turns to bicycle 3 and takes level 10 straight away.
        FlowRun run(dir);
        const std::string left = run.ride(1);
        ASSERT_EQ(run.starts.size(), 1u);
        banked += kVideo;
        EXPECT_EQ(run.starts[0].coins, banked);
        EXPECT_EQ(run.starts[0].bicycle, 3);
        EXPECT_EQ(run.results[0].level, 10);
        EXPECT_EQ(left, summary(banked + run.coinsWon(), kAllLevels, "1,2,3"));
        const auto file = run.saved();
        EXPECT_EQ(file->GetInt("coins"), banked + run.coinsWon());
        EXPECT_EQ(file->GetString("cycleA"), "true");
        EXPECT_EQ(file->GetString("cycleB"), "true");
        EXPECT_TRUE(file->HasKey("EnvNumber10"));
    }
}

// A dialog open over a menu screen is closed first, and the flow goes on to the race.
TEST_F(FlowTest, DialogsOverTheMenusAreClosedAndTheRaceStillComes) {
    struct Case {
        const char* scene;
        const char* closer;
        std::function<void(FlowRun&)> open;
    } cases[] = {
        {"MainMenu", "CloseSettings",
         [](FlowRun& r) { r.engine.FindObjectOfType<game::MainMenuScript>()->settingFunc(); }},
        {"Shop", "VideoNo", [](FlowRun&) { game::shop::instance->watch_video(); }},
        // Not enough coins: the notice and the video offer come up together.
        {"Shop", "nocash", [](FlowRun&) { game::shop::notenoughCash = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " closed by " + c.closer);
        std::filesystem::remove_all(dir / "prefs.json");
        FlowRun run(dir);
        ASSERT_TRUE(run.until([&] { return run.inScene(c.scene); }));
        c.open(run);
        run.ride(1);
        ASSERT_EQ(run.results.size(), 1u);
        const auto& pressed = run.autopilot->flow().pressed();
        EXPECT_NE(std::find(pressed.begin(), pressed.end(), c.closer), pressed.end());
    }
}

// The command line runs the same flow: a line per race, the same as in process, and the summary.
TEST_F(FlowTest, TheCommandLinePrintsEachRaceAndWhatItLeftSaved) {
    FlowRun run(dir / "inprocess");
    const std::string left = run.ride(1);
    ASSERT_EQ(run.results.size(), 1u);

    const char* bin = std::getenv("BIKERACE_BIN");
    if (!bin) GTEST_SKIP() << "BIKERACE_BIN not set";
    const std::string command = std::string(bin) + " --headless --quiet --autopilot --races 1 --seed 1 --data-dir " +
                                (dir / "cli").string();
    std::FILE* out = popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string text;
    char buf[512];
    while (std::fgets(buf, sizeof buf, out)) text += buf;
    EXPECT_EQ(pclose(out), 0);
    EXPECT_EQ(text, run.results[0].json() + "\n" + left + "\n");
    EXPECT_EQ(left, summary(run.results[0].coins + kVideo, "1,2", "1"));
}

}  // namespace
}  // namespace flowtest
