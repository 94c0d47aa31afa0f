#pragma once
#include <optional>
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
    // A pose line this often on the race clock: smooth enough between two, a few kB a minute.
    static constexpr double kPoseEvery = 0.05;

    // `base`: what every race of the run shares (the game's version, phone, window, adverts, rate).
    RaceRecorder(ReplayHeader base, eng::InputRecorder& input);

    // Before the run's first scene is loaded: a run started in a race records that race from
    // frame 1 with all it began from, as every later race is.
    void begin(eng::Engine& engine);

    // After every frame's step, with what the frame was given.
    void afterFrame(eng::Engine& engine, int frame, double realSeconds);
    // The window lost the focus after this frame: the race pauses, in its replay too.
    void focusLost(int frame) { recorder_.focusLost(frame); }
    // The race under way ended on this frame: its recording, kept as a clear of `seconds`; none,
    // and `why` says so, when it cannot replay: it grew too long for a replay to read, or it began
    // under an advert that a replay, starting from the race, would not show.
    std::optional<std::string> recordingOf(int frame, double seconds, std::string& why) const;

private:
    // The header of a race whose first frame is the next one.
    ReplayHeader headerNow(eng::Engine& engine) const;
    // The rider's place on the race clock, often enough for a ghost to ride smoothly between two.
    void poseAfter(eng::Engine& engine, int frame);

    ReplayHeader base_;
    Recorder recorder_;
    int seenLoads_ = 0;
    bool racing_ = false;
    bool underAnAdvert_ = false;  // the race under way began with a full-screen advert up
    double raceStart_ = 0.0;      // the game time the race under way began at
    std::optional<double> lastPose_;  // the race clock of its last pose line
};

}  // namespace game
