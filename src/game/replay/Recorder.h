#pragma once
#include <cstddef>
#include <optional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "game/replay/Replay.h"

namespace eng {
class Engine;
class InputRecorder;
}  // namespace eng

namespace game {

// Writes a run down as a recording: its header, the input the InputRecorder saw, and after each
// frame what is not input (the frame time when it changes: every frame of a window run, the
// scenes' rate changes of a headless one; the screen size when it changes; and every kCheckEvery
// frames the checks of the game's state).
class Recorder {
public:
    // Often enough to name the frame where a replay parts from its run, cheap enough to be always on.
    static constexpr int kCheckEvery = 30;
    // A recording ends before it grows past what a replay reads; this much is left for its last
    // frame's lines and its end line.
    static constexpr std::size_t kRoomAtTheEnd = 64 * 1024;

    Recorder(ReplayHeader header, eng::InputRecorder& input);

    // After the frame's step: `realSeconds` is what the frame was given.
    void afterFrame(eng::Engine& engine, int frame, double realSeconds);
    void focusLost(int frame);
    // Where the rider was at this race clock: a kept race's pose track, which its ghost rides.
    void pose(int frame, double raceClock, glm::vec3 at);
    // The whole recording, its last frame `endFrame` (or the frame it became full); a kept best race
    // names the seconds of its clear.
    std::string text(int endFrame, std::optional<double> best = std::nullopt) const;
    // It reached the largest size a replay reads and ended on that frame: nothing after it is written.
    bool full() const { return fullAt_.has_value(); }
    std::optional<int> fullAt() const { return fullAt_; }
    const ReplayHeader& header() const { return header_; }
    // Begins a new recording at `firstFrame`, which it calls 1 (a race's, mid-run).
    void restart(ReplayHeader header, int firstFrame);

private:
    ReplayHeader header_;
    eng::InputRecorder& input_;
    std::optional<glm::ivec2> screen_;
    std::optional<double> frameTime_;  // the last dt written
    std::size_t headerBytes_ = 0;
    std::optional<int> fullAt_;
};

}  // namespace game
