#pragma once
#include <memory>
#include <string>

#include "app/Options.h"

namespace eng {
class Engine;
}

namespace app {

// What a run holds, from its log to its recorders.
struct RunState;

// One run of the game, stepped a frame at a time by whoever owns the clock: the desktop's loop
// (runToEnd), or the browser, which calls back once per animation frame.
class Run {
public:
    // Sets up the engine and its services for the chosen backend and loads the first scene.
    explicit Run(const Options& options);
    ~Run();
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    // Runs one frame of the given real seconds; false once the run is over (frames done, the game
    // quit, the autopilot's races done, a stop signal).
    bool frame(double realSeconds);
    // The real seconds of the next frame where this run keeps its own clock: paced to the scene's
    // rate in a window, the fixed step of the frame rate headless.
    double waitForNextFrame();
    // The frames a second the current scene asks for (--fps overrides it).
    int frameRate() const;
    bool windowed() const;

    // The player left (the window lost the focus, the page was hidden) after the last frame: the
    // recordings note it, so their replays pause there too, then pauseAndSave. A replay, or a
    // watched race, pauses only where its recording did.
    void playerLeft();
    // A running race pauses as its pause button does, and the preferences are saved, in case the
    // game does not come back.
    void pauseAndSave();
    // Saves on the way out and gives the run's exit code.
    int finish();

    eng::Engine& engine();

private:
    // A kept best race from the mode screen: played in the window from `firstFrame` on, then back.
    void startWatching(int level, int firstFrame);
    void stopWatching();

    std::unique_ptr<RunState> s_;
};

// The build list's index of a scene named by name or by index, or -1 when there is none.
int sceneIndex(eng::Engine& engine, const std::string& scene);

// Runs a whole run on the run's own clock and returns its exit code.
int runToEnd(Run& run);

}  // namespace app
