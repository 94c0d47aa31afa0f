// The ghost of the level's best race in a whole race: it rides on the race clock where its kept
// race did, when one is kept and the switch is on, and the race ends exactly as it would alone.
#include <fstream>

#include "RaceRun.h"

#include "game/race/GhostRider.h"
#include "game/racecontrol/SimpleGUI.h"
#include "game/replay/Ghosts.h"
#include "game/replay/Replay.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"

using namespace racetest;

namespace {

// The kept clear of level 1: a ghost in the right column at 10 m/s, a clear of 40.5 s.
constexpr double kBest = 40.5;
std::string keptRace() {
    game::ReplayHeader h;
    h.game = "test";
    h.scene = "Gameplay";
    h.random = std::make_pair(uint64_t{1}, uint64_t{2});
    h.physics = 0.0;
    h.best = kBest;
    h.prefs["EnvNumber"] = int32_t{1};
    h.prefs["CycleCount"] = int32_t{2};
    std::string out = h.lines();
    for (int s = 0; s <= 41; ++s)
        out += std::to_string(1 + s * 30) + " pose " + std::to_string(s) + " -11 0 " + std::to_string(10 * s) + "\n";
    return out + "1245 end\n";
}

struct Raced {
    std::string result;  // the end-of-race line
    bool ghost = false;
    std::string comparison;
    std::string log;
};

}  // namespace

class GhostRaceTest : public RaceTest {
protected:
    // An autopilot race of level 1 with `kept` as the level's kept race ("": none) and the switch
    // as given ("": never set).
    Raced race(const std::string& kept, const std::string& ghostOn) {
        const auto folder = dir / ("run-" + std::to_string(++runs_));
        std::filesystem::create_directories(folder / "replays");
        if (!kept.empty()) std::ofstream(folder / "replays" / "level-1.replay", std::ios::binary) << kept;
        RaceRun run(folder);
        run.engine.addService(std::make_unique<game::Ghosts>(folder / "replays"));
        if (!ghostOn.empty()) run.prefs().SetString("GhostOn", ghostOn);
        run.autopilot();
        run.start(1);
        Raced out;
        run.frames(kReleaseFrame + 150);
        if (auto* ghost = run.engine.FindObjectOfType<game::GhostRider>()) {
            out.ghost = true;
            // Where its kept race was at this race clock, and nothing of the race can touch it.
            const double clock = ghost->raceClock();
            EXPECT_NEAR(clock, (kReleaseFrame + 150) * kFrame, 1e-6);
            EXPECT_NEAR(ghost->transform().position().z, 10.0 * clock, 1e-3);
            EXPECT_FLOAT_EQ(ghost->transform().position().x, -11.0f);
            EXPECT_EQ(ghost->gameObject().GetComponentInChildren<eng::Collider>(true), nullptr);
            EXPECT_EQ(ghost->gameObject().GetComponentInChildren<eng::Rigidbody>(true), nullptr);
            EXPECT_TRUE(ghost->gameObject().tag().empty() || ghost->gameObject().tag() == "Untagged");
        }
        const auto result = run.untilEnd();
        EXPECT_TRUE(result.has_value());
        if (!result) return out;
        out.result = result->json();
        if (auto* race = run.engine.FindObjectOfType<game::SimpleGUI>(true); race && race->LvlClearPanel)
            if (auto* line = race->LvlClearPanel->findChild("GhostComparison"))
                if (auto* text = line->GetComponent<eng::Text>()) out.comparison = text->text;
        for (const auto& l : run.engine.log().lines()) out.log += l + "\n";
        // What the end screen says of a clear is its seconds against the best's.
        if (out.ghost) {
            EXPECT_EQ(out.comparison, game::GhostRider::comparison(result->seconds, kBest));
        }
        return out;
    }
    int runs_ = 0;
};

TEST_F(GhostRaceTest, TheBestRaceRidesWhenKeptAndWantedAndTheRaceEndsAsItWouldAlone) {
    const Raced alone = race("", "");
    ASSERT_FALSE(alone.result.empty());
    EXPECT_FALSE(alone.ghost);
    EXPECT_EQ(alone.log.find("ghost"), std::string::npos) << "a level never cleared says nothing of a ghost";

    const struct {
        const char* what;
        std::string kept, ghostOn;
        bool rides;
        const char* said;
    } cases[] = {
        {"kept, the switch never set", keptRace(), "", true, "ghost: the best race of level 1"},
        {"kept, switched on", keptRace(), "True", true, "ghost: the best race of level 1"},
        {"kept, switched off", keptRace(), "False", false, nullptr},
        {"damaged", keptRace().substr(0, 300) + "\n7 pose x\n", "True", false, "ghost: no ghost from"},
        {"another level's", keptRace() + "0 pref EnvNumber int 4\n", "True", false, "not of level 1"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        const Raced r = race(k.kept, k.ghostOn);
        EXPECT_EQ(r.ghost, k.rides);
        // Ranking, coins, boosts, frames and seconds: the same line with a ghost or without.
        EXPECT_EQ(r.result, alone.result);
        if (k.said) {
            EXPECT_NE(r.log.find(k.said), std::string::npos) << r.log;
        } else {
            EXPECT_EQ(r.log.find("ghost:"), std::string::npos) << r.log;
        }
        if (k.rides) {
            EXPECT_NE(r.comparison.find("than your best"), std::string::npos) << r.comparison;
        } else {
            EXPECT_TRUE(r.comparison.empty()) << r.comparison;
        }
    }
}

// A race lost to four bumps is compared where the player last got down the road, not with the
// seconds spent on the ground and in the revive offer.
TEST_F(GhostRaceTest, ALostRaceIsComparedWhereThePlayerLastRode) {
    std::filesystem::create_directories(dir / "replays");
    std::ofstream(dir / "replays" / "level-1.replay", std::ios::binary) << keptRace();
    RaceRun run(dir);
    run.engine.addService(std::make_unique<game::Ghosts>(dir / "replays"));
    // Up held all the way, swerving left and right into whatever comes.
    std::string swerve = "1 key down UpArrow\n";
    for (int f = 1; f < 2000; f += 80)
        swerve += std::to_string(f) + " key down LeftArrow\n" + std::to_string(f + 40) + " key up LeftArrow\n" +
                  std::to_string(f + 40) + " key down RightArrow\n" + std::to_string(f + 80) + " key up RightArrow\n";
    run.script(swerve, false);
    run.start(1);
    const auto result = run.untilEnd();
    ASSERT_TRUE(result.has_value());
    ASSERT_EQ(result->outcome, "gameover");
    auto* ghost = run.engine.FindObjectOfType<game::GhostRider>();
    ASSERT_NE(ghost, nullptr);
    auto* race = run.engine.FindObjectOfType<game::SimpleGUI>(true);
    eng::GameObject* line = race->gmOvrpanel->findChild("GhostComparison");
    ASSERT_NE(line, nullptr);
    const std::string said = line->GetComponent<eng::Text>()->text;
    EXPECT_NE(said.find("than your best"), std::string::npos) << said;
    const float z = run.engine.FindWithTag("Player")->transform().position().z;
    const std::string withTheFall = game::GhostRider::comparison(ghost->raceClock(), *ghost->track.clockAt(z));
    EXPECT_NE(said, withTheFall) << "the fall's seconds were counted as riding";
}
