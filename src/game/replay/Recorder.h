#pragma once
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "game/replay/Replay.h"

namespace eng {
class Engine;
class InputRecorder;
}  // namespace eng

namespace game {

// Writes a run down as a recording: its header, the input the InputRecorder saw, and after each
// frame what is not input (the frame time of a window run, the screen size when it changes, and
// every kCheckEvery frames the checks of the game's state).
class Recorder {
public:
    // Often enough to name the frame where a replay parts from its run, cheap enough to be always on.
    static constexpr int kCheckEvery = 30;

    Recorder(ReplayHeader header, eng::InputRecorder& input);

    // After the frame's step: `realSeconds` is what the frame was given.
    void afterFrame(eng::Engine& engine, int frame, double realSeconds);
    void focusLost(int frame);
    // The whole recording, its last frame `endFrame`.
    std::string text(int endFrame) const;
    const ReplayHeader& header() const { return header_; }

private:
    ReplayHeader header_;
    eng::InputRecorder& input_;
    std::optional<glm::ivec2> screen_;
};

}  // namespace game
