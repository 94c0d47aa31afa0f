#pragma once
// Whole races on the real "Gameplay" scene, headless, as the game runs them: the build list, the
// headless services, and a player that is an input script or the autopilot.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "game/state/LaunchState.h"
#include "game/state/Prefs.h"
#include "game/tools/Autopilot.h"
#include "game/tools/RaceWatch.h"
#include "platform/backend/headless/HeadlessServices.h"
#include "platform/backend/headless/ScriptedInputSource.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "scenes/BuildList.h"

namespace racetest {

inline constexpr double kFrame = 1.0 / 30.0;
// The riders are released 4 s into the race: frame 120 at 30 frames a second.
inline constexpr int kReleaseFrame = 120;
// More than any race of the ten levels needs.
inline constexpr int kRaceFrameLimit = 8000;

// Screen points (origin bottom-left) in the middle of the rider's push and brake areas on the
// 1280x720 screen of a headless run.
inline constexpr float kPushX = 0.91f * 1280.0f;
inline constexpr float kPushY = 720.0f - (0.64f * 720.0f + 0.06f * 1280.0f * 217.0f / 143.0f);
inline constexpr float kBrakeX = 0.095f * 1280.0f;
inline constexpr float kBrakeY = 720.0f - (0.74f * 720.0f + 0.06f * 1280.0f * 144.0f / 133.0f);

// One run of the app: an engine, its saved preferences in a folder of its own, the build list.
class RaceRun {
public:
    explicit RaceRun(const std::filesystem::path& saveDir, uint64_t seed = 1) : engine(seed), dir_(saveDir) {
        game::resetClassWideFields();
        engine.log().setEcho(false);
        engine.addService(std::make_unique<eng::PrefsStore>(dir_ / "prefs.json", engine.log()));
    }

    // Plays a script; phone: touches and tilt, otherwise the desktop keys.
    void script(const std::string& text, bool phone) {
        engine.app().setDevelopmentRun(!phone);
        eng::installHeadlessServices(engine, std::make_unique<eng::ScriptedInputSource>(
                                                 eng::InputScript::parse(text, engine.log())));
    }
    game::Autopilot& autopilot(bool phone = false, bool rideOn = false) {
        engine.app().setDevelopmentRun(!phone);
        auto pilot = std::make_unique<game::Autopilot>(engine, rideOn);
        game::Autopilot& ref = *pilot;
        eng::installHeadlessServices(engine, std::move(pilot));
        return ref;
    }

    // Loads the race for a level and a bicycle, as the level buttons leave the keys.
    void start(int level, int bike = 1) {
        game::prefs(engine).SetInt("EnvNumber", level);
        game::prefs(engine).SetInt("CycleCount", bike);
        scenes::registerBuildList(engine);
        engine.scenes().LoadScene("Gameplay");
    }

    // Frames until the end screen of the race shows, or nothing within the limit.
    std::optional<game::RaceResult> untilEnd(int limit = kRaceFrameLimit) {
        for (int i = 0; i < limit; ++i) {
            engine.step(kFrame);
            if (auto r = watch.afterFrame(engine)) return r;
        }
        return std::nullopt;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine.step(kFrame);
            watch.afterFrame(engine);
        }
    }

    eng::PrefsStore& prefs() { return game::prefs(engine); }
    // What a later run of the app would read from the disk.
    std::unique_ptr<eng::PrefsStore> saved() { return std::make_unique<eng::PrefsStore>(dir_ / "prefs.json", engine.log()); }

    eng::Engine engine;
    game::RaceWatch watch;

private:
    std::filesystem::path dir_;
};

// A fresh folder per test, removed afterwards.
class RaceTest : public ::testing::Test {
protected:
    std::filesystem::path dir;

    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("race-" + std::to_string(getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        game::resetClassWideFields();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

}  // namespace racetest
