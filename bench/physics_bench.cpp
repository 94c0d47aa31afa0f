/*
 * Measures one physics tick over 80 moving box colliders. Each pass moves every object by hand,
 * lets the physics world do its work after a fixed update, then casts rays against the result. The
 * engine itself is never stepped, so scripts and frame handling stay out of the time.
 */
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

using namespace eng;

namespace {

// A race's worth of colliders: the rider, eight rivals around it, and pickups, hurdles and traffic
// spread along the lanes. Everything moves along +z; what runs off the end comes round again, as
// recycled pickups do.
struct Race {
    static constexpr float kTrackLength = 1500.0f;
    static constexpr float kTick = 0.02f;

    Engine engine;
    // Must stay declared after engine: members are initialised in order, and this reference is
    // taken from it.
    PhysicsWorld& world = physics(engine);
    // Parallel to speeds: entry i of both belongs to the same object, so add() pushes to the two
    // together.
    std::vector<Transform*> movers;
    std::vector<float> speeds;
    std::vector<Transform*> riders;  // rider first, then the rivals

    Race() {
        Random& rnd = engine.random();
        auto add = [&](const char* name, glm::vec3 at, glm::vec3 size, bool trigger, bool body, float speed) {
            GameObject& o = engine.CreateObject(name);
            o.transform().setPosition(at);
            auto& c = o.AddComponent<BoxCollider>();
            c.size = size;
            c.isTrigger = trigger;
            if (body) o.AddComponent<Rigidbody>();
            movers.push_back(&o.transform());
            speeds.push_back(speed);
            return &o.transform();
        };
        riders.push_back(add("Player", {-12.0f, 0.8f, 0.0f}, {0.5f, 1.6f, 1.8f}, false, true, 12.0f));
        for (int i = 0; i < 8; ++i)
            riders.push_back(add("cycle", {rnd.Range(-13.5f, -10.5f), 0.8f, rnd.Range(-10.0f, 20.0f)},
                                 {0.5f, 1.6f, 1.8f}, false, true, rnd.Range(10.0f, 13.0f)));
        for (int i = 0; i < 71; ++i) {
            // Every third object, from i = 0, is a solid hurdle: 24 of the 71, leaving 47
            // triggers.
            const bool trigger = i % 3 != 0;
            add(trigger ? "pickup" : "Hurdle", {rnd.Range(-14.0f, -10.0f), 0.5f, rnd.Range(0.0f, kTrackLength)},
                trigger ? glm::vec3(0.8f) : glm::vec3(1.5f, 1.5f, 3.0f), trigger, false, rnd.Range(0.0f, 8.0f));
        }
        // Hands the starting positions to the world once, before the first timed tick.
        world.SyncTransforms();
    }

    void move() {
        for (size_t i = 0; i < movers.size(); ++i) {
            glm::vec3 p = movers[i]->localPosition();
            p.z += speeds[i] * kTick;
            // One subtraction is enough, since the fastest object covers at most 13 * 0.02 = 0.26
            // a tick: 1500.1 comes round to 0.1.
            if (p.z > kTrackLength) p.z -= kTrackLength;
            movers[i]->setLocalPosition(p);
        }
    }

    // The rivals' three probes, the camera's line of sight and a few more.
    int probes() {
        int hits = 0;
        RaycastHit hit;
        for (size_t i = 1; i < riders.size(); ++i) {
            // The box is 1.8 long, so 0.95 ahead of its centre lies just beyond its front face at
            // 0.9 and the rays start outside the rival's own collider.
            const glm::vec3 front = riders[i]->localPosition() + glm::vec3(0.0f, 0.0f, 0.95f);
            hits += world.Raycast(front, {0, 0, 1}, hit, 0.8f);
            hits += world.Raycast(front - glm::vec3(0.12f, 0, 0), {-1, 0, 0}, hit, 0.25f);
            hits += world.Raycast(front + glm::vec3(0.12f, 0, 0), {1, 0, 0}, hit, 0.25f);
        }
        const glm::vec3 rider = riders[0]->localPosition();
        // Six rays point backwards from 2 ahead of the rider, at 1.0 to 2.0 above its centre; its
        // own box reaches only 0.8 up, so they pass over it.
        for (int i = 0; i < 6; ++i)
            hits += world.Raycast(rider + glm::vec3(0.0f, 1.0f + 0.2f * i, 2.0f), {0, 0, -1}, hit, 5.0f);
        return hits;
    }
};

void BM_PhysicsTick(benchmark::State& state) {
    Race race;
    for (auto _ : state) {
        race.move();
        race.world.afterFixedUpdate(race.engine);
        // Using the hit count keeps the compiler from dropping the raycasts as dead code.
        benchmark::DoNotOptimize(race.probes());
    }
}
BENCHMARK(BM_PhysicsTick)->Unit(benchmark::kMicrosecond);

}  // namespace
