/*
 * Measures the cost of one engine step over 200 objects, each with a component that moves it and
 * one that counts up an angle, so the time is mostly the engine's own dispatch of updates.
 */
#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"

namespace {

// Two kinds of ticking component, like a rider and its wheels.
class Mover : public eng::Component {
public:
    void Update() override { transform().Translate({0.0f, 0.0f, 5.0f * engine().time().deltaTime()}); }
};
class Spinner : public eng::Component {
public:
    void FixedUpdate() override { angle += 100.0f * engine().time().deltaTime(); }
    void LateUpdate() override {
        // One subtraction per frame is enough while a frame adds less than 360: 361 becomes 1.
        if (angle > 360.0f) angle -= 360.0f;
    }
    float angle = 0.0f;
};

void BM_EngineFrame200Objects(benchmark::State& state) {
    eng::Engine engine;
    engine.log().setEcho(false);
    for (int i = 0; i < 200; ++i) {
        auto& o = engine.CreateObject("o" + std::to_string(i));
        o.AddComponent<Mover>();
        o.AddComponent<Spinner>();
    }
    // One untimed step first keeps work that only a first frame does out of the figures.
    engine.step(1.0 / 30.0);
    for (auto _ : state) engine.step(1.0 / 30.0);
}
BENCHMARK(BM_EngineFrame200Objects)->Unit(benchmark::kMicrosecond);

}  // namespace
