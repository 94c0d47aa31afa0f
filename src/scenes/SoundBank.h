#pragma once
// The game's sounds, made in code: UI click, riding loop, bumps, pickups, the hurdle horn and the
// three music loops. Each clip is made the first time it is asked for and kept for the engine's life,
// so every source that plays "coin" shares one buffer. Noise comes from the bank's own fixed-seed
// generator, never from the engine's Random: making a sound must not change a race.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace eng {
class AudioClip;
class Engine;
class Log;
}  // namespace eng

namespace scenes {

class SoundBank {
public:
    static constexpr int kRate = 22050;
    // Peak level of every clip: -6 dBFS, leaving the mixer room to layer sounds.
    static constexpr float kPeak = 0.5f;
    // What stands in for a name the bank does not know.
    static constexpr float kSilentSeconds = 0.1f;

    // The names the bank can make, in a fixed order (for tools that list them).
    static std::vector<std::string_view> names();
    // Whether the clip is meant to loop (riding sound and music).
    static bool loops(std::string_view name);

    // The clip of that name, made on first use. An unknown name is said once in the log and gets a
    // short silent clip; never nullptr. Clips are shared: do not change their samples.
    std::shared_ptr<eng::AudioClip> clip(const std::string& name, eng::Log& log);

private:
    std::unordered_map<std::string, std::shared_ptr<eng::AudioClip>> clips_;
};

// The engine's sound bank (added on first use) gives the named clip.
std::shared_ptr<eng::AudioClip> sound(eng::Engine& engine, const std::string& name);

}  // namespace scenes
