// The road world inside the real race scene, ridden by the autopilot: nothing is made or removed
// during a race, a race meets every kind of object again and again, and the coins on offer let a
// fair collector buy the faster bicycles in a few races.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/race/playerControl.h"
#include "game/racecontrol/SimpleGUI.h"
#include "game/racecontrol/boostercollision.h"
#include "game/racecontrol/coinCounter.h"
#include "game/scenery/CanvasMove.h"
#include "game/scenery/bikeMovement.h"
#include "game/scenery/cycleMove.h"
#include "game/state/LaunchState.h"
#include "game/tools/CameraShake.h"
#include "game/state/Prefs.h"
#include "game/tools/Autopilot.h"
#include "platform/backend/headless/HeadlessServices.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "scenes/BuildList.h"

namespace worldtest {
namespace {

constexpr double kRaceFrame = 1.0 / 30.0;
constexpr int kFrameLimit = 8000;

class WholeRaceTest : public ::testing::Test {
protected:
    eng::Engine e{1};
    eng::GameObject* rider = nullptr;

    void SetUp() override {
        game::resetClassWideFields();
        e.log().setEcho(false);
        e.app().setDevelopmentRun(true);
        eng::installHeadlessServices(e, std::make_unique<game::Autopilot>(e));
        scenes::registerBuildList(e);
    }
    void TearDown() override { game::resetClassWideFields(); }

    // The race is built and has had its first frame.
    void load(int level) {
        game::prefs(e).SetInt("EnvNumber", level);
        game::prefs(e).SetInt("CycleCount", 1);
        e.scenes().LoadScene("Gameplay");
        e.step(kRaceFrame);
        rider = e.FindWithTag("Player");
        ASSERT_NE(rider, nullptr);
    }
    static bool decided() { return game::SimpleGUI::isGameOver || game::SimpleGUI::isLevelclear; }
    // Rides to the end of the race and a few seconds on, into the end screen; `each` runs after
    // every frame.
    void ride(const std::function<void()>& each = {}) {
        int after = -1;
        for (int i = 0; i < kFrameLimit && after != 0; ++i) {
            e.step(kRaceFrame);
            if (each) each();
            if (after < 0 && decided()) after = 4 * 30;
            if (after > 0) --after;
        }
        ASSERT_TRUE(decided()) << "the race did not end";
    }
};

TEST_F(WholeRaceTest, NothingIsMadeOrRemovedDuringARace) {
    load(10);
    std::vector<eng::Ref<eng::GameObject>> before;
    for (const auto& o : e.objects()) before.emplace_back(o.get());
    ride();
    EXPECT_TRUE(game::SimpleGUI::isLevelclear);
    EXPECT_EQ(e.objectCount(), static_cast<int>(before.size()));
    int gone = 0;
    for (const auto& o : before) gone += !o;
    EXPECT_EQ(gone, 0);
}

// Counts how often the rider goes by an object of each kind: the object is ahead of the rider in
// one frame and level with or behind it in the next, or it is taken and jumps on ahead.
class Meetings {
public:
    Meetings(eng::Engine& engine, eng::GameObject& rider) : rider_(&rider) {
        for (const auto& o : engine.objects()) {
            const std::string kind = kindOf(*o);
            if (!kind.empty()) watched_.push_back({eng::Ref<eng::GameObject>(o.get()), kind, 0.0f});
        }
        for (auto& w : watched_) w.ahead = aheadOf(w);
    }
    void afterFrame() {
        for (auto& w : watched_) {
            const float now = aheadOf(w);
            const bool passed = w.ahead > 0.0f && now <= 0.0f;
            const bool taken = w.ahead > 0.0f && w.ahead < kTouching && now - w.ahead > kJump;
            if (passed || taken) ++count_[w.kind];
            w.ahead = now;
        }
    }
    int operator[](const std::string& kind) const {
        const auto it = count_.find(kind);
        return it == count_.end() ? 0 : it->second;
    }

private:
    static constexpr float kTouching = 3.0f;
    static constexpr float kJump = 20.0f;
    struct Watched {
        eng::Ref<eng::GameObject> object;
        std::string kind;
        float ahead;
    };
    static std::string kindOf(const eng::GameObject& o) {
        const std::string& n = o.name();
        if (o.GetComponent<game::boostercollision>()) {
            if (game::boostercollision::isBoost(n)) return "boost";
            if (game::boostercollision::isLife(n)) return "life";
            if (game::boostercollision::isRed(n)) return "red";
            if (game::boostercollision::isCoinSet(n)) return "coin set";
        }
        if (n == game::coinCounter::kGoldCoin) return "gold coin";
        if (o.GetComponent<game::cycleMove>() && o.CompareTag("Hurdle")) return "traffic";
        if (o.GetComponent<game::CanvasMove>() && o.CompareTag("Hurdle")) return "moving hurdle";
        if (o.GetComponent<game::CanvasMove>() && n != "CanvasWorld") return "sign";
        if (o.GetComponent<game::bikeMovement>()) return "prop bicycles";
        return "";
    }
    float aheadOf(const Watched& w) const {
        return w.object ? w.object->transform().position().z - rider_->transform().position().z : 0.0f;
    }
    eng::GameObject* rider_;
    std::vector<Watched> watched_;
    std::map<std::string, int> count_;
};

TEST_F(WholeRaceTest, EveryRaceMeetsEachKindSeveralTimes) {
    for (int level : {1, 10}) {
        SCOPED_TRACE("level " + std::to_string(level));
        load(level);
        Meetings met(e, *rider);
        ride([&] { met.afterFrame(); });
        for (const char* kind : {"boost", "red", "coin set", "traffic", "moving hurdle", "sign", "prop bicycles"})
            EXPECT_GE(met[kind], 2) << kind;
        for (const char* kind : {"boost", "red", "coin set", "traffic", "sign", "prop bicycles"})
            EXPECT_GE(met[kind], 3) << kind;
        // One life pickup: it stays in place in level 1 and comes round three times in level 10.
        EXPECT_EQ(met["life"], level == 1 ? 1 : 3);
    }
}

TEST_F(WholeRaceTest, RestingShakeLeavesTheBoostCameraAlone) {
    load(1);
    eng::Camera* lens = eng::Camera::main(e);
    ASSERT_NE(lens, nullptr);
    ASSERT_NE(lens->GetComponent<game::CameraShake>(), nullptr);
    int boosting = 0;
    ride([&] {
        if (!game::playerControl::raceRunning()) return;
        const glm::vec3 at = lens->transform().localPosition();
        if (game::playerControl::isBoost) {
            ++boosting;
            EXPECT_EQ(at, glm::vec3(0.0f, 1.1f, -2.79f));
        } else {
            EXPECT_EQ(at, glm::vec3(0.0f, 1.082f, -1.966f));
        }
    });
    EXPECT_GT(boosting, 0);
}

TEST_F(WholeRaceTest, CoinsOnOfferBuyTheFasterBicyclesSoon) {
    load(1);
    Meetings met(e, *rider);
    ride([&] { met.afterFrame(); });
    const int offered = met["gold coin"];
    // Taking every second coin of the shortest race: bicycle 2 (100) within three races, then
    // bicycle 3 (300 more) within twelve.
    EXPECT_GE(3 * (offered / 2), 100) << offered;
    EXPECT_GE(12 * (offered / 2), 400) << offered;
    EXPECT_GT(game::coinCounter::newcounter, 0);
}

}  // namespace
}  // namespace worldtest
