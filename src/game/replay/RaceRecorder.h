#pragma once
#include <string>

#include "game/replay/Recorder.h"

namespace eng {
class Engine;
class InputRecorder;
}  // namespace eng

namespace game {

// Every race of a run is recorded in memory while it runs, from its first frame, as a recording
// of its own: its header holds what the race began from (the saved preferences, the random
// source's state, the physics clock, the screen), so that it replays without the run before it.
// Between races the recording begins anew before every frame that may build a race.
class RaceRecorder {
public:
    // `base`: what every race of the run shares (the game's version, phone, window, adverts, rate).
    RaceRecorder(ReplayHeader base, eng::InputRecorder& input);

    // After every frame's step, with what the frame was given.
    void afterFrame(eng::Engine& engine, int frame, double realSeconds);
    // The race under way ended on this frame: its recording, kept as a clear of `seconds`.
    std::string recordingOf(int frame, double seconds) const;

private:
    ReplayHeader base_;
    Recorder recorder_;
    int seenLoads_ = 0;
    bool racing_ = false;
};

}  // namespace game
