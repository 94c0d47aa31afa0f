#pragma once
#include <cstdint>
#include <glm/vec3.hpp>

namespace eng {

// The one seeded random source of a run. Same seed, same race.
class Random {
public:
    explicit Random(uint64_t seed = 1) { setSeed(seed); }
    void setSeed(uint64_t seed);
    uint64_t seed() const { return seed_; }
    // Where the source is in its sequence: a recording of a race starts it where the race did.
    struct State {
        uint64_t a = 0, b = 0;
    };
    State state() const { return {state_[0], state_[1]}; }
    void setState(State s) {
        state_[0] = s.a;
        state_[1] = s.b;
    }

    // Integer in [min, max): max itself is never returned; min when max <= min.
    int Range(int min, int max);
    // Float in [min, max], both ends included.
    float Range(float min, float max);
    // Float in [0, 1].
    float value();
    // A point inside the unit sphere.
    glm::vec3 insideUnitSphere();

private:
    uint64_t next();
    uint64_t seed_ = 1;
    uint64_t state_[2] = {0, 0};
};

}  // namespace eng
