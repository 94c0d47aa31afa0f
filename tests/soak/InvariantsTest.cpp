// The invariant checks themselves: a soak is only worth what they catch. Each case breaks one thing
// in the middle of a real race ridden by the autopilot, and the checks must name it at once; a race
// left alone and a bicycle bought in the shop break nothing.
#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "GameProcess.h"
#include "SoakRun.h"
#include "game/race/playerControl.h"
#include "game/race/playerPos.h"
#include "game/racecontrol/coinCounter.h"
#include "game/tools/Autopilot.h"
#include "platform/ui/UISystem.h"

namespace soak {
namespace {

constexpr double kFrame = 1.0 / 30.0;
// The riders are off at frame 120; by this frame the race is well under way.
constexpr int kMidRace = 200;

class RaceWithChecks {
public:
    explicit RaceWithChecks(const fs::path& dir) {
        game::resetClassWideFields();
        engine.log().setEcho(false);
        store = &engine.addService(std::make_unique<eng::PrefsStore>(dir / "prefs.json", engine.log()));
        store->SetInt("coins", 50);
        store->Save();
        eng::installHeadlessServices(engine, std::make_unique<game::Autopilot>(engine));
        invariants = &game::Invariants::install(engine);
        scenes::registerBuildList(engine);
    }
    ~RaceWithChecks() { game::resetClassWideFields(); }

    void start(const std::string& scene = "Gameplay") {
        store->SetInt("EnvNumber", 1);
        store->SetInt("CycleCount", 1);
        engine.scenes().LoadScene(scene);
    }
    // Frames until something breaks; false when nothing did.
    bool framesUntilBroken(int n, const std::function<void(int)>& before = {}) {
        for (ran = 0; ran < n && !invariants->broken(); ++ran) {
            if (before) before(ran);
            engine.step(kFrame);
        }
        return invariants->broken();
    }
    void setRiderX(float x) {
        eng::Transform& t = game::playerControl::instance->transform();
        t.setPosition({x, t.position().y, t.position().z});
    }

