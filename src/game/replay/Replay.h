#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/backend/headless/InputScript.h"
#include "platform/prefs/PrefsStore.h"

namespace eng {
class Engine;
class Log;
}  // namespace eng

namespace game {

// What shapes a recorded run before its first frame: the header lines (frame 0) of a recording.
struct ReplayHeader {
    std::string game;  // the version line of the game that recorded it
    uint64_t seed = 1;
    std::string scene;  // empty: the splash
    int level = 0, bike = 0, fps = 0;
    bool phone = false;
    bool window = false;  // recorded in a window: the adverts behave as a window's
    std::string ads;
    bool adverts = false;  // the ad networks had been started (by the splash) when it began
    std::optional<glm::ivec2> screen;
    eng::PrefsStore::Values prefs;  // the saved preferences at the start
    std::optional<double> best;     // a kept best race: the seconds of its clear
    // A race's recording starts where the race did, mid-run: the random source and the physics clock.
    std::optional<std::pair<uint64_t, uint64_t>> random;
    std::optional<double> physics;

    // The header's lines, "0 <setting> ..." each; a preference that a line cannot hold is left out.
    std::string lines() const;
};

// A recording read back: the input to play and what is not input (the frame times of a window
// run, the screen size, the focus losses, the checks of the game's state and the last frame).
// A damaged line is refused with its line number, as an input script's is, and the rest plays.
class Replay {
public:
    static Replay load(const std::string& path, eng::Log& log);
    static Replay parse(std::string_view text, eng::Log& log);

    const ReplayHeader& header() const { return header_; }
    const eng::InputScript& script() const { return script_; }
    // The last frame of the recorded run (its "end" line; without one, its last line's frame).
    int endFrame() const { return endFrame_; }
    // The real seconds of that frame: its dt line's, or the last one before it (none: the run's own).
    std::optional<double> frameTime(int frame) const;
    std::optional<glm::ivec2> screenFrom(int frame) const;
    bool focusLostAfter(int frame) const;
    // It has no end line: the file was cut short, and plays only as far as it goes.
    bool cut() const { return cut_; }

    // Compares the checks of this frame with the game as it is now. The first mismatch is logged
    // ("replay diverges at frame N: ...") and kept; later ones are not looked at.
    void verify(int frame, eng::Engine& engine);
    bool diverged() const { return divergedAt_ > 0; }
    int divergedAt() const { return divergedAt_; }

    // The state a recording checks, as its check lines hold it: ("scene", name) and, in a race,
    // ("rider", "x y z speed").
    static std::vector<std::pair<std::string, std::string>> checksOf(eng::Engine& engine);

private:
    static Replay from(eng::InputScript script, eng::Log& log);
    void setting(const eng::ScriptEvent& ev, eng::Log& log);

    ReplayHeader header_;
    eng::InputScript script_;
    std::map<int, double> frameTimes_;
    std::map<int, glm::ivec2> screens_;
    std::vector<int> focusLost_;
    std::multimap<int, std::pair<std::string, std::string>> checks_;
    int endFrame_ = 0;
    int divergedAt_ = 0;
    bool cut_ = false;
};

}  // namespace game
