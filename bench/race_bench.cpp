// One whole frame of a race in headless mode, and the start of one: every component of the "Gameplay" scene, the collision
// world and the eight rivals of level 1, with the autopilot riding. The race is started again
// (outside the timing) before the rider reaches the line, so every timed frame is a racing one.
#include <benchmark/benchmark.h>

#include <memory>

#include "game/race/playerControl.h"
#include "game/state/LaunchState.h"
#include "game/state/Prefs.h"
#include "game/tools/Autopilot.h"
#include "platform/backend/headless/HeadlessServices.h"
#include "platform/engine/Engine.h"
#include "scenes/BuildList.h"

namespace {

constexpr double kFrame = 1.0 / 30.0;
// Released at 4 s; past the grid of rivals a little later.
constexpr int kWarmUpFrames = 200;
constexpr float kRestartAt = 450.0f;

void startRace(eng::Engine& engine) {
    game::resetClassWideFields();
    engine.scenes().LoadScene("Gameplay");
    for (int i = 0; i < kWarmUpFrames; ++i) engine.step(kFrame);
}

void BM_RaceFrame(benchmark::State& state) {
    eng::Engine engine(1);
    engine.log().setEcho(false);
    eng::installHeadlessServices(engine, std::make_unique<game::Autopilot>(engine));
    game::prefs(engine).SetInt("EnvNumber", 1);
    game::prefs(engine).SetInt("CycleCount", 1);
    scenes::registerBuildList(engine);
    startRace(engine);
    for (auto _ : state) {
        engine.step(kFrame);
        const game::playerControl* rider = game::playerControl::instance.get();
        if (!rider || rider->transform().position().z > kRestartAt) {
            state.PauseTiming();
            startRace(engine);
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RaceFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// From a new engine to the first frame of a level-10 race, as a headless launch goes (the
// process's own start, loading its libraries, comes on top).
void BM_RaceStart(benchmark::State& state) {
    for (auto _ : state) {
        game::resetClassWideFields();
        eng::Engine engine(1);
        engine.log().setEcho(false);
        eng::installHeadlessServices(engine, std::make_unique<game::Autopilot>(engine));
        game::prefs(engine).SetInt("EnvNumber", 10);
        game::prefs(engine).SetInt("CycleCount", 1);
        scenes::registerBuildList(engine);
        engine.scenes().LoadScene("Gameplay");
        engine.step(kFrame);
        benchmark::DoNotOptimize(game::playerControl::instance.get());
    }
    game::resetClassWideFields();
}
BENCHMARK(BM_RaceStart)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
