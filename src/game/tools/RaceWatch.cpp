/*
 * Turns the class-wide race fields into one result per race and the saved preferences into a
 * progress summary. A change of the scene load count makes afterFrame drop the old race and, in
 * the race scene, call begin, which records the starting values. Each later frame adds up rises
 * against the previous frame, which is why afterFrame must run after every frame. When an end flag
 * and its panel agree, sum builds the result; unfinished builds the same from a race still under
 * way.
 */
#include "game/tools/RaceWatch.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "game/race/playerControl.h"
#include "game/race/playerPos.h"
#include "game/racecontrol/SimpleGUI.h"
#include "game/racecontrol/boostercollision.h"
#include "game/racecontrol/coinCounter.h"
#include "game/state/Prefs.h"

namespace game {

namespace {
constexpr int kLevels = 10;
}

std::string RaceResult::json() const {
    // The ordered variant keeps the keys as inserted; the plain json type would sort them by name.
    nlohmann::ordered_json j;
    j["level"] = level;
    j["outcome"] = outcome;
    j["position"] = position;
    j["lastPos"] = lastPos;
    j["coins"] = coins;
    j["boosts"] = boosts;
    j["boostsTaken"] = boostsTaken;
    j["lives"] = lives;
    j["frames"] = frames;
    // 83.45678 seconds become 83457 / 1000 = 83.457.
    j["seconds"] = std::round(seconds * 1000.0) / 1000.0;
    return j.dump();
}

SavedProgress SavedProgress::of(const eng::PrefsStore& prefs) {
    SavedProgress p;
    p.coins = prefs.GetInt("coins");
    // Level 1 has no key; a cleared level k leaves "EnvNumber"k+1, only its presence counts.
    p.levels.push_back(1);
    for (int level = 2; level <= kLevels; ++level)
        if (prefs.HasKey("EnvNumber" + std::to_string(level))) p.levels.push_back(level);
    p.bicycles.push_back(1);
    // Only the exact text "true" counts as owned.
    if (prefs.GetString("cycleA") == "true") p.bicycles.push_back(2);
    if (prefs.GetString("cycleB") == "true") p.bicycles.push_back(3);
    return p;
}

std::string SavedProgress::json() const {
    nlohmann::ordered_json j;
    j["summary"] = true;
    j["coins"] = coins;
    j["levels"] = levels;
    j["bicycles"] = bicycles;
    return j.dump();
}

void RaceWatch::begin(eng::Engine& engine) {
    racing_ = true;
    // Read once at the start, so a change of the preference during the race does not alter the
    // level reported.
    level_ = prefs(engine).GetInt("EnvNumber");
    firstFrame_ = engine.time().frameCount();
    // The clock had already moved by the first frame's step when the scene was built.
    startTime_ = engine.time().timeExact() - engine.time().deltaTime();
    boosts_ = 0;
    wasBoosting_ = false;
    boostsTaken_ = 0;
    lives_ = 0;
    // The counts carried into the race are the baseline, so only what is picked up from here on is
    // added.
    lastBoostCount_ = boostercollision::boostCount;
    lastLifeCount_ = boostercollision::LifeCount;
    race_.reset(engine.FindObjectOfType<SimpleGUI>(true));
}

std::optional<RaceResult> RaceWatch::afterFrame(eng::Engine& engine) {
    const auto& scenes = engine.scenes();
    // A race replaced by another load before its end screen gives no result; reloading the same
    // scene starts a new one.
    if (scenes.loadCount() != seenLoads_) {
        seenLoads_ = scenes.loadCount();
        racing_ = false;
        if (scenes.activeName() == kRaceScene) begin(engine);
    }
    if (!racing_) return std::nullopt;

    // Counts the change from off to on, so a boost lasting many frames is one boost.
    if (playerControl::isBoost && !wasBoosting_) ++boosts_;
    wasBoosting_ = playerControl::isBoost;
    // A count going 2, 3, 2 adds one: the fall adds nothing but lowers the baseline, so the next
    // pickup counts again.
    if (boostercollision::boostCount > lastBoostCount_) boostsTaken_ += boostercollision::boostCount - lastBoostCount_;
    if (boostercollision::LifeCount > lastLifeCount_) lives_ += boostercollision::LifeCount - lastLifeCount_;
    lastBoostCount_ = boostercollision::boostCount;
    lastLifeCount_ = boostercollision::LifeCount;

    // The end screen is what the player sees as the end; a scene without one ends on the flag.
    auto shows = [](const eng::Ref<eng::GameObject>& panel) { return !panel || panel->activeInHierarchy(); };
    SimpleGUI* race = race_.get();
    const char* outcome = nullptr;
    // A missing panel counts as shown. Until an existing panel is active the race goes on, and
    // level clear wins if both ends apply.
    if (SimpleGUI::isLevelclear && (!race || shows(race->LvlClearPanel)))
        outcome = "levelclear";
    else if (SimpleGUI::isGameOver && (!race || shows(race->gmOvrpanel)))
        outcome = "gameover";
    if (!outcome) return std::nullopt;
    // Cleared so that the end is reported once, although the flags may stay set on the following
    // frames.
    racing_ = false;
    ++ended_;
    return sum(engine, outcome);
}

std::optional<RaceResult> RaceWatch::unfinished(const eng::Engine& engine) const {
    if (!racing_) return std::nullopt;
    return sum(engine, "unfinished");
}

RaceResult RaceWatch::sum(const eng::Engine& engine, const std::string& outcome) const {
    RaceResult r;
    r.level = level_;
    r.outcome = outcome;
    r.position = playerPos::player_Pos;
    r.lastPos = playerPos::lastPos;
    r.coins = coinCounter::newcounter;
    r.boosts = boosts_;
    r.boostsTaken = boostsTaken_;
    r.lives = lives_;
    // Both end frames count: from frame 100 to frame 159 makes 60.
    r.frames = engine.time().frameCount() - firstFrame_ + 1;
    r.seconds = engine.time().timeExact() - startTime_;
    return r;
}

}  // namespace game