    eng::Engine engine;
    eng::PrefsStore* store = nullptr;
    game::Invariants* invariants = nullptr;
    int ran = 0;  // frames of the last framesUntilBroken
};

struct Sabotage {
    const char* name;
    // The coins and the file are watched in every scene: those cases spare the race's long build.
    const char* scene;
    // Called before each frame after the middle of the race, with the frame's number from 0.
    std::function<void(RaceWithChecks&, const fs::path& dir, int frame)> act;
    const char* said;
    // Found when the file is next read back, rather than on the frame itself.
    bool readBack = false;
};

const Sabotage kSabotages[] = {
    {"rider pushed off the road on the left", "Gameplay",
     [](RaceWithChecks& r, const fs::path&, int f) { if (f == 0) r.setRiderX(-14.5f); }, "past the left edge"},
    {"rider pushed off the road on the right", "Gameplay",
     [](RaceWithChecks& r, const fs::path&, int f) { if (f == 0) r.setRiderX(-10.0f); }, "past the right edge"},
    // Just over the edge is allowed (one physics step's overshoot), but only coming back from there.
    {"rider drifting further out", "Gameplay",
     [](RaceWithChecks& r, const fs::path&, int f) {
         if (f == 0) r.setRiderX(-13.995f);
         if (f == 1) r.setRiderX(-14.03f);
     },
     "further out of its band on the left"},
    {"ranking beyond last", "Gameplay",
     [](RaceWithChecks& r, const fs::path&, int f) {
         if (f > 0) return;
         r.engine.FindObjectOfType<game::playerPos>()->setEnabled(false);
         game::playerPos::player_Pos = 10;
     },
     "position is 10, outside 1..9"},
    {"coins taken", "MainMenu",
     [](RaceWithChecks& r, const fs::path&, int f) { if (f == 0) r.store->SetInt("coins", 49); },
     "coins fell from 50 to 49 with nothing bought"},
    {"a bicycle sold too dear", "MainMenu",
     [](RaceWithChecks& r, const fs::path&, int f) {
         if (f == 0) r.store->SetInt("coins", 200);
         if (f == 1) {
             r.store->SetString("cycleA", "true");
             r.store->SetInt("coins", 50);
         }
     },
     "fell from 200 to 50, more than the 100 of the bicycle bought"},
    {"an object made mid-race", "Gameplay",
     [](RaceWithChecks& r, const fs::path&, int f) { if (f == 0) r.engine.CreateObject("Intruder"); },
     "created during the race: 1"},
    {"an object destroyed mid-race", "Gameplay",
     [](RaceWithChecks& r, const fs::path&, int f) {
         if (f == 0) r.engine.Destroy(*r.engine.Find(game::coinCounter::kGoldCoin));
     },
     "removed during the race"},
    {"the save file damaged", "MainMenu",
     [](RaceWithChecks&, const fs::path& dir, int f) {
         if (f == 0) std::ofstream(dir / "prefs.json", std::ios::trunc) << "{\"coins\": 5";
     },
     "does not load", true},
    {"the save file gone", "MainMenu",
     [](RaceWithChecks&, const fs::path& dir, int f) { if (f == 0) fs::remove(dir / "prefs.json"); }, "is gone",
     true},
};

TEST(Invariants, EachBrokenInvariantIsNamedOnTheFrameItBreaks) {
    for (const Sabotage& s : kSabotages) {
        SCOPED_TRACE(s.name);
        Folder dir;
        RaceWithChecks race(dir.path());
        race.start(s.scene);
        ASSERT_FALSE(race.framesUntilBroken(kMidRace)) << race.invariants->brokenInvariant();
        // Everything is found at once but the file, read back at most every so many frames.
        const bool found = race.framesUntilBroken(game::Invariants::kFileCheckFrames + 1,
                                                  [&](int f) { s.act(race, dir.path(), f); });
        ASSERT_TRUE(found);
        EXPECT_LE(race.ran, s.readBack ? game::Invariants::kFileCheckFrames : 2);
        EXPECT_NE(race.invariants->brokenInvariant().find(s.said), std::string::npos)
            << race.invariants->brokenInvariant();
        EXPECT_EQ(race.engine.log().count(game::Invariants::kBrokenLine), 1);
        EXPECT_TRUE(race.engine.app().quitRequested());
    }
}

TEST(Invariants, AWholeRaceAndABicycleBoughtBreakNothing) {
    Folder dir;
    RaceWithChecks race(dir.path());
    race.start();
    game::RaceWatch watch;
    for (int i = 0; i < 8000 && race.invariants->racesToTheEnd() == 0; ++i) {
        race.engine.step(kFrame);
        watch.afterFrame(race.engine);
    }
    EXPECT_EQ(race.invariants->racesToTheEnd(), 1);
    EXPECT_FALSE(race.invariants->broken()) << race.invariants->brokenInvariant();

    race.store->SetInt("coins", 150);
    race.engine.scenes().LoadScene("Shop");
    ASSERT_FALSE(race.framesUntilBroken(5));
    ASSERT_TRUE(eng::ui(race.engine).pressButton("next_arrow"));
    ASSERT_FALSE(race.framesUntilBroken(5));
    ASSERT_TRUE(eng::ui(race.engine).pressButton("buy_Btn2"));
    EXPECT_FALSE(race.framesUntilBroken(game::Invariants::kFileCheckFrames + 1)) << race.invariants->brokenInvariant();
    EXPECT_EQ(race.store->GetInt("coins"), 50);
    EXPECT_EQ(race.invariants->purchasesSeen(), 1);
    // The purchase was saved, and what was saved was read back.
    EXPECT_GE(race.invariants->fileReadsBack(), 1);
}

// The game binary under chaos, its save file spoilt from outside while it runs: it says which
// invariant broke and stops with its own exit code.
TEST(InvariantsRun, TheGameStopsAtTheFirstBrokenInvariant) {
    if (gameBinary().empty()) GTEST_SKIP() << "BIKERACE_BIN is not set";
    Folder dir;
    const fs::path file = dir.path() / "prefs.json";
    const fs::path logFile = dir.path() / "game.log";
    const pid_t pid = spawnGame({"--headless", "--quiet", "--autopilot", "--chaos", "--races", "100000", "--data-dir",
                                 dir.path().string(), "--log", logFile.string()});
    ASSERT_GT(pid, 0);
    int status = 0;
    pid_t done = 0;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The game's own saves put a good file back now and then: it is spoilt again until noticed.
    while ((done = ::waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < giveUp) {
        if (fs::exists(file)) std::ofstream(file, std::ios::trunc) << "{\"coins\": ";
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (done == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        FAIL() << "the game did not notice its spoilt file";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == game::Invariants::kExitCode) << howItEnded(status);
    std::ifstream in(logFile);
    const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(said.find("invariant broken: the preference file"), std::string::npos) << said;
}

}  // namespace
}  // namespace soak
